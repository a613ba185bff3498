#include "domain/StatementRows.h"

#include "engine/DatabaseError.h"
#include "engine/SqliteReader.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <climits>

namespace {

// For each column of the store, its field in the query's result; -1 when there is none.
std::vector<int> sourcesOf(const QSqlRecord& record, const std::vector<ResultStore::Column>& columns) {
    std::vector<int> sources;
    for (const ResultStore::Column& c : columns) {
        int found = -1;
        for (int i = 0; i < record.count() && found < 0; ++i)
            if (record.fieldName(i).compare(c.name, Qt::CaseInsensitive) == 0)
                found = i;
        sources.push_back(found);
    }
    return sources;
}

} // namespace

std::shared_ptr<ResultStore> readStatementRows(const QSqlDatabase& db, const BoundStatement& statement,
                                               const std::vector<ResultStore::Column>& columns) {
    auto rows = std::make_shared<ResultStore>(columns);
    // Batches larger than any result: every row arrives as one store, or none when there are none.
    const std::atomic_bool never(false);
    BatchDelivery delivery(columns, INT_MAX, INT_MAX,
                           [&rows](std::shared_ptr<ResultStore> all) { rows = std::move(all); });
    if (SqliteReader::read(db, statement, delivery, never) == ReadOutcome::NotApplicable) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(statement.text))
            throw DatabaseError(query.lastError());
        for (const QVariant& value : statement.values)
            query.addBindValue(value);
        if (!query.exec())
            throw DatabaseError(query.lastError());
        const std::vector<int> sources = sourcesOf(query.record(), columns);
        while (query.next())
            rows->appendRow(query, sources);
        if (query.lastError().isValid())
            throw DatabaseError(query.lastError());
    }
    rows->squeeze();
    return rows;
}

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
