/*
 * Reads another database's table, view or query through Qt SQL and hands each result row, as
 * texts, to NamedFieldRows. Every call opens a SourceConnection of its own, which removes itself
 * when it leaves scope, so tables() and read() share no connection. read() first refuses a query
 * of the person's own that ReadOnlyQuery rejects. It then connects, builds a SELECT for a listed
 * table when there is no query, runs it forward-only and converts each value with valueText.
 */
#include "exchange/DatabaseSource.h"

#include "exchange/NamedFieldRows.h"
#include "exchange/ReadOnlyQuery.h"
#include "exchange/SourceText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <algorithm>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("DatabaseSource", text);
}

using Driver = DatabaseSourceChoices::Driver;

// Sqlite, and any value outside the enum, falls through to the SQLite driver.
QString driverName(Driver driver) {
    switch (driver) {
    case Driver::Postgres:
        return QStringLiteral("QPSQL");
    case Driver::Odbc:
        return QStringLiteral("QODBC");
    case Driver::Sqlite:
        break;
    }
    return QStringLiteral("QSQLITE");
}

// A connection of the source's own, under a name no other connection has, opened read-only and
// removed again when it goes. PostgreSQL reads in a read-only transaction, rolled back at the end.
class SourceConnection {
public:
    // A fresh UUID for each connection keeps two sources from sharing or replacing an entry in
    // Qt's list of named connections.
    SourceConnection()
        : name_(QStringLiteral("import-source-") + QUuid::createUuid().toString(QUuid::Id128)) {}
    ~SourceConnection() {
        {
            // The inner scope lets this handle go before removeDatabase, which Qt requires of a
            // connection still referred to; a PostgreSQL read is rolled back before the close.
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen()) {
                if (inTransaction_)
                    db.rollback();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name_);
    }
    SourceConnection(const SourceConnection&) = delete;
    SourceConnection& operator=(const SourceConnection&) = delete;

    // False, with the reason in error, when the database cannot be reached.
    bool open(const DatabaseSourceChoices& choices, QString* error) {
        const QString driver = driverName(choices.driver);
        if (!QSqlDatabase::isDriverAvailable(driver)) {
            *error = tr("The database driver %1 is not installed.").arg(driver);
            return false;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name_);
        // valueText then reaches these values through its default case, value.toString(), so
        // decimals are not rounded through double.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision); // exact decimals come as text
        switch (choices.driver) {
        case Driver::Sqlite:
            // Checked before opening so the error names the missing file instead of giving the
            // driver's own message.
            if (!QFile::exists(choices.file)) {
                *error = tr("%1 cannot be found.").arg(QDir::toNativeSeparators(choices.file));
                return false;
            }
            db.setDatabaseName(choices.file);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            break;
        case Driver::Postgres:
            db.setHostName(choices.host);
            db.setPort(choices.port);
            db.setDatabaseName(choices.databaseName);
            break;
        case Driver::Odbc:
            db.setDatabaseName(choices.databaseName);
            db.setConnectOptions(QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY"));
            break;
        }
        if (!db.open(choices.userName, choices.password)) {
            *error = db.lastError().text();
            return false;
        }
        if (choices.driver == Driver::Postgres) {
            // The read-only setting follows the start of the transaction, as it applies to the
            // transaction already begun. The error comes from the database when the transaction
            // fails and from the query when the setting does.
            inTransaction_ = db.transaction();
            QSqlQuery readOnly(db);
            if (!inTransaction_ || !readOnly.exec(QStringLiteral("SET TRANSACTION READ ONLY"))) {
                *error = inTransaction_ ? readOnly.lastError().text() : db.lastError().text();
                return false;
            }
        }
        return true;
    }

    QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
    bool inTransaction_ = false;
};

QStringList tablesOf(const QSqlDatabase& db, Driver driver) {
    // Sorted case-insensitively, so "alpha" comes before "Beta"; read() takes the first of this
    // order when no table was chosen.
    QStringList names = db.tables(QSql::TableType(QSql::Tables | QSql::Views));
    if (driver == Driver::Sqlite) // SQLite's own bookkeeping
        names.removeIf([](const QString& name) { return name.startsWith(QLatin1String("sqlite_")); });
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString valueText(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return SourceText::truth(value.toBool());
    case QMetaType::QDate:
        return SourceText::date(value.toDate());
    case QMetaType::QTime:
        return SourceText::time(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // Date-times carrying UTC or an offset are turned into local time before formatting; local
        // ones pass unchanged.
        return SourceText::dateTime(moment.timeSpec() == Qt::LocalTime ? moment : moment.toLocalTime());
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return SourceText::number(value.toDouble());
    case QMetaType::QByteArray:
        // Example: the bytes 0xAB 0x01 become "0xAB01".
        return QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex().toUpper());
    default:
        return value.toString();
    }
}

} // namespace

QStringList DatabaseSource::tables(const DatabaseSourceChoices& choices, QString* error) {
    SourceConnection connection;
    if (!connection.open(choices, error))
        return {};
    return tablesOf(connection.database(), choices.driver);
}

bool DatabaseSource::read(const SourceRowHandler& row, QString* error) {
    // A query of only spaces counts as none, and the chosen table is read instead.
    const bool ownQuery = !choices_.query.trimmed().isEmpty();
    if (ownQuery) {
        // The query is checked before any connection is made, so a refused query never reaches the
        // database.
        const QString refusal = ReadOnlyQuery::refusal(choices_.query);
        if (!refusal.isEmpty()) {
            *error = refusal;
            return false;
        }
    }
    SourceConnection connection;
    if (!connection.open(choices_, error))
        return false;
    QSqlDatabase db = connection.database();
    QString statement = choices_.query;
    if (!ownQuery) {
        // Only a name the database itself lists reaches the statement, and then quoted.
        const QStringList tables = tablesOf(db, choices_.driver);
        // An empty table_ takes the first name of the sorted list; the match by contains() is
        // exact, case included.
        const QString table = table_.isEmpty() && !tables.isEmpty() ? tables.first() : table_;
        if (!tables.contains(table)) {
            *error = tr("The database has no table or view named \"%1\".").arg(table);
            return false;
        }
        statement =
            QStringLiteral("SELECT * FROM ") + db.driver()->escapeIdentifier(table, QSqlDriver::TableName);
    }
    QSqlQuery query(db);
    // Forward-only lets the driver stream rows instead of keeping them all for scrolling back.
    query.setForwardOnly(true);
    if (!query.exec(statement)) {
        *error = query.lastError().text();
        return false;
    }
    const QSqlRecord columns = query.record();
    QStringList names;
    for (int i = 0; i < columns.count(); ++i)
        names << columns.fieldName(i);
    NamedFieldRows rows(skipRows_, row);
    // When titles() returns false, the read ends with no rows and no error.
    if (!rows.titles(names))
        return true;
    while (query.next()) {
        QStringList cells;
        for (int i = 0; i < columns.count(); ++i)
            cells << valueText(query.value(i));
        // A refused row ends the read; stopped() sets what error it gives and whether that counts
        // as failure.
        if (!rows.take(cells))
            return rows.stopped(error);
    }
    // next() also returns false on a driver error, so the end of the loop alone does not mean
    // every row was read.
    if (query.lastError().isValid()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}
