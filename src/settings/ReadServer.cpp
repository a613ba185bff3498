/*
 * Keeps one record per primary database in a static hash, reached only under a mutex, and uses it
 * to decide where reads go. A reading connection first asks worthTrying(), reports the outcome
 * with unreachable() or reached(), and then holdsWrites() checks that the replica has replayed up
 * to the recorded write position before reads use it. A failed read server is skipped until
 * RetryAfterMs has passed, and its failure is logged only once until it is reached again.
 */
#include "settings/ReadServer.h"

#include "engine/Sql.h"
#include "engine/WritePosition.h"
#include "settings/ProgramLog.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

namespace {

// While down is set and retry has not expired, the read server is skipped; a new entry starts not
// down, so it is worth trying.
struct Known {
    std::shared_ptr<WritePosition> position;
    bool down = false;
    QDeadlineTimer retry;
};

QMutex& lock() {
    static QMutex mutex; // reading connections open in worker threads
    return mutex;
}

QString keyOf(const DataSourceSettings& primary) {
    // The server name is lower-cased so that DB1 and db1 share one entry; the database name is
    // kept as written.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(int(primary.backend))
        .arg(primary.server.toLower())
        .arg(primary.port)
        .arg(primary.database);
}

// Callers must hold lock(); the hash itself has no locking.
Known& known(const DataSourceSettings& primary) {
    static QHash<QString, Known> servers;
    Known& entry = servers[keyOf(primary)];
    if (!entry.position) {
        // The insert position, not the flushed one: with asynchronous commit the commit record
        // may not be flushed yet when we ask, and the replica must get that far.
        entry.position = std::make_shared<WritePosition>(
            primary.backend == Backend::PostgreSql
                ? QStringLiteral("SELECT CAST(pg_wal_lsn_diff(pg_current_wal_insert_lsn(), '0/0') AS bigint)")
                : QString());
    }
    return entry;
}

QString placeOf(const QString& server, int port) {
    return QStringLiteral("%1:%2").arg(server).arg(port);
}

} // namespace

std::shared_ptr<WritePosition> ReadServer::positionFor(const DataSourceSettings& primary) {
    QMutexLocker locked(&lock());
    return known(primary).position;
}

bool ReadServer::worthTrying(const DataSourceSettings& primary) {
    QMutexLocker locked(&lock());
    const Known& entry = known(primary);
    return !entry.down || entry.retry.hasExpired();
}

void ReadServer::unreachable(const DataSourceSettings& primary, const QString& reason) {
    bool first = false;
    {
        QMutexLocker locked(&lock());
        Known& entry = known(primary);
        first = !entry.down;
        entry.down = true;
        // Every failure restarts the 30 s wait, including a retry after an expired wait, which
        // logs nothing because down was already set.
        entry.retry.setRemainingTime(RetryAfterMs);
    }
    if (first)
        ProgramLog::note(
            QStringLiteral("The read server %1 (database %2) cannot be reached; searches, lookups "
                           "and reports read on the database server %3 instead. %4")
                .arg(placeOf(primary.readServer, primary.readPort), primary.database,
                     placeOf(primary.server, primary.port), reason.simplified()));
}

void ReadServer::reached(const DataSourceSettings& primary) {
    bool wasDown = false;
    {
        QMutexLocker locked(&lock());
        Known& entry = known(primary);
        wasDown = entry.down;
        entry.down = false;
    }
    if (wasDown)
        ProgramLog::note(QStringLiteral("The read server %1 (database %2) is reached again.")
                             .arg(placeOf(primary.readServer, primary.readPort), primary.database));
}

bool ReadServer::holdsWrites(const QSqlDatabase& replica, const DataSourceSettings& primary) {
    const std::shared_ptr<WritePosition> position = positionFor(primary);
    if (!position->pending())
        return true; // nothing written since it was last seen to hold it all: no question asked
    // Without a known position, or on a backend other than PostgreSQL, which gets no position
    // query, the replica cannot be shown to be current, so reads go to the primary.
    if (position->unknown() || primary.backend != Backend::PostgreSql)
        return false;
    const quint64 wanted = position->written();
    const QDeadlineTimer deadline(CatchUpWaitMs);
    // Polls every 25 ms for up to 250 ms, so about ten queries before giving up on the replica.
    for (;;) {
        const QVariant replayed = Sql::scalar(
            replica,
            QStringLiteral("SELECT CAST(pg_wal_lsn_diff(pg_last_wal_replay_lsn(), '0/0') AS bigint)"));
        if (replayed.isNull()) { // not in recovery: a server of its own, current by itself
            position->sawReplayed(wanted);
            return true;
        }
        if (replayed.toULongLong() >= wanted) {
            position->sawReplayed(replayed.toULongLong());
            return true;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(CatchUpPollMs);
    }
}
