#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TestDatabase;

// Takes a test's database away while the program is open and brings it back. PostgreSQL: the
// server stops (fast shutdown: its sessions are ended) and starts again on the same port; it is
// a throwaway cluster of the test's own, never the shared one other tests run on. SQLite: the
// database file's folder is renamed away and back, as when a share or a drive goes away (and
// it works for root, whom no permission stops).
class DatabaseOutage {
public:
    // PostgreSQL runs start their cluster here and point TestDatabase at it.
    DatabaseOutage();
    ~DatabaseOutage();
    DatabaseOutage(const DatabaseOutage&) = delete;
    DatabaseOutage& operator=(const DatabaseOutage&) = delete;

    // Empty when the outage can be staged; otherwise why not.
    const QString& unavailableReason() const { return reason_; }

    void begin(const TestDatabase& database);
    void end(const TestDatabase& database);

private:
    QString cluster(const QString& action);

    std::unique_ptr<QTemporaryDir> clusterDir_;
    QString reason_;
};
