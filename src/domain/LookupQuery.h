#pragma once

#include "engine/ResultStore.h"
#include "engine/SqlDialect.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// One listed column of a lookup: a column of the listed table, or a name looked up beside a
// code (the row of `lookupTable` whose `lookupKey` equals this row's `column`).
struct LookupColumn {
    QString caption;
    QString column;
    QString lookupTable;  // empty: `column` itself is shown
    QString lookupKey;    // a sole-column key of lookupTable, so the join never repeats rows
    QString lookupResult; // the column of lookupTable shown

    bool isLookup() const { return !lookupTable.isEmpty(); }
};

// The read-only queries behind the lookup dialogs and the drop-downs of the record pages.
// Table and column names come from the table catalogue only; an unknown one throws
// std::out_of_range, as a programming error.
class LookupQuery {
public:
    using Choices = QList<QPair<QString, QVariant>>; // shown text, stored value

    LookupQuery(const QSqlDatabase& db, const SqlDialect& dialect) : db_(db), dialect_(dialect) {}

    // Every row of `table` in key order, in one forward-only query, names looked up by outer
    // join (a code without a match keeps its row): one store column per listed column, in order, then the key
    // as the last column, named KeyColumn. Whole numbers are Integer, date-times DateTime,
    // everything else Text; NULL stays NULL, a blank cell. The embedded database is read
    // through SQLite's own interface on this connection, every row before it returns; other
    // backends through QtSql. Throws DatabaseError.
    std::shared_ptr<ResultStore> readRows(const QString& table, const QString& keyColumn,
                                          const std::vector<LookupColumn>& columns) const;
    // The columns of readRows' store. A table column is named after itself, a looked-up name
    // "<code column>.<name column>", so each is distinct as long as no column is listed twice.
    static std::vector<ResultStore::Column> rowColumns(const QString& table, const QString& keyColumn,
                                                       const std::vector<LookupColumn>& columns);
    static inline const QString KeyColumn = QStringLiteral("__key");

    // Every listed column under its rowColumns name, then the key, in key order.
    QString selectStatement(const QString& table, const QString& keyColumn,
                            const std::vector<LookupColumn>& columns) const;

    // The `text` of every row of `table` with its `key`, sorted by text: a drop-down's list.
    Choices choices(const QString& table, const QString& key, const QString& text) const;

    // Whether the column a lookup column shows holds whole numbers (they sort as numbers).
    static bool isWholeNumber(const QString& table, const LookupColumn& column);
    static bool isWholeNumber(const QString& table, const QString& column);

private:
    QSqlDatabase db_;
    const SqlDialect& dialect_;
};
