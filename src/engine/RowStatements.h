#pragma once

#include "engine/SqlDialect.h"
#include "engine/TableCatalogue.h"

#include <QVariantList>
#include <vector>

// A statement text with the values to bind to its placeholders, in order.
struct BoundStatement {
    QString text;
    QVariantList values;
};

// The INSERT, UPDATE and DELETE a data set runs for one of its rows. Built apart from any
// connection, so the text for a backend that cannot run here can still be checked.
class RowStatements {
public:
    using Columns = std::vector<const ColumnDef*>;

    RowStatements(const TableDef& table, const SqlDialect& dialect) : table_(table), dialect_(dialect) {}

    // Stores the given columns; with none, the row takes the table's defaults. A table
    // with an identity column returns the assigned value as the statement's one result.
    BoundStatement insert(const Columns& columns, const QVariantList& values) const;
    // Sets `columns` to `values` in the row that still holds `originals` in `read`, the
    // columns as they were read (optimistic concurrency: a row changed meanwhile is missed).
    BoundStatement update(const Columns& columns, const QVariantList& values, const Columns& read,
                          const QVariantList& originals) const;
    BoundStatement remove(const Columns& read, const QVariantList& originals) const;

private:
    QString rowCondition(const Columns& read, const QVariantList& originals, QVariantList& binds) const;

    const TableDef& table_;
    const SqlDialect& dialect_;
};
