// Linked into every widget test: a modal dialog that blocks a test, shown with exec() and
// answered by no whenModal handler, fails the test it came up in and is closed, so the run goes
// on at once instead of waiting for the test's time limit.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

constexpr int pollMs = 500;
// whenModal handlers answer within milliseconds; a dialog left this long has nobody to answer it.
constexpr int patienceMs = 5000;

QString describe(QWidget* dialog) {
    QString text = QString::fromLatin1(dialog->metaObject()->className());
    if (!dialog->windowTitle().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(dialog->windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(dialog))
        text += QStringLiteral(": ") + box->text();
    return text;
}

void watchForStrayDialogs() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    auto* poll = new QTimer(QCoreApplication::instance());
    auto* since = new QElapsedTimer;
    auto* seen = new QPointer<QWidget>;
    QObject::connect(poll, &QTimer::timeout, [since, seen] {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog waiting in exec() runs an event loop of its own; one merely shown does not block.
        if (!modal || QThread::currentThread()->loopLevel() == 0) {
            *seen = nullptr;
            return;
        }
        if (*seen != modal) {
            *seen = modal;
            since->start();
            return;
        }
        if (since->elapsed() < patienceMs)
            return;
        QTest::qFail(
            qPrintable(QStringLiteral("a dialog nobody expected blocked the test: ") + describe(modal)),
            __FILE__, __LINE__);
        *seen = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    poll->start(pollMs);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForStrayDialogs)
