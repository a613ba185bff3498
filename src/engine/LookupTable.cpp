/*
 * Fetches single rows of a table by key through one parameterised SELECT of the chosen columns,
 * built in the constructor. value() finds the column's position, then row() serves the row from a
 * cache keyed by the key's text, or queries it and converts each value with
 * ColumnValues::fromDatabase.
 */
#include "engine/LookupTable.h"

#include "engine/ColumnValues.h"
#include "engine/Sql.h"
#include "engine/UnknownColumn.h"

LookupTable::LookupTable(QString name, const TableDef& table, QString keyColumn, QStringList columns,
                         const QSqlDatabase& db, const SqlDialect& dialect)
    : name_(std::move(name)), table_(table), keyColumn_(std::move(keyColumn)), columns_(std::move(columns)),
      db_(db), dialect_(dialect) {
    if (!table_.column(keyColumn_))
        UnknownColumn::report(name_, keyColumn_, "key");
    QStringList quoted;
    for (const QString& c : std::as_const(columns_)) {
        if (!table_.column(c))
            UnknownColumn::report(name_, c, "columns");
        quoted << dialect_.quote(c);
    }
    select_ =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(quoted.join(QStringLiteral(", ")), dialect_.table(table_.name), dialect_.quote(keyColumn_));
}

const LookupTable::Row& LookupTable::row(const QVariant& key) {
    const QString cacheKey = key.toString();
    auto found = cache_.constFind(cacheKey);
    if (found != cache_.constEnd())
        return *found;
    // At the limit the whole cache is dropped, not one entry.
    if (cache_.size() >= CacheLimit)
        cache_.clear();
    Row result;
    QSqlQuery query = Sql::run(db_, select_, {key});
    if (query.next()) {
        QVariantList values;
        for (int i = 0; i < columns_.size(); ++i) {
            const ColumnDef* c = table_.column(columns_[i]);
            values << (c ? ColumnValues::fromDatabase(*c, query.value(i)) : query.value(i));
        }
        result = values;
    }
    // A key with no row is cached as an empty optional too, so a missing key is queried only once
    // until the cache is cleared.
    return *cache_.insert(cacheKey, result);
}

QVariant LookupTable::value(const QVariant& key, const QString& column) {
    // Searching from the end means that, of names equal but for case, the last one listed wins.
    qsizetype index = columns_.size() - 1;
    while (index >= 0 && columns_[index].compare(column, Qt::CaseInsensitive) != 0)
        --index;
    if (index < 0) {
        UnknownColumn::report(name_, column, "read");
        return {};
    }
    // An empty key gives an invalid value without a query.
    if (ColumnValues::isEmpty(key))
        return {};
    const Row& found = row(key);
    return found ? found->at(index) : QVariant();
}
