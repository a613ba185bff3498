/*
 * Reads a statement's whole result into one store and maps catalogue column types onto store
 * kinds. The SQLite reader tries first; QtSql reads only when it answers NotApplicable, into the
 * same delivery.
 */
#include "domain/StatementRows.h"

#include "engine/DatabaseError.h"
#include "engine/QtSqlReader.h"
#include "engine/SqliteReader.h"

#include <climits>

std::shared_ptr<ResultStore> readStatementRows(const QSqlDatabase& db, const BoundStatement& statement,
                                               const std::vector<ResultStore::Column>& columns) {
    // Kept as the result when the delivery hands over nothing, so an empty result still has every
    // column.
    auto rows = std::make_shared<ResultStore>(columns);
    // Batches larger than any result: every row arrives as one store, or none when there are none.
    const std::atomic_bool never(false);
    BatchDelivery delivery(columns, INT_MAX, INT_MAX,
                           [&rows](std::shared_ptr<ResultStore> all) { rows = std::move(all); });
    if (SqliteReader::read(db, statement, delivery, never) == ReadOutcome::NotApplicable)
        QtSqlReader::read(db, statement, delivery, never);
    rows->squeeze();
    return rows;
}

// Text, Memo and Blob fall out of the switch to the closing Text return, as would any value
// outside the listed enumerators.
ResultStore::Kind storeKindOf(ColumnType type) {
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
    case ColumnType::Boolean:
        return ResultStore::Kind::Integer;
    case ColumnType::Float:
    case ColumnType::Money:
        return ResultStore::Kind::Real;
    case ColumnType::DateTime:
        return ResultStore::Kind::DateTime;
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        break;
    }
    return ResultStore::Kind::Text;
}
