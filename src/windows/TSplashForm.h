#pragma once

#include "domain/LoginService.h"
#include "domain/SignedInUser.h"
#include "i18n/MsgLangRes.h"
#include "settings/TrainingDatabase.h"

#include <QDialog>
#include <memory>

class DesktopAlert;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The login window and start-up picture: a borderless square with the product artwork,
// the user name and password boxes and two picture buttons. It makes its own connection
// "Training" when created (the repair dialog steps in when that fails) and signs one user in.
class TSplashForm : public QDialog {
    Q_OBJECT
public:
    explicit TSplashForm(const QString& settingsPath, QWidget* parent = nullptr);
    ~TSplashForm() override;

    // The creation step: connect (repairing where possible), prepare a new embedded database
    // for its first start, open the tables. False when the program must end; exitCode() says how.
    bool FormCreate();
    int exitCode() const { return exitCode_; }

    const SignedInUser& signedInUser() const { return signedIn_; }
    const LocalSettingsTable& settingsTable() const { return database_.settingsTable(); }
    MsgLangRes& messages() { return messages_; }

    QComboBox* userNameBox() const { return userName_; }
    QLineEdit* passwordBox() const { return password_; }
    QToolButton* okButton() const { return okButton_; }
    QToolButton* cancelButton() const { return cancelButton_; }
    DesktopAlert* desktopAlert() const { return alert_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildLayout();
    void FormShow();
    void loadLanguage();
    void OKButtonClick();
    bool connectWithRepair();

    TrainingDatabase database_;
    std::unique_ptr<LoginService> login_;
    MsgLangRes messages_;
    SignedInUser signedIn_;
    int exitCode_ = 0;
    bool shown_ = false;

    QComboBox* userName_ = nullptr;
    QLineEdit* password_ = nullptr;
    QToolButton* okButton_ = nullptr;
    QToolButton* cancelButton_ = nullptr;
    QLabel* productLine_ = nullptr;
    QLabel* translatorLine_ = nullptr;
    DesktopAlert* alert_ = nullptr;
};
