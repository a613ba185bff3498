#pragma once

#include "engine/Sql.h"

// The data layer's statement object for the statements that are not a data set's own:
// the deletion cascades, the start-up status change, the removal of a user's rights rows.
// Every value is bound.
class StatementQuery {
public:
    explicit StatementQuery(const QSqlDatabase& db) : db_(db) {}

    // Runs one statement; throws DatabaseError.
    int exec(const QString& statement, const QVariantList& values) const {
        QSqlQuery query = Sql::prepare(db_, statement);
        for (const QVariant& v : values)
            query.addBindValue(v);
        Sql::exec(query);
        return query.numRowsAffected();
    }

private:
    QSqlDatabase db_;
};
