#pragma once

#include "engine/QueryConnection.h"
#include "engine/ResultStore.h"
#include "engine/RowStatements.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

// Runs one read statement on a connection of its own in a worker thread and hands its rows over
// in batches as they come, so the first rows show at once and the window never waits. Stop
// ends the reading and keeps what arrived. The signals arrive on the streamer's own thread.
class QueryStreamer : public QObject {
    Q_OBJECT
public:
    explicit QueryStreamer(ConnectionFactory connect, QObject* parent = nullptr);
    ~QueryStreamer() override; // stops and waits for the worker

    // Starts reading; a reading still going on is stopped first. The first batch is small, so
    // it comes quickly; later batches hold up to `batchRows` rows.
    // The store's columns are found in the result by name.
    void start(const BoundStatement& statement, std::vector<ResultStore::Column> columns,
               int batchRows = 5000);
    void stop();
    bool isRunning() const;
    // Reads through the database's own client library where there is a reader for it (SQLite,
    // PostgreSQL; the default) or through QtSql like every other backend.
    void setNativeReading(bool native) { native_ = native; }
    // Waits until the worker has ended (for tests and for closing).
    void wait();

signals:
    void rowsArrived(std::shared_ptr<ResultStore> batch);
    // complete: every row was read. error: the database's text when it refused or failed.
    void finished(bool complete, const QString& error);

private:
    void run(BoundStatement statement, std::vector<ResultStore::Column> columns, int batchRows, bool native,
             std::shared_ptr<std::atomic_bool> stopFlag);

    ConnectionFactory connect_;
    std::unique_ptr<QThread> worker_;
    std::shared_ptr<std::atomic_bool> stop_;
    bool native_ = true;
    int runs_ = 0;
};
