#include "engine/Sql.h"

#include "engine/ConnectionLoss.h"
#include "engine/DriverHandles.h"
#include "engine/WritePosition.h"

#include <QHash>
#include <QSqlDriver>
#include <QThread>

QString DatabaseError::describe(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        text = driver;
    if (text.isEmpty())
        text = QStringLiteral("The database reported an unknown error.");
    return text;
}

namespace {

// SQLite's "database is locked" (SQLITE_BUSY) and "table is locked" (SQLITE_LOCKED), extended
// codes included: another connection holds the lock longer than the busy timeout waited.
bool isSqliteLock(const QSqlDriver* driver, const QSqlError& error) {
    if (!driver || driver->dbmsType() != QSqlDriver::SQLite)
        return false;
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    return numeric && (code == 5 || code == 6);
}

// Runs one attempt again while SQLite says the database is locked, a few times with growing
// pauses (on top of the busy timeout each attempt waits by itself); then the error stands.
// Writers begin with BEGIN IMMEDIATE, so a locked statement never leaves a half-done
// transaction behind: the BEGIN or the COMMIT itself is what is tried again.
template <typename Attempt> bool withLockRetries(const QSqlDriver* driver, Attempt attempt) {
    for (int retry = 0;; ++retry) {
        const std::optional<QSqlError> error = attempt();
        if (!error)
            return true;
        if (retry == Sql::LockRetries || !isSqliteLock(driver, *error))
            return false;
        QThread::msleep(Sql::FirstLockPauseMs << retry);
    }
}

bool execDirectOnce(QSqlQuery& query, const QString& statement) {
    return withLockRetries(query.driver(), [&query, &statement]() -> std::optional<QSqlError> {
        if (query.exec(statement))
            return std::nullopt;
        return query.lastError();
    });
}

// harmless: the statement changes nothing (BEGIN), so when it finds the connection gone it is run
// once more on the connection opened again.
void runDirect(const QSqlDatabase& db, const QString& statement, bool harmless) {
    ConnectionLoss::ensureOpen(db);
    QSqlQuery query(db);
    if (execDirectOnce(query, statement))
        return;
    if (harmless && ConnectionLoss::reopenAfter(db, query.lastError())) {
        query = QSqlQuery(db);
        if (execDirectOnce(query, statement))
            return;
    }
    ConnectionLoss::fail(db.driver(), query.lastError());
}

} // namespace

namespace Sql {

QSqlQuery prepare(const QSqlDatabase& db, const QString& statement, bool forwardOnly) {
    ConnectionLoss::ensureOpen(db);
    QSqlQuery query(db);
    query.setForwardOnly(forwardOnly);
    if (query.prepare(statement))
        return query;
    // Preparing runs nothing, so when it finds the connection gone (a server restarted while the
    // program stood idle) the statement is prepared once more on the connection opened again.
    if (ConnectionLoss::reopenAfter(db, query.lastError())) {
        query = QSqlQuery(db);
        query.setForwardOnly(forwardOnly);
        if (query.prepare(statement))
            return query;
    }
    ConnectionLoss::fail(db.driver(), query.lastError());
}

void exec(QSqlQuery& query) {
    const bool done = withLockRetries(query.driver(), [&query]() -> std::optional<QSqlError> {
        if (query.exec())
            return std::nullopt;
        return query.lastError();
    });
    if (!done)
        ConnectionLoss::fail(query.driver(), query.lastError());
}

QSqlQuery run(const QSqlDatabase& db, const QString& statement, std::initializer_list<QVariant> values) {
    QSqlQuery query = prepare(db, statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    exec(query);
    return query;
}

void execDirect(const QSqlDatabase& db, const QString& statement) {
    runDirect(db, statement, false);
}

QVariant scalar(const QSqlDatabase& db, const QString& statement, std::initializer_list<QVariant> values) {
    QSqlQuery query = run(db, statement, values);
    return query.next() ? query.value(0) : QVariant();
}

} // namespace Sql

namespace {

// How many write transactions are open on each connection, by its name. A connection is used
// only in the thread that opened it, so each thread keeps its own count.
QHash<QString, int>& openTransactions() {
    thread_local QHash<QString, int> open;
    return open;
}

} // namespace

bool WriteTransaction::isOpenOn(const QSqlDatabase& db) {
    return openTransactions().value(db.connectionName()) > 0;
}

WriteTransaction::WriteTransaction(const QSqlDatabase& db, const SqlDialect& dialect)
    : db_(db), dialect_(dialect), depth_(openTransactions().value(db.connectionName())) {
    if (depth_ == 0) {
        runDirect(db_, dialect_.beginWriteTransaction(), true);
    } else {
        savepoint_ = QStringLiteral("skillory_step_%1").arg(depth_);
        Sql::execDirect(db_, dialect_.savepoint(savepoint_));
    }
    openTransactions()[db_.connectionName()] = depth_ + 1;
}

WriteTransaction::~WriteTransaction() {
    if (!open_)
        return;
    // Best effort: the error that got us here matters more.
    QSqlQuery rollback(db_);
    if (depth_ == 0) {
        rollback.exec(dialect_.rollbackTransaction());
    } else {
        rollback.exec(dialect_.rollbackToSavepoint(savepoint_));
        const QString release = dialect_.releaseSavepoint(savepoint_);
        if (!release.isEmpty())
            rollback.exec(release);
    }
    close();
}

// Once committed or rolled back the transaction no longer counts as open, even while the object
// lives on (a new one may be made before the old one is gone).
void WriteTransaction::close() {
    open_ = false;
    if (depth_ == 0)
        openTransactions().remove(db_.connectionName());
    else
        openTransactions()[db_.connectionName()] = depth_;
}

bool WriteTransaction::stillOpen() const {
    if (!open_)
        return false;
    if (sqlite3* handle = DriverHandles::sqlite(db_))
        return sqlite3_get_autocommit(handle) == 0;
    if (PGconn* handle = DriverHandles::postgres(db_)) {
        const PGTransactionStatusType status = PQtransactionStatus(handle);
        return status != PQTRANS_IDLE && status != PQTRANS_UNKNOWN;
    }
    return true; // the other servers end a transaction only with the connection
}

void WriteTransaction::commit() {
    if (depth_ == 0) {
        Sql::execDirect(db_, dialect_.commitTransaction());
    } else {
        const QString release = dialect_.releaseSavepoint(savepoint_);
        if (!release.isEmpty())
            Sql::execDirect(db_, release);
    }
    close();
    if (depth_ == 0)
        WritePosition::committed(db_); // what reads on a replica must wait for
}
