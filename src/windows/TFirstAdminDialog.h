#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// Asks the person at the workstation for the password of the first administrator, "Admin",
// of a new embedded database. There is no built-in password.
class TFirstAdminDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFirstAdminDialog(QWidget* parent = nullptr);

    QString password() const;

    QLineEdit* passwordBox() const { return password_; }
    QLineEdit* repeatBox() const { return repeat_; }
    QLabel* hintLabel() const { return hint_; }

    void accept() override;

private:
    void updateHint();
    QString problem() const;

    QLineEdit* password_ = nullptr;
    QLineEdit* repeat_ = nullptr;
    QLabel* hint_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};
