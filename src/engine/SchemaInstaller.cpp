/*
 * Turns the TableCatalogue's definitions into per-dialect CREATE statements and runs them. install
 * refuses a database that already holds any catalogue table, then runs every statement inside one
 * WriteTransaction. ensureTable adds one missing table later and accepts that another client may
 * create it at the same moment. createTable and createIndex are public so other code can build the
 * same texts.
 */
#include "engine/SchemaInstaller.h"

#include "engine/Sql.h"

QString SchemaInstaller::createTable(const TableDef& table, const SqlDialect& dialect) {
    const ColumnDef* identity = table.identityColumn();
    // The identity column is the sole key only when the key has exactly one column and that column
    // is the identity; the dialect then gets a flag to declare that column as the key.
    const bool soleIdentityKey =
        identity && table.primaryKey.size() == 1 && table.isKeyColumn(identity->name);
    QStringList parts;
    for (const ColumnDef& column : table.columns)
        parts << dialect.columnDefinition(column, soleIdentityKey && &column == identity);
    // On SQLite the key is declared within that column, so no separate constraint is added.
    const bool keyInColumn = soleIdentityKey && dialect.backend() == Backend::Sqlite;
    if (!table.primaryKey.isEmpty() && !keyInColumn) {
        QStringList keyColumns;
        for (const QString& k : table.primaryKey)
            keyColumns << dialect.quote(k);
        // The constraint is named PK_ plus the table name, for example PK_User.
        parts << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)")
                     .arg(dialect.quote(QStringLiteral("PK_") + table.name),
                          keyColumns.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
        .arg(dialect.table(table.name), parts.join(QStringLiteral(",\n  ")));
}

QString SchemaInstaller::createIndex(const TableDef& table, const IndexDef& index,
                                     const SqlDialect& dialect) {
    // Table Order with columns CustomerId and Date gives IX_Order_CustomerId_Date.
    const QString name =
        QStringLiteral("IX_") + table.name + QLatin1Char('_') + index.columns.join(QLatin1Char('_'));
    QStringList columns;
    for (const QString& c : index.columns)
        columns << dialect.quote(c);
    // SQLite names the schema on the index, the others on the table.
    if (dialect.backend() == Backend::Sqlite)
        return QStringLiteral("CREATE INDEX dbo.%1 ON %2 (%3)")
            .arg(dialect.quote(name), dialect.quote(table.name), columns.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(dialect.quote(name), dialect.table(table.name), columns.join(QStringLiteral(", ")));
}

QStringList SchemaInstaller::createStatements(const SqlDialect& dialect) {
    QStringList statements;
    // PostgreSQL needs the dbo schema before any table is made in it. Each table is followed by
    // its indexes.
    if (dialect.backend() == Backend::PostgreSql)
        statements << QStringLiteral("CREATE SCHEMA IF NOT EXISTS dbo");
    for (const TableDef& table : TableCatalogue::tables()) {
        statements << createTable(table, dialect);
        for (const IndexDef& index : table.indexes)
            statements << createIndex(table, index, dialect);
    }
    return statements;
}

QStringList SchemaInstaller::existingTables(const QSqlDatabase& db, const SqlDialect& dialect) {
    QStringList found;
    // One prepared query serves every table, with a fresh bind per table; finish releases each
    // result before the next exec.
    QSqlQuery query = Sql::prepare(db, dialect.tableExistsQuery());
    for (const TableDef& table : TableCatalogue::tables()) {
        query.addBindValue(table.name);
        Sql::exec(query);
        // A row back means the table exists.
        if (query.next())
            found << table.name;
        query.finish();
    }
    return found;
}

void SchemaInstaller::install(const QSqlDatabase& db, const SqlDialect& dialect) {
    // The check runs before anything is created; the error names the first table found.
    const QStringList existing = existingTables(db, dialect);
    if (!existing.isEmpty())
        throw DatabaseError(
            QStringLiteral("The database already holds the table dbo.%1; nothing was created.")
                .arg(existing.first()));
    WriteTransaction transaction(db, dialect);
    for (const QString& statement : createStatements(dialect))
        Sql::execDirect(db, statement);
    transaction.commit();
}

bool SchemaInstaller::tableExists(const QSqlDatabase& db, const SqlDialect& dialect,
                                  const QString& tableName) {
    QSqlQuery query = Sql::run(db, dialect.tableExistsQuery(), {tableName});
    return query.next();
}

void SchemaInstaller::ensureTable(const QSqlDatabase& db, const SqlDialect& dialect,
                                  const QString& tableName) {
    // The existence check uses the catalogue's own spelling of the name.
    const TableDef& table = TableCatalogue::get(tableName);
    if (tableExists(db, dialect, table.name))
        return;
    try {
        WriteTransaction transaction(db, dialect);
        Sql::execDirect(db, createTable(table, dialect));
        for (const IndexDef& index : table.indexes)
            Sql::execDirect(db, createIndex(table, index, dialect));
        transaction.commit();
    } catch (const DatabaseError&) {
        // Someone else may have been quicker; only a table that is still missing is a failure.
        if (!tableExists(db, dialect, table.name))
            throw;
    }
}
