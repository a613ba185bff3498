#pragma once

#include "engine/SqlDialect.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>

// Brings a database made by an older version of the program up to the catalogue: text
// columns that older databases hold narrower than today's are widened. Running it again
// changes nothing.
class SchemaUpgrade {
public:
    struct Column {
        QString table;
        QString column;
    };
    // The columns older databases hold narrower than the catalogue declares.
    static QList<Column> widenedColumns();

    // The declared width of a text column in the database; 0 when it has no limit or the
    // column is not found.
    static int storedWidth(const QSqlDatabase& db, const SqlDialect& dialect, const QString& table,
                           const QString& column);

    // Widens every column of widenedColumns() that is narrower in the database, each in one
    // transaction, and says what it did ("dbo.User.Password: 10 -> 255 characters"). SQLite
    // keeps the width in a CHECK constraint, so its table is rebuilt with its rows.
    // Throws DatabaseError when the database refuses; that column then stays as it was.
    static QStringList run(const QSqlDatabase& db, const SqlDialect& dialect);

    // The same for SQL Server as one T-SQL batch that widens only what is narrower and makes
    // the tables of later versions that are missing, for scripts run against databases the
    // program cannot reach itself.
    static QString sqlServerBatch();

private:
    static void widen(const QSqlDatabase& db, const SqlDialect& dialect, const TableDef& table,
                      const ColumnDef& column);
    static void rebuildSqliteTable(const QSqlDatabase& db, const SqlDialect& dialect, const TableDef& table);
};
