#pragma once

#include "engine/DatabaseError.h"
#include "engine/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <initializer_list>
#include <optional>

// Small helpers that turn QtSql's return codes into DatabaseError, so a failed prepare()
// or exec() can never pass unnoticed.
namespace Sql {

// How often a statement that SQLite refused with "database is locked" is run again, and the
// first pause before that (doubled each time). Each attempt also waits the busy timeout.
constexpr int LockRetries = 5;
constexpr unsigned long FirstLockPauseMs = 20;
// How long an SQLite connection waits for another one's lock before a statement fails.
constexpr int SqliteBusyTimeoutMs = 5000;

// prepare() and execDirect() first open a lost connection again (ConnectionLoss); every
// failure throws DatabaseError, a lost connection's with its own text.
QSqlQuery prepare(const QSqlDatabase& db, const QString& statement, bool forwardOnly = false);
// exec() and execDirect() run a statement again, a few times, while SQLite says it is locked.
void exec(QSqlQuery& query);
// Prepares, binds the values in order and runs a statement.
QSqlQuery run(const QSqlDatabase& db, const QString& statement, std::initializer_list<QVariant> values = {});
void execDirect(const QSqlDatabase& db, const QString& statement);
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& statement,
                std::initializer_list<QVariant> values = {});

} // namespace Sql

// A writing transaction that rolls back unless committed. Begins the way the dialect
// wants (BEGIN IMMEDIATE on SQLite).
class WriteTransaction {
public:
    WriteTransaction(const QSqlDatabase& db, const SqlDialect& dialect);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit();
    // Whether a write transaction is open on the connection, in this thread.
    static bool isOpenOn(const QSqlDatabase& db);
    // False when the database has ended the transaction by itself: SQLite rolls the whole
    // transaction back on a full disk, an I/O error or lack of memory, whatever step failed.
    // Its work is gone then, and what follows would run outside any transaction.
    bool stillOpen() const;

private:
    void close();

    QSqlDatabase db_;
    const SqlDialect& dialect_;
    bool open_ = true;
    // Inside another write transaction on the same connection this one is a savepoint: its
    // commit keeps its work for the outer one to commit, its rollback undoes its own work only.
    int depth_ = 0;
    QString savepoint_;
};
