#pragma once

#include "engine/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <vector>

// Writes many rows of one catalogue table with multi-row INSERT ... VALUES statements, so a
// bulk load pays one round trip per batch instead of one per row. Rows wait in memory until
// a statement's worth is complete; call flush() for the rest.
class BatchInserter {
public:
    // Under SQL Server's 2100 parameters per statement and the 999 of older SQLite builds.
    static constexpr int MaxParameters = 900;
    // SQL Server accepts at most 1000 rows in one VALUES list.
    static constexpr int MaxRows = 1000;

    // The columns must be catalogue columns of the table and not its identity column (the
    // database assigns that). Throws DatabaseError otherwise or when a prepare() fails.
    BatchInserter(const QSqlDatabase& db, const SqlDialect& dialect, const QString& table,
                  const QStringList& columns);

    // One row, values in column order; a null QVariant is NULL. Checks the row against the
    // catalogue (value count, text width, smallint range, required values) so a bad value is
    // named here rather than reported by the database as a failed batch. Throws DatabaseError.
    void add(std::initializer_list<QVariant> values);
    // Writes the rows still waiting. Throws DatabaseError.
    void flush();

    int rowsPerStatement() const { return rowsPerStatement_; }
    qint64 written() const { return written_; }
    int pending() const { return int(pending_.size() / columns_.size()); }

    // Called after each statement with the number of rows it wrote.
    void setWrittenCallback(std::function<void(int rows)> callback) { onWritten_ = std::move(callback); }

private:
    QString insertStatement(int rows) const;
    void check(const QVariant& value, const ColumnDef& column) const;
    void write(QSqlQuery& query, int rows);

    QSqlDatabase db_;
    const SqlDialect& dialect_;
    QString tableName_;
    const TableDef* table_ = nullptr;
    std::vector<const ColumnDef*> columns_;
    int rowsPerStatement_ = 1;
    QSqlQuery full_; // prepared once for a whole batch
    std::vector<QVariant> pending_;
    qint64 written_ = 0;
    std::function<void(int)> onWritten_;
};
