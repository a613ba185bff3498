#include "engine/ConnectionLoss.h"

#include "engine/DriverHandles.h"
#include "engine/Sql.h"

#include <QHash>
#include <QMutex>
#include <QSqlDriver>

namespace {

// An open SQLite connection keeps its file open: when the folder is renamed or unmounted or
// the file replaced, it goes on reading and writing the old file, unseen by everyone else. With
// a rollback journal SQLite refuses to write then; in WAL mode it does not check, so we ask it
// whether the file is still at its path. One stat() per statement.
QString movedFile(const QSqlDatabase& db) {
    sqlite3* handle = DriverHandles::sqlite(db);
    int moved = 0;
    // Our file is attached as schema dbo (TrainingDatabase).
    if (!handle || sqlite3_file_control(handle, "dbo", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved)
        return {};
    const char* path = sqlite3_db_filename(handle, "dbo");
    return QString::fromUtf8(path && *path ? path : "dbo");
}

struct Watched {
    ConnectionLoss::Reopen reopen;
    bool lost = false;
    bool reopening = false; // its set-up statements run as they are
    QString detail;         // the database's words when it was lost
};

// Connections are keyed by their driver, which stays the same through close() and open() and
// which a prepared query knows too. Reading connections are watched from their worker threads.
QMutex& watchedMutex() {
    static QMutex mutex;
    return mutex;
}
QHash<const QSqlDriver*, Watched>& watched() {
    static QHash<const QSqlDriver*, Watched> connections;
    return connections;
}

// False for a connection that is not watched, or is being opened again: its failures are the
// opening's own.
bool markLost(const QSqlDriver* driver, bool lost, const QString& detail = {}) {
    QMutexLocker lock(&watchedMutex());
    const auto it = watched().find(driver);
    if (it == watched().end() || it->reopening)
        return false;
    it->lost = lost;
    if (lost)
        it->detail = detail;
    return true;
}

void markReopening(const QSqlDriver* driver, bool reopening) {
    QMutexLocker lock(&watchedMutex());
    const auto it = watched().find(driver);
    if (it != watched().end())
        it->reopening = reopening;
}

QMutex& textMutex() {
    static QMutex mutex;
    return mutex;
}
QString& userText() {
    static QString text = ConnectionLoss::englishText();
    return text;
}

} // namespace

namespace ConnectionLoss {

bool isLoss(const QSqlDriver* driver, const QSqlError& error) {
    // The embedded database's driver files a failing step (a refused constraint too) as a
    // connection error: there only the result code tells.
    const bool sqlite = driver && driver->dbmsType() == QSqlDriver::SQLite;
    if (error.type() == QSqlError::ConnectionError && !sqlite)
        return true;
    if (!driver)
        return false;
    const QString code = error.nativeErrorCode();
    if (sqlite) {
        bool numeric = false;
        const int extended = code.toInt(&numeric);
        const int primary = extended & 0xff;
        return numeric &&
               (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || extended == SQLITE_READONLY_DBMOVED);
    }
    // The servers' SQLSTATE: class 08 is a connection exception; 57P01 to 57P03 a server that
    // shuts down, crashed or does not take connections yet.
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") ||
        code == QLatin1String("57P02") || code == QLatin1String("57P03"))
        return true;
    // libpq's own failures ("server closed the connection unexpectedly", "no connection to the
    // server") have no SQLSTATE and are worded in the user's language: the connection tells.
    if (PGconn* handle = DriverHandles::postgres(driver))
        return PQstatus(handle) == CONNECTION_BAD;
    return false;
}

void fail(const QSqlDriver* driver, const QSqlError& error) {
    // A connection still being opened (or opened again) was not lost: it did not open.
    if (isLoss(driver, error) && markLost(driver, true, DatabaseError::describe(error)))
        throw lost(DatabaseError::describe(error));
    throw DatabaseError(error);
}

DatabaseError lost(const QString& detail) {
    QString message = text();
    if (!detail.trimmed().isEmpty())
        message += QStringLiteral("\n\n") + detail.trimmed();
    return DatabaseError(message, DatabaseError::Cause::ConnectionLost);
}

QString englishText() {
    return QStringLiteral("The connection to the database was lost. Your changes are still on screen; "
                          "store them again when the database is reachable.");
}

QString text() {
    QMutexLocker lock(&textMutex());
    return userText();
}

void setText(const QString& text) {
    QMutexLocker lock(&textMutex());
    userText() = text.isEmpty() ? englishText() : text;
}

void watch(const QSqlDatabase& db, Reopen reopen) {
    Watched connection;
    connection.reopen = std::move(reopen);
    QMutexLocker lock(&watchedMutex());
    watched().insert(db.driver(), connection);
}

void forget(const QSqlDatabase& db) {
    QMutexLocker lock(&watchedMutex());
    watched().remove(db.driver());
}

bool reopenAfter(const QSqlDatabase& db, const QSqlError& error) {
    const QSqlDriver* driver = db.driver();
    {
        QMutexLocker lock(&watchedMutex());
        const auto it = watched().constFind(driver);
        if (it == watched().cend() || it->reopening)
            return false;
    }
    if (!isLoss(driver, error) || WriteTransaction::isOpenOn(db))
        return false;
    markLost(driver, true, DatabaseError::describe(error));
    ensureOpen(db);
    return true;
}

void ensureOpen(const QSqlDatabase& db) {
    const QSqlDriver* driver = db.driver();
    Watched connection;
    {
        QMutexLocker lock(&watchedMutex());
        const auto it = watched().constFind(driver);
        if (it == watched().cend() || it->reopening)
            return;
        connection = *it;
    }
    if (!connection.lost) {
        const QString moved = movedFile(db);
        if (moved.isEmpty())
            return;
        connection.detail =
            QStringLiteral("The database file %1 is no longer where it was opened.").arg(moved);
        markLost(driver, true, connection.detail);
    }
    // The transaction went with the connection. Until it has been rolled back its statements
    // fail, rather than run one by one on a new connection.
    if (WriteTransaction::isOpenOn(db))
        throw lost(connection.detail);
    markReopening(driver, true);
    try {
        connection.reopen();
    } catch (const std::exception& e) {
        markReopening(driver, false);
        const QString detail = QString::fromUtf8(e.what());
        markLost(driver, true, detail);
        throw lost(detail);
    }
    markReopening(driver, false);
    markLost(driver, false);
}

} // namespace ConnectionLoss
