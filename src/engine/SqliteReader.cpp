/*
 * Runs one bound statement on the connection's own SQLite handle and pours its rows into the
 * delivery's result store. read() prepares the text, binds the values through bind(), matches each
 * store column to a select-list column by name, then steps row by row. Each row fills one reused
 * cell array that is handed to the batch. A set stop flag ends the loop after the current row, and
 * any prepare, bind or step failure throws DatabaseError with SQLite's message.
 */
#include "engine/SqliteReader.h"

#include "engine/DatabaseError.h"
#include "engine/DateTimeText.h"
#include "engine/DriverHandles.h"

#include <QDateTime>
#include <QSqlDriver>
#include <sqlite3.h>

namespace {

// Binds a value the way QtSql's SQLite driver does, so a statement finds the same rows.
int bind(sqlite3_stmt* statement, int index, const QVariant& value) {
    // Both an invalid QVariant and a null one of any type become SQL NULL.
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        // Integral and boolean values bind as 64-bit integers, so true binds as 1.
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QDateTime: {
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the local array may go
        // out of scope when this branch ends.
        const QByteArray text = value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    // Every other type binds as the UTF-8 of its QString form.
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

ReadOutcome SqliteReader::read(const QSqlDatabase& db, const BoundStatement& statement,
                               BatchDelivery& delivery, const std::atomic_bool& stop) {
    sqlite3* handle = DriverHandles::sqlite(db);
    if (!handle)
        return ReadOutcome::NotApplicable;
    const std::vector<ResultStore::Column>& columns = delivery.columns();
    const QByteArray sql = statement.text.toUtf8();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &raw, nullptr) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));
    // Owns the statement from here, so sqlite3_finalize runs on every exit, thrown errors
    // included.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> prepared(raw, sqlite3_finalize);
    // SQLite numbers its parameters from 1, so value i goes to index i + 1.
    for (int i = 0; i < statement.values.size(); ++i)
        if (bind(raw, i + 1, statement.values[i]) != SQLITE_OK)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));

    // The store's columns by name: the select list may list them in another order.
    std::vector<int> sources;
    // The first case-insensitive name match wins. Example: store columns Name, Id over "SELECT Id,
    // Name ..." give sources 1, 0. A store column that is missing from the select list gets -1 and
    // reads as NULL in every row.
    for (const ResultStore::Column& c : columns) {
        int found = -1;
        for (int i = 0; i < sqlite3_column_count(raw) && found < 0; ++i)
            if (QString::fromUtf8(sqlite3_column_name(raw, i)).compare(c.name, Qt::CaseInsensitive) == 0)
                found = i;
        sources.push_back(found);
    }

    // Reused for every row: each row sets null on every cell and, when the cell is not null, the
    // field that its kind reads.
    std::vector<ResultStore::Cell> cells(columns.size());
    for (;;) {
        const int step = sqlite3_step(raw);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));
        for (size_t c = 0; c < columns.size(); ++c) {
            ResultStore::Cell& cell = cells[c];
            const int source = sources[c];
            cell.null = source < 0 || sqlite3_column_type(raw, source) == SQLITE_NULL;
            if (cell.null)
                continue;
            switch (columns[c].kind) {
            case ResultStore::Kind::Integer:
                cell.whole = sqlite3_column_int64(raw, source);
                break;
            case ResultStore::Kind::Real:
                cell.real = sqlite3_column_double(raw, source);
                break;
            // A date text that DateTimeText::read does not accept is stored as NULL.
            case ResultStore::Kind::DateTime:
                cell.null =
                    !DateTimeText::read(reinterpret_cast<const char*>(sqlite3_column_text(raw, source)),
                                        sqlite3_column_bytes(raw, source), &cell.whole);
                break;
            case ResultStore::Kind::Text:
                cell.text = reinterpret_cast<const char*>(sqlite3_column_text(raw, source));
                cell.textBytes = sqlite3_column_bytes(raw, source);
                break;
            }
        }
        delivery.batch().appendCells(cells);
        delivery.rowAdded();
        // Checked after the row is appended, so a stopped read still delivers every row read so
        // far and finishes the delivery.
        if (stop) {
            delivery.finish();
            return ReadOutcome::Stopped;
        }
    }
    delivery.finish();
    return ReadOutcome::Complete;
}
