#include "engine/Sql.h"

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

WriteTransaction::WriteTransaction(const QSqlDatabase& db, const SqlDialect& dialect)
    : db_(db), dialect_(dialect) {
    Sql::execDirect(db_, dialect_.beginWriteTransaction());
}

WriteTransaction::~WriteTransaction() {
    if (open_) {
        QSqlQuery rollback(db_);
        rollback.exec(dialect_.rollbackTransaction()); // best effort: the error that got us here matters more
    }
}

void WriteTransaction::commit() {
    Sql::execDirect(db_, dialect_.commitTransaction());
    open_ = false;
}
