#include "engine/PgCursorReader.h"

#include "engine/DatabaseError.h"
#include "engine/DateTimeText.h"
#include "engine/DriverHandles.h"

#include <QDateTime>
#include <QSqlDriver>
#include <charconv>
#include <libpq-fe.h>
#include <memory>

namespace {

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

namespace {

// The values bound to a statement's numbered placeholders, as libpq takes them.
class Parameters {
public:
    explicit Parameters(const BoundStatement& statement) {
        texts_.reserve(size_t(statement.values.size()));
        for (const QVariant& value : statement.values) {
            const bool null = !value.isValid() || value.isNull();
            texts_.push_back(null ? QByteArray() : parameterText(value));
            values_.push_back(null ? nullptr : texts_.back().constData());
        }
    }
    int count() const { return int(values_.size()); }
    const char* const* values() const { return values_.data(); }

private:
    std::vector<QByteArray> texts_;
    std::vector<const char*> values_;
};

// Moves the rows of a result into the batches, the columns found by name on the first result.
class RowCopier {
public:
    explicit RowCopier(BatchDelivery& delivery) : delivery_(delivery), cells_(delivery.columns().size()) {}

    // False when a stop was asked for after a row.
    bool copy(const PGresult* result, const std::atomic_bool& stop) {
        const std::vector<ResultStore::Column>& columns = delivery_.columns();
        if (fields_.empty())
            fields_ = fieldsOf(result, columns);
        const int count = PQntuples(result);
        for (int r = 0; r < count; ++r) {
            for (size_t c = 0; c < columns.size(); ++c) {
                ResultStore::Cell& cell = cells_[c];
                const int field = fields_[c];
                cell.null = field < 0 || PQgetisnull(result, r, field) ||
                            !readCell(columns[c].kind, PQgetvalue(result, r, field),
                                      PQgetlength(result, r, field), cell);
            }
            delivery_.batch().appendCells(cells_);
            delivery_.rowAdded();
            if (stop)
                return false;
        }
        return true;
    }

private:
    BatchDelivery& delivery_;
    std::vector<ResultStore::Cell> cells_;
    std::vector<int> fields_;
};

void declareCursor(PGconn* connection, const BoundStatement& statement) {
    const QByteArray text = "DECLARE skillory_stream NO SCROLL CURSOR FOR " +
                            PgCursorReader::numberedPlaceholders(statement.text).toUtf8();
    const Parameters parameters(statement);
    checked(connection,
            PQexecParams(connection, text.constData(), parameters.count(), nullptr, parameters.values(),
                         nullptr, nullptr, 0),
            PGRES_COMMAND_OK);
}

// Through a cursor, planned for its first rows: the window shows them while the rest comes.
ReadOutcome readThroughCursor(PGconn* connection, const BoundStatement& statement, BatchDelivery& delivery,
                              const std::atomic_bool& stop) {
    ReadTransaction transaction(connection);
    command(connection, "SET LOCAL cursor_tuple_fraction = 0.01");
    declareCursor(connection, statement);
    RowCopier rows(delivery);
    for (;;) {
        // Just what completes the batch being filled, so a full batch is handed over at once.
        const int wanted = delivery.rowsWanted();
        const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(wanted) + " FROM skillory_stream";
        const Result fetched = command(connection, fetch.constData(), PGRES_TUPLES_OK);
        if (!rows.copy(fetched.get(), stop)) {
            delivery.finish();
            transaction.end();
            return ReadOutcome::Stopped;
        }
        if (PQntuples(fetched.get()) < wanted)
            break;
    }
    delivery.finish();
    transaction.end();
    return ReadOutcome::Complete;
}

// Row by row as the server sends them, with the plan made for the whole result. A stop cancels
// the statement on the server; what it still sent is read and dropped, so the connection is free.
ReadOutcome readRowByRow(PGconn* connection, const BoundStatement& statement, BatchDelivery& delivery,
                         const std::atomic_bool& stop) {
    const QByteArray text = PgCursorReader::numberedPlaceholders(statement.text).toUtf8();
    const Parameters parameters(statement);
    if (!PQsendQueryParams(connection, text.constData(), parameters.count(), nullptr, parameters.values(),
                           nullptr, nullptr, 0))
        throw DatabaseError(errorText(connection, nullptr));
    PQsetSingleRowMode(connection);
    RowCopier rows(delivery);
    bool stopped = false;
    QString error;
    while (PGresult* raw = PQgetResult(connection)) {
        const Result result(raw, PQclear);
        const ExecStatusType status = PQresultStatus(raw);
        if (status == PGRES_SINGLE_TUPLE && !stopped) {
            if (!rows.copy(raw, stop)) {
                stopped = true;
                if (PGcancel* cancel = PQgetCancel(connection)) {
                    char ignored[256];
                    PQcancel(cancel, ignored, int(sizeof ignored));
                    PQfreeCancel(cancel);
                }
            }
        } else if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && !stopped && error.isEmpty()) {
            error = errorText(connection, raw);
        }
    }
    if (!error.isEmpty())
        throw DatabaseError(error);
    delivery.finish();
    return stopped ? ReadOutcome::Stopped : ReadOutcome::Complete;
}

} // namespace

ReadOutcome PgCursorReader::read(const QSqlDatabase& db, const BoundStatement& statement,
                                 BatchDelivery& delivery, const std::atomic_bool& stop) {
    PGconn* connection = DriverHandles::postgres(db);
    if (!connection)
        return ReadOutcome::NotApplicable;
    // A cursor gets no parallel plan, and outside one PostgreSQL 15 sorts or hashes a DISTINCT
    // result whole before its first row leaves: a cursor would only forgo the parallel plan the
    // server finds for it (seconds instead of under one on a large result). The search pages send
    // theirs as a GROUP BY (SearchStatements::forReading), which a cursor starts from rows in order.
    const bool distinct =
        statement.text.trimmed().startsWith(QLatin1String("SELECT DISTINCT"), Qt::CaseInsensitive);
    return distinct ? readRowByRow(connection, statement, delivery, stop)
                    : readThroughCursor(connection, statement, delivery, stop);
}
