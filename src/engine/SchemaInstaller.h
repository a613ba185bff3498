#pragma once

#include "engine/SqlDialect.h"

#include <QSqlDatabase>
#include <QStringList>

// Creates the program's tables from the catalogue. Never touches a database that already
// holds any of them.
class SchemaInstaller {
public:
    // The statements that create schema, tables and indexes, in order.
    static QStringList createStatements(const SqlDialect& dialect);

    // The catalogue tables that exist in the database.
    static QStringList existingTables(const QSqlDatabase& db, const SqlDialect& dialect);

    // Creates every table in one transaction. Throws DatabaseError when the database
    // already holds one of them or refuses a statement; then nothing is created.
    static void install(const QSqlDatabase& db, const SqlDialect& dialect);

    // Creates one catalogue table with its indexes when the database lacks it, for tables
    // that came after the database was made. Another workstation creating it at the same
    // moment is no error. Throws DatabaseError when the table can neither be found nor made.
    static void ensureTable(const QSqlDatabase& db, const SqlDialect& dialect, const QString& tableName);

    // The statements that create one table and one of its indexes.
    static QString createTable(const TableDef& table, const SqlDialect& dialect);
    static QString createIndex(const TableDef& table, const IndexDef& index, const SqlDialect& dialect);

private:
    static bool tableExists(const QSqlDatabase& db, const SqlDialect& dialect, const QString& tableName);
};
