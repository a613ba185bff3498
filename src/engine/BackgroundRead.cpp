/*
 * Runs one piece of reading work at a time, in a QThread made for that piece, and keeps at most
 * one waiting piece. launch starts the worker, which fills deliver_ or error_. workerFinished,
 * queued from QThread::finished, joins the thread. It then either launches the waiting piece,
 * dropping this result, or hands the result over.
 */
#include "engine/BackgroundRead.h"

#include "engine/DatabaseError.h"

#include <QCoreApplication>

BackgroundRead::BackgroundRead(ConnectionFactory connect, QObject* parent)
    : QObject(parent), connect_(std::move(connect)) {}

BackgroundRead::~BackgroundRead() {
    // The waiting work is cleared first so nothing new is launched. Disconnecting stops the
    // finished signal reaching this object, and the wait joins the thread before the members go.
    waiting_.reset();
    if (worker_) {
        disconnect(worker_.get(), nullptr, this, nullptr);
        worker_->wait();
    }
}

bool BackgroundRead::isBusy() const {
    return worker_ || waiting_;
}

void BackgroundRead::start(Work work) {
    if (worker_)
        waiting_ = std::move(work);
    else
        launch(std::move(work));
}

void BackgroundRead::launch(Work work) {
    deliver_ = {};
    error_.clear();
    worker_.reset(QThread::create([this, work = std::move(work)] {
        try {
            // The thread id makes each worker's connection name distinct.
            const QString name =
                QStringLiteral("skillory-background-%1").arg(quintptr(QThread::currentThreadId()));
            const std::unique_ptr<QueryConnection> connection = connect_(name);
            deliver_ = work(connection->database());
        } catch (const DatabaseError& e) {
            error_ = e.text();
        } catch (const std::exception& e) {
            error_ = QString::fromUtf8(e.what());
        }
    }));
    // Queued to this object's thread: the worker has ended when it arrives.
    connect(worker_.get(), &QThread::finished, this, &BackgroundRead::workerFinished, Qt::QueuedConnection);
    worker_->start();
}

void BackgroundRead::workerFinished() {
    worker_->wait();
    worker_.reset();
    const std::function<void()> deliver = std::move(deliver_);
    const QString error = error_;
    if (waiting_) {
        Work next = std::move(*waiting_);
        waiting_.reset();
        launch(std::move(next));
        return; // newer work is under way: this result is already old
    }
    if (!error.isEmpty())
        emit failed(error);
    else if (deliver)
        deliver();
}

void BackgroundRead::wait() {
    while (worker_) {
        worker_->wait();
        // Runs the queued workerFinished call at once. That call may launch waiting work, so the
        // loop repeats until no worker remains.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}
