/*
 * Shows each message or question as a modal dialog titled with the application's display name. The
 * dialog's parent is the active window, or the stored parent when no window is active; QPointer
 * turns that parent to null once it is destroyed.
 */
#include "widgets/MessageBoxPrompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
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
    // No is the default button, so pressing Enter declines.
    return QMessageBox::warning(owner(), QApplication::applicationDisplayName(), text,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> MessageBoxPrompt::askText(const QString& question, const QString& suggestion) {
    bool ok = false;
    const QString answer = QInputDialog::getText(owner(), QApplication::applicationDisplayName(), question,
                                                 QLineEdit::Normal, suggestion, &ok);
    // Cancel gives nullopt, which stays distinct from an accepted empty answer.
    if (!ok)
        return std::nullopt;
    return answer;
}
