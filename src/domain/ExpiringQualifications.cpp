/*
 * Answers the expiring-qualification questions. Each call loads the qualification options from the
 * database properties and hands QualificationQuery a department filter, the options' expiringDays
 * and the single state Expiring. count and rows build the same filter, so they cover the same
 * qualifications as long as the options do not change between the two calls. days returns the
 * expiringDays value the answers use.
 */
#include "domain/ExpiringQualifications.h"

#include "domain/DatabaseProperties.h"
#include "domain/QualificationQuery.h"

ExpiringQualifications::ExpiringQualifications(const QSqlDatabase& db, const SqlDialect& dialect)
    : db_(db), dialect_(dialect) {}

int ExpiringQualifications::days() const {
    return QualificationOptions::load(DatabaseProperties(db_, dialect_)).expiringDays;
}

int ExpiringQualifications::count(const QStringList& departments, const QDate& today) const {
    const QualificationOptions options = QualificationOptions::load(DatabaseProperties(db_, dialect_));
    QualificationFilter filter;
    filter.departments = departments;
    return QualificationQuery(dialect_, options)
        .count(db_, filter, today, options.expiringDays, {QualificationState::Expiring});
}

std::shared_ptr<ResultStore> ExpiringQualifications::rows(const QStringList& departments,
                                                          const QDate& today) const {
    const QualificationOptions options = QualificationOptions::load(DatabaseProperties(db_, dialect_));
    QualificationFilter filter;
    filter.departments = departments;
    return QualificationQuery(dialect_, options)
        .rows(db_, filter, today, options.expiringDays, {QualificationState::Expiring});
}
