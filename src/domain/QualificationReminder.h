#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

class SqlDialect;

// The sign-in reminder of qualifications about to run out, in the departments a user looks
// after. The departments are kept per user in the database's properties, so the reminder
// follows the user to any workstation; a user with none gets no reminder.
class QualificationReminder {
public:
    QualificationReminder(const QSqlDatabase& db, const SqlDialect& dialect);

    QStringList departments(const QString& userName) const;
    void setDepartments(const QString& userName, const QStringList& departments) const;

    // The alert's message for the user today; empty when there is nothing to remind of.
    QString message(const QString& userName, const QDate& today) const;

    static QString propertyName(const QString& userName);

private:
    QSqlDatabase db_;
    const SqlDialect& dialect_;
};
