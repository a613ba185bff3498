#include "domain/LookupQuery.h"

#include "engine/Sql.h"
#include "engine/TableCatalogue.h"

#include <stdexcept>

namespace {

const ColumnDef& columnOf(const QString& table, const QString& column) {
    const ColumnDef* def = TableCatalogue::get(table).column(column);
    if (!def)
        throw std::out_of_range("unknown column " + table.toStdString() + "." + column.toStdString());
    return *def;
}

bool isInteger(const ColumnDef& c) {
    return c.type == ColumnType::Integer || c.type == ColumnType::SmallInt || c.type == ColumnType::Identity;
}

QVariant cell(const QVariant& value, bool integer) {
    if (integer)
        return value.isNull() ? QVariant() : QVariant(value.toInt());
    return value.isNull() ? QString() : value.toString();
}

} // namespace

bool LookupQuery::isWholeNumber(const QString& table, const QString& column) {
    return isInteger(columnOf(table, column));
}

bool LookupQuery::isWholeNumber(const QString& table, const LookupColumn& column) {
    return column.isLookup() ? isWholeNumber(column.lookupTable, column.lookupResult)
                             : isWholeNumber(table, column.column);
}

QString LookupQuery::selectStatement(const QString& table, const QString& keyColumn,
                                     const std::vector<LookupColumn>& columns) const {
    const QString base = QStringLiteral("t");
    QStringList select;
    QStringList joins;
    int joinNo = 0;
    for (const LookupColumn& c : columns) {
        columnOf(table, c.column);
        if (!c.isLookup()) {
            select << base + QLatin1Char('.') + dialect_.quote(c.column);
            continue;
        }
        columnOf(c.lookupTable, c.lookupKey);
        columnOf(c.lookupTable, c.lookupResult);
        // One outer join per looked-up name: a code without a match still lists its row.
        const QString alias = QStringLiteral("j%1").arg(++joinNo);
        select << alias + QLatin1Char('.') + dialect_.quote(c.lookupResult);
        joins << QStringLiteral(" LEFT OUTER JOIN %1 %2 ON %2.%3 = %4.%5")
                     .arg(dialect_.table(c.lookupTable), alias, dialect_.quote(c.lookupKey), base,
                          dialect_.quote(c.column));
    }
    columnOf(table, keyColumn);
    const QString key = base + QLatin1Char('.') + dialect_.quote(keyColumn);
    select << key;
    return QStringLiteral("SELECT %1 FROM %2 %3%4 ORDER BY %5")
        .arg(select.join(QStringLiteral(", ")), dialect_.table(table), base, joins.join(QString()), key);
}

LookupRows LookupQuery::read(const QString& table, const QString& keyColumn,
                             const std::vector<LookupColumn>& columns) const {
    std::vector<bool> integer;
    for (const LookupColumn& c : columns)
        integer.push_back(isWholeNumber(table, c));
    const bool integerKey = isWholeNumber(table, keyColumn);

    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!query.prepare(selectStatement(table, keyColumn, columns)) || !query.exec())
        throw DatabaseError(query.lastError());

    LookupRows rows;
    rows.columnCount = int(columns.size());
    while (query.next()) {
        for (int i = 0; i < rows.columnCount; ++i)
            rows.cells.push_back(cell(query.value(i), integer[size_t(i)]));
        const QVariant key = query.value(rows.columnCount);
        rows.keys.push_back(key.isNull() ? QVariant() : cell(key, integerKey));
    }
    if (query.lastError().isValid())
        throw DatabaseError(query.lastError());
    return rows;
}

LookupQuery::Choices LookupQuery::choices(const QString& table, const QString& key,
                                          const QString& text) const {
    columnOf(table, key);
    columnOf(table, text);
    QSqlQuery query =
        Sql::prepare(db_, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %2")
                              .arg(dialect_.quote(key), dialect_.quote(text), dialect_.table(table)));
    Sql::exec(query);
    Choices list;
    while (query.next())
        list.append({query.value(1).toString(), query.value(0)});
    return list;
}
