#include "engine/LookupTable.h"

#include "engine/ColumnValues.h"
#include "engine/Sql.h"

LookupTable::LookupTable(QString name, const TableDef& table, QString keyColumn, QStringList columns,
                         const QSqlDatabase& db, const SqlDialect& dialect)
    : name_(std::move(name)), table_(table), keyColumn_(std::move(keyColumn)), columns_(std::move(columns)), db_(db),
      dialect_(dialect) {
    QStringList quoted;
    for (const QString& c : columns_)
        quoted << dialect_.quote(c);
    select_ = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                  .arg(quoted.join(QStringLiteral(", ")), dialect_.table(table_.name), dialect_.quote(keyColumn_));
}

const LookupTable::Row& LookupTable::row(const QVariant& key) {
    const QString cacheKey = key.toString();
    auto found = cache_.constFind(cacheKey);
    if (found != cache_.constEnd())
        return *found;
    if (cache_.size() >= CacheLimit)
        cache_.clear();
    Row result;
    QSqlQuery query = Sql::run(db_, select_, {key});
    if (query.next()) {
        QVariantList values;
        for (int i = 0; i < columns_.size(); ++i)
            values << ColumnValues::fromDatabase(*table_.column(columns_[i]), query.value(i));
        result = values;
    }
    return *cache_.insert(cacheKey, result);
}

QVariant LookupTable::value(const QVariant& key, const QString& column) {
    if (ColumnValues::isEmpty(key))
        return {};
    const qsizetype index = columns_.indexOf(column, 0);
    if (index < 0)
        return {};
    const Row& found = row(key);
    return found ? found->at(index) : QVariant();
}
