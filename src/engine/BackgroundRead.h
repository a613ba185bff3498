#pragma once

#include "engine/QueryConnection.h"

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

// Runs reading work off the window's thread, on a connection of its own, and hands its result
// back on the owner's thread. One piece of work runs at a time; work started meanwhile waits
// and replaces any that waited before it, so a burst of refreshes reads once more, not once
// each. The connection is made for each piece and closed after it.
class BackgroundRead : public QObject {
    Q_OBJECT
public:
    // Runs in the worker with its connection; gives back what to do with the result, which
    // runs on the owner's thread. Throws DatabaseError when the database refuses or fails.
    using Work = std::function<std::function<void()>(const QSqlDatabase& db)>;

    explicit BackgroundRead(ConnectionFactory connect, QObject* parent = nullptr);
    ~BackgroundRead() override; // waits for the worker; nothing more is delivered

    void start(Work work);
    // Whether work runs or waits.
    bool isBusy() const;
    // Until nothing runs or waits and every result was handed over (for tests and closing).
    void wait();

signals:
    // The work could not be done; nothing was handed over.
    void failed(const QString& error);

private:
    void launch(Work work);
    void workerFinished();

    ConnectionFactory connect_;
    std::unique_ptr<QThread> worker_;
    std::optional<Work> waiting_;
    // Filled by the worker before it ends, read after.
    std::function<void()> deliver_;
    QString error_;
};
