#include "widgets/MessageBoxPrompt.h"

#include <QApplication>
#include <QMessageBox>

QWidget* MessageBoxPrompt::owner() const {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return parent_;
}

void MessageBoxPrompt::message(const QString& text) {
    // Plain: no icon, only OK ("Access denied!" is a notice, not a warning).
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    owner());
    box.exec();
}

void MessageBoxPrompt::warning(const QString& text) {
    QMessageBox::warning(owner(), QApplication::applicationDisplayName(), text);
}

bool MessageBoxPrompt::confirm(const QString& text) {
    return QMessageBox::warning(owner(), QApplication::applicationDisplayName(), text,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}
