#include "engine/SqliteReader.h"

#include "engine/DatabaseError.h"

#include <QDateTime>
#include <QSqlDriver>
#include <sqlite3.h>

namespace {

sqlite3* handleOf(const QSqlDatabase& db) {
    if (db.driverName() != QLatin1String("QSQLITE") || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Binds a value the way QtSql's SQLite driver does, so a statement finds the same rows.
int bind(sqlite3_stmt* statement, int index, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QDateTime: {
        const QByteArray text = value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

int digits(const unsigned char* text, int at, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char c = text[at + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "YYYY-MM-DD", with " hh:mm", ":ss" and ".zzz" (or "T" before the time) as QtSql writes them;
// anything else as ISO 8601 the slow way. False when the text is no date.
bool readDateTime(const unsigned char* text, int size, std::int64_t* wallClockMs) {
    QDate date;
    QTime time(0, 0);
    if (size >= 10 && text[4] == '-' && text[7] == '-') {
        date = QDate(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
        if (size >= 16 && (text[10] == 'T' || text[10] == ' ')) {
            const int seconds = size >= 19 ? digits(text, 17, 2) : 0;
            const int ms = size >= 23 && text[19] == '.' ? digits(text, 20, 3) : 0;
            time = QTime(digits(text, 11, 2), digits(text, 14, 2), seconds, ms);
        }
    } else {
        const QDateTime parsed =
            QDateTime::fromString(QString::fromUtf8(reinterpret_cast<const char*>(text), size), Qt::ISODate);
        date = parsed.date();
        time = parsed.time();
    }
    if (!date.isValid() || !time.isValid())
        return false;
    *wallClockMs = ResultStore::wallClockMs(date, time);
    return true;
}

} // namespace

SqliteReader::Outcome SqliteReader::read(const QSqlDatabase& db, const BoundStatement& statement,
                                         const std::vector<ResultStore::Column>& columns, int firstBatchRows,
                                         int batchRows, const std::atomic_bool& stop,
                                         const Deliver& deliver) {
    sqlite3* handle = handleOf(db);
    if (!handle)
        return Outcome::NotApplicable;
    const QByteArray sql = statement.text.toUtf8();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &raw, nullptr) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> prepared(raw, sqlite3_finalize);
    for (int i = 0; i < statement.values.size(); ++i)
        if (bind(raw, i + 1, statement.values[i]) != SQLITE_OK)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));

    // The store's columns by name: the select list may list them in another order.
    std::vector<int> sources;
    for (const ResultStore::Column& c : columns) {
        int found = -1;
        for (int i = 0; i < sqlite3_column_count(raw) && found < 0; ++i)
            if (QString::fromUtf8(sqlite3_column_name(raw, i)).compare(c.name, Qt::CaseInsensitive) == 0)
                found = i;
        sources.push_back(found);
    }

    auto batch = std::make_shared<ResultStore>(columns);
    int wanted = firstBatchRows;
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
            case ResultStore::Kind::DateTime:
                cell.null = !readDateTime(sqlite3_column_text(raw, source), sqlite3_column_bytes(raw, source),
                                          &cell.whole);
                break;
            case ResultStore::Kind::Text:
                cell.text = reinterpret_cast<const char*>(sqlite3_column_text(raw, source));
                cell.textBytes = sqlite3_column_bytes(raw, source);
                break;
            }
        }
        batch->appendCells(cells);
        if (batch->rowCount() >= wanted) {
            deliver(batch);
            batch = std::make_shared<ResultStore>(columns);
            wanted = batchRows;
        }
        if (stop) {
            if (batch->rowCount() > 0)
                deliver(batch);
            return Outcome::Stopped;
        }
    }
    if (batch->rowCount() > 0)
        deliver(batch);
    return Outcome::Complete;
}
