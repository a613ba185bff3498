/*
 * Builds the read-only SQL behind lookup dialogs and drop-downs from table and column names that
 * are first checked against the table catalogue. selectStatement and rowColumns describe the same
 * columns in the same order: one for the query text, one for the result store. readRows hands both
 * to readStatementRows, while choices runs its own two-column query. Each name passes through
 * columnOf before it is quoted into the text, so an unknown name throws std::out_of_range before
 * any statement reaches the database.
 */
#include "domain/LookupQuery.h"

#include "domain/StatementRows.h"
#include "engine/Sql.h"
#include "engine/TableCatalogue.h"

#include <stdexcept>

namespace {

// Looks the column up in the table's catalogue entry. A column the catalogue does not list throws
// std::out_of_range naming table.column, so a wrong name surfaces before any SQL is built.
const ColumnDef& columnOf(const QString& table, const QString& column) {
    const ColumnDef* def = TableCatalogue::get(table).column(column);
    if (!def)
        throw std::out_of_range("unknown column " + table.toStdString() + "." + column.toStdString());
    return *def;
}

// Identity columns count as whole numbers too, so a generated key is stored and sorted as a
// number.
bool isInteger(const ColumnDef& c) {
    return c.type == ColumnType::Integer || c.type == ColumnType::SmallInt || c.type == ColumnType::Identity;
}

// The column of the catalogue a lookup column shows.
const ColumnDef& shownColumn(const QString& table, const LookupColumn& column) {
    return column.isLookup() ? columnOf(column.lookupTable, column.lookupResult)
                             : columnOf(table, column.column);
}

// Every type other than the integer ones and DateTime is kept as text.
ResultStore::Kind storeKind(const ColumnDef& c) {
    if (isInteger(c))
        return ResultStore::Kind::Integer;
    return c.type == ColumnType::DateTime ? ResultStore::Kind::DateTime : ResultStore::Kind::Text;
}

// A looked-up name joins the code column and the name column with a dot, for example
// CourseCode.CourseName, so a code column and its looked-up name can both be listed without
// clashing.
QString storeName(const LookupColumn& column) {
    return column.isLookup() ? column.column + QLatin1Char('.') + column.lookupResult : column.column;
}

} // namespace

bool LookupQuery::isWholeNumber(const QString& table, const QString& column) {
    return isInteger(columnOf(table, column));
}

bool LookupQuery::isWholeNumber(const QString& table, const LookupColumn& column) {
    return isInteger(shownColumn(table, column));
}

// The order here must match selectStatement's select list: the listed columns in order, then the
// key, whose kind comes from the key column itself.
std::vector<ResultStore::Column> LookupQuery::rowColumns(const QString& table, const QString& keyColumn,
                                                         const std::vector<LookupColumn>& columns) {
    std::vector<ResultStore::Column> store;
    for (const LookupColumn& c : columns)
        store.push_back({storeName(c), storeKind(shownColumn(table, c))});
    store.push_back({KeyColumn, storeKind(columnOf(table, keyColumn))});
    return store;
}

QString LookupQuery::selectStatement(const QString& table, const QString& keyColumn,
                                     const std::vector<LookupColumn>& columns) const {
    // The listed table is always aliased t, and each lookup is joined as j1, j2 and so on in order
    // of appearance, so one lookup table can be joined twice under different aliases.
    const QString base = QStringLiteral("t");
    const auto as = [this](const QString& expression, const QString& name) {
        return expression + QStringLiteral(" AS ") + dialect_.quote(name);
    };
    QStringList select;
    QStringList joins;
    int joinNo = 0;
    for (const LookupColumn& c : columns) {
        // Only validates the listed column; for a lookup, the looked-up table's key and result
        // columns are checked next, all before any of them is quoted into the text.
        columnOf(table, c.column);
        if (!c.isLookup()) {
            select << as(base + QLatin1Char('.') + dialect_.quote(c.column), storeName(c));
            continue;
        }
        columnOf(c.lookupTable, c.lookupKey);
        columnOf(c.lookupTable, c.lookupResult);
        // One outer join per looked-up name: a code without a match still lists its row.
        const QString alias = QStringLiteral("j%1").arg(++joinNo);
        select << as(alias + QLatin1Char('.') + dialect_.quote(c.lookupResult), storeName(c));
        joins << QStringLiteral(" LEFT OUTER JOIN %1 %2 ON %2.%3 = %4.%5")
                     .arg(dialect_.table(c.lookupTable), alias, dialect_.quote(c.lookupKey), base,
                          dialect_.quote(c.column));
    }
    // Checked after the loop, so a bad listed column is reported before a bad key column.
    columnOf(table, keyColumn);
    const QString key = base + QLatin1Char('.') + dialect_.quote(keyColumn);
    select << as(key, KeyColumn);
    return QStringLiteral("SELECT %1 FROM %2 %3%4 ORDER BY %5")
        .arg(select.join(QStringLiteral(", ")), dialect_.table(table), base, joins.join(QString()), key);
}

std::shared_ptr<ResultStore> LookupQuery::readRows(const QString& table, const QString& keyColumn,
                                                   const std::vector<LookupColumn>& columns) const {
    // The statement has no placeholders, hence the empty value list.
    return readStatementRows(db_, {selectStatement(table, keyColumn, columns), {}},
                             rowColumns(table, keyColumn, columns));
}

LookupQuery::Choices LookupQuery::choices(const QString& table, const QString& key,
                                          const QString& text) const {
    // Both names are checked before they are quoted.
    columnOf(table, key);
    columnOf(table, text);
    QSqlQuery query =
        Sql::prepare(db_, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %2")
                              .arg(dialect_.quote(key), dialect_.quote(text), dialect_.table(table)));
    Sql::exec(query);
    Choices list;
    // Column 0 is the key and column 1 the text; each entry holds the text as a string and the key
    // value as read, unconverted.
    while (query.next())
        list.append({query.value(1).toString(), query.value(0)});
    return list;
}
