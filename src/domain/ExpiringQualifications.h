#pragma once

#include "engine/ResultStore.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <memory>

class SqlDialect;

// The qualifications that run out within the expiring days of the options (state Expiring of
// the qualification rule), for the sign-in reminder and the task list.
class ExpiringQualifications {
public:
    ExpiringQualifications(const QSqlDatabase& db, const SqlDialect& dialect);

    // In the given departments; every department when the list is empty.
    int count(const QStringList& departments, const QDate& today) const;
    // The same qualifications as rows of QualificationQuery::columns().
    std::shared_ptr<ResultStore> rows(const QStringList& departments, const QDate& today) const;
    // The N of "expiring" the answers are for.
    int days() const;

private:
    QSqlDatabase db_;
    const SqlDialect& dialect_;
};
