#include "engine/PgCursorReader.h"

#include "engine/DatabaseError.h"
#include "engine/DateTimeText.h"

#include <QDateTime>
#include <QSqlDriver>
#include <charconv>
#include <libpq-fe.h>
#include <memory>

namespace {

PGconn* handleOf(const QSqlDatabase& db) {
    if (db.driverName() != QLatin1String("QPSQL") || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// The server's own words for a failed command.
QString errorText(PGconn* connection, const PGresult* result) {
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return QString::fromUtf8(primary ? primary : PQerrorMessage(connection)).trimmed();
}

Result checked(PGconn* connection, PGresult* raw, ExecStatusType expected) {
    Result result(raw, PQclear);
    if (PQresultStatus(raw) != expected)
        throw DatabaseError(errorText(connection, raw));
    return result;
}

Result command(PGconn* connection, const char* text, ExecStatusType expected = PGRES_COMMAND_OK) {
    return checked(connection, PQexec(connection, text), expected);
}

// A value as text the server reads for whatever type it infers for the parameter, the way
// QtSql's PostgreSQL driver writes it.
QByteArray parameterText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "true" : "false";
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    default:
        return value.toString().toUtf8();
    }
}

// The reading's transaction, which also holds the cursor: rolled back unless ended.
class ReadTransaction {
public:
    explicit ReadTransaction(PGconn* connection) : connection_(connection) {
        command(connection_, "BEGIN READ ONLY");
    }
    ~ReadTransaction() {
        if (open_)
            PQclear(PQexec(connection_, "ROLLBACK")); // best effort: the error that got us here matters more
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

    // Closes the cursor and ends the transaction, so the connection is free for other work.
    void end() {
        open_ = false;
        command(connection_, "CLOSE skillory_stream");
        command(connection_, "COMMIT");
    }

private:
    PGconn* connection_;
    bool open_ = true;
};

void declareCursor(PGconn* connection, const BoundStatement& statement) {
    const QByteArray text = "DECLARE skillory_stream NO SCROLL CURSOR FOR " +
                            PgCursorReader::numberedPlaceholders(statement.text).toUtf8();
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    for (const QVariant& value : statement.values) {
        const bool null = !value.isValid() || value.isNull();
        texts.push_back(null ? QByteArray() : parameterText(value));
        values.push_back(null ? nullptr : texts.back().constData());
    }
    checked(connection,
            PQexecParams(connection, text.constData(), int(values.size()), nullptr, values.data(), nullptr,
                         nullptr, 0),
            PGRES_COMMAND_OK);
}

// For each column of the store, its field in the result, found by name; -1 when there is none.
std::vector<int> fieldsOf(const PGresult* result, const std::vector<ResultStore::Column>& columns) {
    std::vector<int> fields;
    for (const ResultStore::Column& c : columns) {
        int found = -1;
        for (int i = 0; i < PQnfields(result) && found < 0; ++i)
            if (QString::fromUtf8(PQfname(result, i)).compare(c.name, Qt::CaseInsensitive) == 0)
                found = i;
        fields.push_back(found);
    }
    return fields;
}

// One value from the server's text. False when it is none of the column's kind (held as NULL).
bool readCell(ResultStore::Kind kind, const char* text, int size, ResultStore::Cell& cell) {
    switch (kind) {
    case ResultStore::Kind::Integer:
        if (size == 1 && (text[0] == 't' || text[0] == 'f')) { // boolean
            cell.whole = text[0] == 't';
            return true;
        }
        return std::from_chars(text, text + size, cell.whole).ec == std::errc();
    case ResultStore::Kind::Real:
        return std::from_chars(text, text + size, cell.real).ec == std::errc();
    case ResultStore::Kind::DateTime:
        return DateTimeText::read(text, size, &cell.whole);
    case ResultStore::Kind::Text:
        cell.text = text;
        cell.textBytes = size;
        return true;
    }
    return false;
}

} // namespace

QString PgCursorReader::numberedPlaceholders(const QString& statement) {
    QString result;
    result.reserve(statement.size() + 16);
    int number = 0;
    QChar quote; // the quote character of the quoted text or name we are in
    bool lineComment = false;
    bool blockComment = false;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement[i];
        const QChar next = i + 1 < statement.size() ? statement[i + 1] : QChar();
        if (lineComment) {
            lineComment = c != QLatin1Char('\n');
        } else if (blockComment) {
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                blockComment = false;
                result += c;
                ++i;
                result += next;
                continue;
            }
        } else if (!quote.isNull()) {
            if (c == quote)
                quote = QChar(); // a doubled quote reopens at once
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            lineComment = true;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            blockComment = true;
        } else if (c == QLatin1Char('?')) {
            result += QLatin1Char('$') + QString::number(++number);
            continue;
        }
        result += c;
    }
    return result;
}

ReadOutcome PgCursorReader::read(const QSqlDatabase& db, const BoundStatement& statement,
                                 BatchDelivery& delivery, const std::atomic_bool& stop) {
    PGconn* connection = handleOf(db);
    if (!connection)
        return ReadOutcome::NotApplicable;
    ReadTransaction transaction(connection);
    // The cursor's plan is chosen for the first rows: the window shows them while the rest comes.
    command(connection, "SET LOCAL cursor_tuple_fraction = 0.01");
    declareCursor(connection, statement);

    const std::vector<ResultStore::Column>& columns = delivery.columns();
    std::vector<ResultStore::Cell> cells(columns.size());
    std::vector<int> fields;
    for (;;) {
        // Just what completes the batch being filled, so a full batch is handed over at once.
        const int wanted = delivery.rowsWanted();
        const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(wanted) + " FROM skillory_stream";
        const Result rows = command(connection, fetch.constData(), PGRES_TUPLES_OK);
        const PGresult* result = rows.get();
        if (fields.empty())
            fields = fieldsOf(result, columns);
        const int count = PQntuples(result);
        for (int r = 0; r < count; ++r) {
            for (size_t c = 0; c < columns.size(); ++c) {
                ResultStore::Cell& cell = cells[c];
                const int field = fields[c];
                cell.null = field < 0 || PQgetisnull(result, r, field) ||
                            !readCell(columns[c].kind, PQgetvalue(result, r, field),
                                      PQgetlength(result, r, field), cell);
            }
            delivery.batch().appendCells(cells);
            delivery.rowAdded();
            if (stop) {
                delivery.finish();
                transaction.end();
                return ReadOutcome::Stopped;
            }
        }
        if (count < wanted)
            break;
    }
    delivery.finish();
    transaction.end();
    return ReadOutcome::Complete;
}
