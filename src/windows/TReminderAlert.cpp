/*
 * Owns one DesktopAlert. showFor() asks QualificationReminder for a message, shows the alert only
 * when the message is non-empty and stores the callback; a click closes the alert and runs that
 * callback.
 */
#include "windows/TReminderAlert.h"

#include "domain/QualificationReminder.h"
#include "widgets/DesktopAlert.h"

#include <exception>

TReminderAlert::TReminderAlert(QObject* parent) : QObject(parent), alert_(new DesktopAlert(this)) {
    connect(alert_, &DesktopAlert::clicked, this, [this] {
        alert_->closeAlert();
        // Empty until a showFor() call has shown something; a click then only closes the alert.
        if (open_)
            open_();
    });
}

bool TReminderAlert::showFor(const QSqlDatabase& db, const SqlDialect& dialect, const QString& userName,
                             const QDate& today, std::function<void()> openDueList) {
    QString message;
    try {
        message = QualificationReminder(db, dialect).message(userName, today);
    } catch (const std::exception&) {
        return false; // a reminder only: signing in goes on without it
    }
    if (message.isEmpty())
        return false;
    // Replaced only when an alert shows, so a call with nothing to remind of keeps the earlier
    // callback.
    open_ = std::move(openDueList);
    alert_->showAlert(0, tr("Qualifications expiring"), message);
    return true;
}
