#pragma once

#include "engine/SqlDialect.h"
#include "engine/TableCatalogue.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <optional>

// A read-only view of one table that answers "the row whose key is K" for display
// columns. Rows are fetched one key at a time and kept in a small cache, so the cost
// follows what is shown, not the size of the table.
class LookupTable {
public:
    LookupTable(QString name, const TableDef& table, QString keyColumn, QStringList columns,
                const QSqlDatabase& db, const SqlDialect& dialect);

    const QString& name() const { return name_; }
    const TableDef& table() const { return table_; }
    const QString& keyColumn() const { return keyColumn_; }
    bool hasColumn(const QString& column) const { return columns_.contains(column, Qt::CaseInsensitive); }

    // The value of `column` in the row whose key equals `key`; invalid when there is none.
    // Throws DatabaseError.
    QVariant value(const QVariant& key, const QString& column);

    // Forgets what was read, so the next look-up sees the table as it is now.
    void invalidate() { cache_.clear(); }

private:
    using Row = std::optional<QVariantList>;
    const Row& row(const QVariant& key);

    static constexpr int CacheLimit = 4096;

    QString name_;
    const TableDef& table_;
    QString keyColumn_;
    QStringList columns_;
    QSqlDatabase db_;
    const SqlDialect& dialect_;
    QString select_;
    QHash<QString, Row> cache_;
};
