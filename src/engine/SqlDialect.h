#pragma once

#include "engine/TableCatalogue.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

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
    // The column's type as the backend declares it ("varchar(50)").
    QString typeName(const ColumnDef& column) const;
    QString beginWriteTransaction() const;
    QString commitTransaction() const;
    QString rollbackTransaction() const;
    // A transaction inside another: a named savepoint, let go of or rolled back to.
    QString savepoint(const QString& name) const;
    QString releaseSavepoint(const QString& name) const; // empty where the backend has none
    QString rollbackToSavepoint(const QString& name) const;

    // "SELECT <columns> FROM <rest>" limited to the first n rows.
    QString selectFirst(const QString& columns, const QString& rest, int n) const;
    // "SELECT 1 FROM <table> WHERE <condition>" that also locks the rows it finds until the
    // transaction ends: shared (others may read and lock them shared, not change or delete
    // them) or for a change. SQLite needs no lock: its writers take turns (BEGIN IMMEDIATE).
    enum class RowLock { Share, Update };
    QString lockingSelect(const QString& table, const QString& condition, RowLock lock) const;
    // A condition that is true when the column equals the bound value, NULL matching NULL.
    // Returns the condition and how many times the value must be bound.
    QString nullSafeEquals(const QString& quotedColumn, int& bindCount,
                           const QString& value = QStringLiteral("?")) const;
    // The column in a form `=` accepts. SQL Server refuses to compare its old large types
    // (text, ntext, image), which existing databases still hold for memo and blob columns.
    QString comparable(const QString& quotedColumn, ColumnType type) const;
    // An INSERT that also returns the value of the identity column.
    QString insertReturning(const QString& table, const QStringList& quotedColumns,
                            const QString& quotedIdentity) const;

    // UPDATE and DELETE of exactly one row matching `condition`, for tables without a key,
    // where two rows may hold the same values.
    QString updateOneRow(const QString& table, const QString& setClause, const QString& condition) const;
    QString deleteOneRow(const QString& table, const QString& condition) const;

    // The year or the month (1-12) of a date-time expression, as an integer expression.
    QString yearOf(const QString& expression) const;
    QString monthOf(const QString& expression) const;

    // A query with one bound parameter (the table name) that returns a row when the table exists.
    QString tableExistsQuery() const;

    // A moment as it is bound to a statement that writes it many times: SQLite stores the text
    // QtSql would make of it (ISO 8601 with milliseconds), made here once instead of at every
    // execution; the servers take the QDateTime.
    QVariant boundMoment(const QDateTime& moment) const;

private:
    explicit SqlDialect(Backend backend) : backend_(backend) {}

    Backend backend_;
};

QString backendName(Backend backend);
