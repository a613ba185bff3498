#pragma once

#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <memory>

// How far the server's write-ahead log reached when this program last committed a write there,
// and how far a reading server was last seen to have replayed it. Reads on a replica compare
// the two, so a row this user stored is never shown older than stored. Shared by the connection
// that writes and the connections that read; the engine only reports its commits here.
class WritePosition {
public:
    // `endStatement` returns the end of the server's log as one integer; empty when the server
    // cannot say (then every write leaves the position unknown).
    explicit WritePosition(QString endStatement);

    // Called after an outermost commit (or a write outside any transaction) on `db`: records
    // the position when the connection has one attached. Never throws: the write is done.
    static void committed(const QSqlDatabase& db);
    static void attach(const QString& connectionName, std::shared_ptr<WritePosition> position);
    static void detach(const QString& connectionName);

    // Written since a reading server was last seen to hold it all.
    bool pending() const { return unknown_.load() || written_.load() > seen_.load(); }
    // Unknown: the last write's position could not be read; only the writing server is current.
    bool unknown() const { return unknown_.load(); }
    quint64 written() const { return written_.load(); }
    // A reading server has replayed up to `replayed`.
    void sawReplayed(quint64 replayed);

private:
    void record(const QSqlDatabase& db);

    const QString endStatement_;
    std::atomic<quint64> written_{0};
    std::atomic<quint64> seen_{0};
    std::atomic<bool> unknown_{false};
};
