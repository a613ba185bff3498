/*
 * Keeps WritePosition objects by connection name and, after each commit on a registered
 * connection, reads the server's log end into that object. Positions only rise, so concurrent
 * updates never move one back.
 */
#include "engine/WritePosition.h"

#include "engine/Sql.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex& lock() {
    static QMutex mutex;
    return mutex;
}
QHash<QString, std::shared_ptr<WritePosition>>& attached() {
    static QHash<QString, std::shared_ptr<WritePosition>> positions; // by connection name
    return positions;
}

void raiseTo(std::atomic<quint64>& value, quint64 to) {
    quint64 now = value.load();
    // On failure compare_exchange_weak reloads now; the loop ends once this or another thread has
    // stored a value at least as high.
    while (now < to && !value.compare_exchange_weak(now, to)) {
    }
}
} // namespace

WritePosition::WritePosition(QString endStatement) : endStatement_(std::move(endStatement)) {}

void WritePosition::attach(const QString& connectionName, std::shared_ptr<WritePosition> position) {
    QMutexLocker locked(&lock());
    attached().insert(connectionName, std::move(position));
}

void WritePosition::detach(const QString& connectionName) {
    QMutexLocker locked(&lock());
    attached().remove(connectionName);
}

void WritePosition::committed(const QSqlDatabase& db) {
    std::shared_ptr<WritePosition> position;
    {
        QMutexLocker locked(&lock());
        if (attached().isEmpty())
            return;
        // The lock is released before record runs its query, so a slow server does not block
        // attach, detach or other commits; the shared_ptr keeps the position alive if it is
        // detached meanwhile.
        position = attached().value(db.connectionName());
    }
    // Inside a transaction nothing is visible to others yet; its commit records.
    if (position && !WriteTransaction::isOpenOn(db))
        position->record(db);
}

void WritePosition::record(const QSqlDatabase& db) {
    if (endStatement_.isEmpty()) {
        unknown_ = true;
        return;
    }
    try {
        const QVariant end = Sql::scalar(db, endStatement_);
        raiseTo(written_, end.toULongLong());
        unknown_ = false;
    } catch (const DatabaseError&) {
        unknown_ = true; // the reads go where the write went until a later write is placed
    }
}

void WritePosition::sawReplayed(quint64 replayed) {
    raiseTo(seen_, replayed);
}
