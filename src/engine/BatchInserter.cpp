/*
 * Collects rows for one catalogued table and writes them as multi-row INSERT statements. The
 * constructor resolves and validates the columns, picks how many rows fit in one statement and
 * prepares that full-size statement once. add checks each row, and whenever a full statement's
 * worth is pending, write binds and runs it. flush writes any remainder with a statement prepared
 * for exactly that many rows.
 */
#include "engine/BatchInserter.h"

#include "engine/Sql.h"
#include "engine/TableCatalogue.h"

#include <algorithm>

BatchInserter::BatchInserter(const QSqlDatabase& db, const SqlDialect& dialect, const QString& table,
                             const QStringList& columns)
    : db_(db), dialect_(dialect), tableName_(table), full_(db) {
    const TableDef* def = TableCatalogue::find(table);
    if (!def)
        throw DatabaseError(QStringLiteral("The table %1 is not part of the program's tables.").arg(table));
    table_ = def;
    // From here on, the catalogue's spelling of the table name replaces the caller's, in every
    // message and statement.
    tableName_ = def->name;
    if (columns.isEmpty())
        throw DatabaseError(QStringLiteral("No columns given for dbo.%1.").arg(tableName_));
    for (const QString& name : columns) {
        const ColumnDef* column = def->column(name);
        if (!column)
            throw DatabaseError(QStringLiteral("The table dbo.%1 has no column %2.").arg(tableName_, name));
        if (column->type == ColumnType::Identity)
            throw DatabaseError(
                QStringLiteral("dbo.%1.%2 is assigned by the database.").arg(tableName_, column->name));
        columns_.push_back(column);
    }
    // Keeps bound parameters within MaxParameters, with at least 1 and at most MaxRows rows. For 7
    // columns this gives MaxParameters / 7 rows. A column list wider than MaxParameters still
    // writes one row at a time.
    rowsPerStatement_ = std::clamp(MaxParameters / int(columns_.size()), 1, MaxRows);
    pending_.reserve(std::size_t(rowsPerStatement_) * columns_.size());
    full_ = Sql::prepare(db_, insertStatement(rowsPerStatement_));
}

QString BatchInserter::insertStatement(int rows) const {
    QStringList names;
    for (const ColumnDef* column : columns_)
        names << dialect_.quote(column->name);
    QString oneRow = QStringLiteral("(?");
    for (std::size_t i = 1; i < columns_.size(); ++i)
        oneRow += QStringLiteral(",?");
    oneRow += QLatin1Char(')');
    QString statement = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                            .arg(dialect_.table(tableName_), names.join(QLatin1Char(',')));
    statement.reserve(statement.size() + rows * (oneRow.size() + 1));
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            statement += QLatin1Char(',');
        statement += oneRow;
    }
    return statement;
}

void BatchInserter::check(const QVariant& value, const ColumnDef& column) const {
    // A null in a column the table does not require skips the width and range checks below.
    if (value.isNull()) {
        if (table_->isRequired(column))
            throw DatabaseError(QStringLiteral("dbo.%1.%2 needs a value.").arg(tableName_, column.name));
        return;
    }
    if (column.type == ColumnType::Text) {
        const qsizetype length = value.toString().size();
        // Length is counted in UTF-16 units as QString::size does, so a character outside the
        // basic plane counts as two.
        if (length > column.width)
            throw DatabaseError(
                QStringLiteral("The value \"%1\" is too long for dbo.%2.%3 (%4 characters at most).")
                    .arg(value.toString(), tableName_, column.name)
                    .arg(column.width));
    } else if (column.type == ColumnType::SmallInt) {
        const int number = value.toInt();
        // toInt gives 0 for a value that is not a number, so such a value passes this range check.
        if (number < -32768 || number > 32767)
            throw DatabaseError(
                QStringLiteral("%1 is out of range for dbo.%2.%3.").arg(number).arg(tableName_, column.name));
    }
}

void BatchInserter::add(std::initializer_list<QVariant> values) {
    if (values.size() != columns_.size())
        throw DatabaseError(QStringLiteral("A row for dbo.%1 has %2 values for %3 columns.")
                                .arg(tableName_)
                                .arg(values.size())
                                .arg(columns_.size()));
    // The whole row is checked before any of it is kept, so a refused row leaves nothing behind.
    std::size_t i = 0;
    for (const QVariant& value : values)
        check(value, *columns_[i++]);
    pending_.insert(pending_.end(), values.begin(), values.end());
    // pending() counts rows, not values, so the full statement runs exactly when the last row of a
    // batch arrives.
    if (pending() == rowsPerStatement_)
        write(full_, rowsPerStatement_);
}

void BatchInserter::flush() {
    const int rows = pending();
    if (rows == 0)
        return;
    if (rows == rowsPerStatement_) {
        write(full_, rows);
    } else {
        // A shorter remainder needs a statement whose placeholder count matches the rows bound to
        // it.
        QSqlQuery tail = Sql::prepare(db_, insertStatement(rows));
        write(tail, rows);
    }
}

void BatchInserter::write(QSqlQuery& query, int rows) {
    // Values bind by position in the order they were added: row r, column c goes to placeholder r
    // × column count + c.
    for (std::size_t i = 0; i < pending_.size(); ++i)
        query.bindValue(int(i), pending_[i]);
    Sql::exec(query);
    // Resets the statement so a commit between batches finds nothing still running.
    query.finish();
    pending_.clear();
    written_ += rows;
    if (onWritten_)
        onWritten_(rows);
}
