#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <source_location>

// Drives the next modal dialog of type T: `act` runs on it as soon as it is shown, so a test
// can answer a dialog that blocks in its own event loop.
//
// The returned handler bounds the wait to the test: keep it in a local for as long as the
// dialog may come. Its polling stops at the deadline or when the handler goes out of scope,
// whichever is first, so it never fires into a later test; and a handler whose dialog never
// came fails the test that made it.
class ModalHandler {
public:
    ModalHandler(std::function<bool()> tryAct, int deadlineMs, const char* file, int line)
        : poll_(std::make_unique<QTimer>()), file_(file), line_(line) {
        auto* done = &done_;
        poll_->setInterval(10);
        QObject::connect(poll_.get(), &QTimer::timeout, [this, tryAct, done] {
            if (*done)
                return;
            if (tryAct()) {
                *done = true;
                poll_->stop();
            }
        });
        deadline_.start(deadlineMs);
        deadline_.setSingleShot(true);
        QObject::connect(&deadline_, &QTimer::timeout, [this] { poll_->stop(); });
        poll_->start();
    }
    ModalHandler(const ModalHandler&) = delete;
    ModalHandler& operator=(const ModalHandler&) = delete;
    ~ModalHandler() {
        poll_->stop();
        if (!done_ && !QTest::currentTestFailed())
            QTest::qFail("the expected modal dialog never appeared", file_, line_);
    }

    bool used() const { return done_; }

private:
    std::unique_ptr<QTimer> poll_;
    QTimer deadline_;
    bool done_ = false;
    const char* file_;
    int line_;
};

// auto modal = whenModal<QMessageBox>([](QMessageBox* box) { ... });
template <typename T>
[[nodiscard]] std::unique_ptr<ModalHandler>
whenModal(std::function<void(T*)> act, int deadlineMs = 15000,
          std::source_location where = std::source_location::current()) {
    return std::make_unique<ModalHandler>(
        [act] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog)
                return false;
            act(dialog);
            return true;
        },
        deadlineMs, where.file_name(), int(where.line()));
}
