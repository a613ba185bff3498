#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The About window: product, version, the maker's addresses and the translator's credit.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Shows the box modally over `owner` and frees it once it is closed.
    static void showModal(QWidget* owner);

    QFrame* panel() const { return panel_; }
    QLabel* productLabel() const { return product_; }
    QLabel* versionLabel() const { return version_; }
    QLabel* webLabel() const { return web_; }
    QLabel* supportLabel() const { return support_; }
    QLabel* translatorLabel() const { return translator_; }
    QPushButton* okButton() const { return ok_; }

private:
    QLabel* addLine(const QString& objectName, const QString& text, int pixelSize);

    QFrame* panel_ = nullptr;
    QLabel* product_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* web_ = nullptr;
    QLabel* support_ = nullptr;
    QLabel* translator_ = nullptr;
    QPushButton* ok_ = nullptr;
};
