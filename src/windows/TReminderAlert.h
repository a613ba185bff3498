#pragma once

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <functional>

class DesktopAlert;
class SqlDialect;

// The sign-in reminder: a desktop alert with the number of qualifications about to run out in
// the departments the user looks after; a click on it opens the due list.
class TReminderAlert : public QObject {
    Q_OBJECT
public:
    explicit TReminderAlert(QObject* parent = nullptr);

    // Shows the alert when there is something to remind of; true when it shows. A database
    // that cannot answer shows nothing: the reminder is never worth a failed start.
    bool showFor(const QSqlDatabase& db, const SqlDialect& dialect, const QString& userName,
                 const QDate& today, std::function<void()> openDueList);
    DesktopAlert* alert() const { return alert_; }

private:
    DesktopAlert* alert_;
    std::function<void()> open_;
};
