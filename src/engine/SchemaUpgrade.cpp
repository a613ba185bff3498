/*
 * Brings older databases' columns up to the widths the catalogue now gives them. run asks
 * storedWidth for each listed column, skips those already wide enough or of unknown width, and
 * widens the rest through widen. widen alters the column in place on PostgreSQL and SQL Server and
 * rebuilds the whole table on SQLite, whose ALTER TABLE cannot change a column's type.
 * sqlServerBatch writes the same widening, plus the tables created on first use, as one
 * conditional script for a login allowed to alter schema.
 */
#include "engine/SchemaUpgrade.h"

#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"

#include <QRegularExpression>

QList<SchemaUpgrade::Column> SchemaUpgrade::widenedColumns() {
    // Older databases hold ten characters of a password: too few for its hash.
    return {{QStringLiteral("User"), QStringLiteral("Password")}};
}

// Returns 0 when the width is unknown: no such column, no number in the type, or no limit.
int SchemaUpgrade::storedWidth(const QSqlDatabase& db, const SqlDialect& dialect, const QString& table,
                               const QString& column) {
    switch (dialect.backend()) {
    case Backend::Sqlite: {
        // SQLite keeps the declared type as written: "VARCHAR(10)".
        const QString type = Sql::scalar(db,
                                         QStringLiteral("SELECT type FROM pragma_table_info(?, 'dbo') "
                                                        "WHERE name = ? COLLATE NOCASE"),
                                         {table, column})
                                 .toString();
        // The first number in parentheses counts, so "VARCHAR(10)" gives 10 and a type without one
        // gives 0.
        const QRegularExpressionMatch width =
            QRegularExpression(QStringLiteral("\\(\\s*(\\d+)\\s*\\)")).match(type);
        return width.hasMatch() ? width.captured(1).toInt() : 0;
    }
    case Backend::PostgreSql:
        // Table and column names are looked up in lower case here.
        return Sql::scalar(
                   db,
                   QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                                  "WHERE table_schema = 'dbo' AND table_name = ? AND column_name = ?"),
                   {table.toLower(), column.toLower()})
            .toInt();
    case Backend::SqlServer:
        break;
    }
    // -1 stands for nvarchar(max).
    return std::max(
        0, Sql::scalar(db,
                       QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
                                      "WHERE TABLE_SCHEMA = 'dbo' AND TABLE_NAME = ? AND COLUMN_NAME = ?"),
                       {table, column})
               .toInt());
}

QStringList SchemaUpgrade::run(const QSqlDatabase& db, const SqlDialect& dialect) {
    QStringList done;
    for (const Column& c : widenedColumns()) {
        const TableDef& table = TableCatalogue::get(c.table);
        const ColumnDef& column = *table.column(c.column);
        const int stored = storedWidth(db, dialect, table.name, column.name);
        // With a stored width of 10 and a catalogue width of, say, 64, the column is widened and
        // reported as "dbo.User.Password: 10 -> 64 characters".
        if (stored == 0 || stored >= column.width)
            continue;
        widen(db, dialect, table, column);
        done << QStringLiteral("dbo.%1.%2: %3 -> %4 characters")
                    .arg(table.name, column.name)
                    .arg(stored)
                    .arg(column.width);
    }
    return done;
}

void SchemaUpgrade::widen(const QSqlDatabase& db, const SqlDialect& dialect, const TableDef& table,
                          const ColumnDef& column) {
    if (dialect.backend() == Backend::Sqlite) {
        rebuildSqliteTable(db, dialect, table);
        return;
    }
    // PostgreSQL changes only the type, while SQL Server's form also restates NULL or NOT NULL.
    const QString statement =
        dialect.backend() == Backend::PostgreSql
            ? QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
                  .arg(dialect.table(table.name), dialect.quote(column.name), dialect.typeName(column))
            : QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3 %4") // SQL Server restates the null rule
                  .arg(dialect.table(table.name), dialect.quote(column.name), dialect.typeName(column),
                       column.notNull ? QStringLiteral("NOT NULL") : QStringLiteral("NULL"));
    // Each widened column gets its own transaction.
    WriteTransaction transaction(db, dialect);
    Sql::execDirect(db, statement);
    transaction.commit();
}

