#pragma once

#include "TableCatalogue.h"

#include <QString>
#include <QStringList>

enum class Backend { Sqlite, PostgreSql, SqlServer };

// What differs between the database backends: identifier quoting, column types, DDL
// details, how a writing transaction begins. Everything else is written once.
class SqlDialect {
public:
    static const SqlDialect& of(Backend backend);

    Backend backend() const { return backend_; }
    QString qtDriverName() const;

    // Quotes a catalogue identifier. PostgreSQL gets the lower-case form, which is what an
    // unquoted name folds to, so hand-written SQL without quotes finds the same objects.
    QString quote(const QString& identifier) const;
    // "dbo.<table>", quoted for the backend.
    QString table(const QString& tableName) const;

    QString columnDefinition(const ColumnDef& column, bool soleIdentityKey) const;
    QString beginWriteTransaction() const;
    QString commitTransaction() const;
    QString rollbackTransaction() const;

    // A query with one bound parameter (the table name) that returns a row when the table exists.
    QString tableExistsQuery() const;

private:
    explicit SqlDialect(Backend backend) : backend_(backend) {}
    QString typeName(const ColumnDef& column) const;

    Backend backend_;
};

QString backendName(Backend backend);
