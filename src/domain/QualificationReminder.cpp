/*
 * Keeps, per user, the departments whose qualifications they are reminded of, as a database
 * property named Reminder.<user> that holds a list text. It builds the sign-in message from
 * ExpiringQualifications, which gives both the count in those departments and the days of its
 * horizon.
 */
#include "domain/QualificationReminder.h"

#include "domain/DatabaseProperties.h"
#include "domain/ExpiringQualifications.h"
#include "domain/QualificationOptions.h"

QualificationReminder::QualificationReminder(const QSqlDatabase& db, const SqlDialect& dialect)
    : db_(db), dialect_(dialect) {}

QString QualificationReminder::propertyName(const QString& userName) {
    // User names of the rights table hold at most 25 characters, so the name fits the 40 of a property.
    return QStringLiteral("Reminder.") + userName;
}

QStringList QualificationReminder::departments(const QString& userName) const {
    return QualificationOptions::parseList(DatabaseProperties(db_, dialect_).value(propertyName(userName)));
}

// The list is joined with commas and passed through the same parseList that departments() reads
// with, so what is stored reads back the way that parse yields it.
void QualificationReminder::setDepartments(const QString& userName, const QStringList& departments) const {
    DatabaseProperties(db_, dialect_)
        .setValue(propertyName(userName), QualificationOptions::listText(QualificationOptions::parseList(
                                              departments.join(QLatin1Char(',')))));
}

QString QualificationReminder::message(const QString& userName, const QDate& today) const {
    const QStringList looked = departments(userName);
    // With no departments there is no message, and the count is never run.
    if (looked.isEmpty())
        return {};
    const ExpiringQualifications expiring(db_, dialect_);
    const int count = expiring.count(looked, today);
    if (count == 0)
        return {};
    // For three due in A and B: "3 qualifications expire in A, B within N days...", where N is
    // expiring.days().
    return QStringLiteral("%1 %2 in %3 within %4 days. Click to open the due list.")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("qualification expires") : QStringLiteral("qualifications expire"))
        .arg(looked.join(QStringLiteral(", ")))
        .arg(expiring.days());
}
