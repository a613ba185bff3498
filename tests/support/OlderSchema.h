#pragma once

#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"

// Makes one (still empty) table again the way an older version made it: with one text
// column narrower than today.
inline void recreateWithNarrowColumn(const QSqlDatabase& db, const SqlDialect& dialect, const QString& table,
                                     const QString& column, int width) {
    TableDef older = TableCatalogue::get(table);
    for (ColumnDef& c : older.columns)
        if (c.name == column)
            c.width = width;
    Sql::execDirect(db, QStringLiteral("DROP TABLE %1").arg(dialect.table(table)));
    Sql::execDirect(db, SchemaInstaller::createTable(older, dialect));
    for (const IndexDef& index : older.indexes)
        Sql::execDirect(db, SchemaInstaller::createIndex(older, index, dialect));
}