void SchemaUpgrade::rebuildSqliteTable(const QSqlDatabase& db, const SqlDialect& dialect,
                                       const TableDef& table) {
    // Only the columns both the old table and the catalogue know are carried over.
    QStringList carried;
    // The names come from the old table as it stands; columns the catalogue no longer knows are
    // left out of the copy.
    QSqlQuery info =
        Sql::run(db, QStringLiteral("SELECT name FROM pragma_table_info(?, 'dbo')"), {table.name});
    while (info.next())
        if (const ColumnDef* known = table.column(info.value(0).toString()))
            carried << dialect.quote(known->name);
    info.finish();
    const QString columns = carried.join(QStringLiteral(", "));
    // The old table is renamed so the new one can take the table's own name.
    const QString old = table.name + QStringLiteral("_BeforeUpgrade");

    // Rename, create, copy, drop and reindex run in one transaction, which commits only after the
    // last step.
    WriteTransaction transaction(db, dialect);
    Sql::execDirect(
        db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(dialect.table(table.name), dialect.quote(old)));
    Sql::execDirect(db, SchemaInstaller::createTable(table, dialect));
    // Catalogue columns the old table lacked are not copied, so they start with the new table's
    // defaults.
    Sql::execDirect(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                            .arg(dialect.table(table.name), columns, dialect.table(old)));
    // The old table's indexes go with it; the new table gets them under the same names.
    Sql::execDirect(db, QStringLiteral("DROP TABLE %1").arg(dialect.table(old)));
    // The indexes are created after the drop because the old table's indexes held the same names
    // until then.
    for (const IndexDef& index : table.indexes)
        Sql::execDirect(db, SchemaInstaller::createIndex(table, index, dialect));
    transaction.commit();
}

QString SchemaUpgrade::sqlServerBatch() {
    // The script always uses SQL Server's dialect, whatever backend is in use.
    const SqlDialect& dialect = SqlDialect::of(Backend::SqlServer);
    QStringList statements;
    for (const Column& c : widenedColumns()) {
        const TableDef& table = TableCatalogue::get(c.table);
        const ColumnDef& column = *table.column(c.column);
        // Names from the catalogue only; -1 is nvarchar(max), which needs nothing.
        statements << QStringLiteral(
                          "IF EXISTS (SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = N'dbo'\n"
                          "           AND TABLE_NAME = N'%1' AND COLUMN_NAME = N'%2'\n"
                          "           AND CHARACTER_MAXIMUM_LENGTH BETWEEN 1 AND %3)\n"
                          "    ALTER TABLE %4 ALTER COLUMN %5 %6 %7;")
                          .arg(table.name, column.name)
                          .arg(column.width - 1)
                          .arg(dialect.table(table.name), dialect.quote(column.name),
                               dialect.typeName(column),
                               column.notNull ? QStringLiteral("NOT NULL") : QStringLiteral("NULL"));
    }
    // The bookkeeping tables of later versions: the program's login may read and write but not
    // create tables, so the script makes them while it has the rights.
    for (const TableDef& table : TableCatalogue::tables()) {
        // Only tables the catalogue marks as created on first use are included.
        if (!TableCatalogue::createdOnFirstUse(table.name))
            continue;
        // Each statement ends with its own semicolon inside BEGIN … END.
        QStringList create{SchemaInstaller::createTable(table, dialect) + QLatin1Char(';')};
        for (const IndexDef& index : table.indexes)
            create << SchemaInstaller::createIndex(table, index, dialect) + QLatin1Char(';');
        // OBJECT_ID(..., N'U') IS NULL creates the table only when no user table of that name
        // exists, so the script can run again.
        statements << QStringLiteral("IF OBJECT_ID(N'dbo.%1', N'U') IS NULL\nBEGIN\n    %2\nEND;")
                          .arg(table.name, create.join(QStringLiteral("\n    ")));
    }
    return statements.join(QLatin1Char('\n'));
}
