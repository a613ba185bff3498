#include "engine/Sql.h"

#include <QHash>

QString DatabaseError::describe(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        text = driver;
    if (text.isEmpty())
        text = QStringLiteral("The database reported an unknown error.");
    return text;
}

namespace Sql {

QSqlQuery prepare(const QSqlDatabase& db, const QString& statement) {
    QSqlQuery query(db);
    if (!query.prepare(statement))
        throw DatabaseError(query.lastError());
    return query;
}

void exec(QSqlQuery& query) {
    if (!query.exec())
        throw DatabaseError(query.lastError());
}

QSqlQuery run(const QSqlDatabase& db, const QString& statement, std::initializer_list<QVariant> values) {
    QSqlQuery query = prepare(db, statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    exec(query);
    return query;
}

void execDirect(const QSqlDatabase& db, const QString& statement) {
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw DatabaseError(query.lastError());
}

QVariant scalar(const QSqlDatabase& db, const QString& statement, std::initializer_list<QVariant> values) {
    QSqlQuery query = run(db, statement, values);
    return query.next() ? query.value(0) : QVariant();
}

} // namespace Sql

namespace {

// How many write transactions are open on each connection, by its name; the UI thread's
// connections only, so no lock is needed.
QHash<QString, int>& openTransactions() {
    static QHash<QString, int> open;
    return open;
}

} // namespace

WriteTransaction::WriteTransaction(const QSqlDatabase& db, const SqlDialect& dialect)
    : db_(db), dialect_(dialect), depth_(openTransactions().value(db.connectionName())) {
    if (depth_ == 0) {
        Sql::execDirect(db_, dialect_.beginWriteTransaction());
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

void WriteTransaction::commit() {
    if (depth_ == 0) {
        Sql::execDirect(db_, dialect_.commitTransaction());
    } else {
        const QString release = dialect_.releaseSavepoint(savepoint_);
        if (!release.isEmpty())
            Sql::execDirect(db_, release);
    }
    close();
}
