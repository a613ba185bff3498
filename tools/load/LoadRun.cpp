/*
 * Prepares the database through a control connection, writes the seed rows, reads the tracked
 * values, runs every client in its own thread on the shared keys, then merges their ledgers and
 * checks the database. The second readTracked runs only after every client thread has ended,
 * because the checks compare the values before and after against the merged ledger's steps and
 * details. percentile and print turn the result into a report: totals, per-kind latencies and
 * outcome counts, then the verdict of the checks.
 */
#include "load/LoadRun.h"

#include "i18n/BuiltInMessages.h"
#include "load/LoadChecks.h"
#include "load/LoadClient.h"
#include "load/LoadSeed.h"
#include "settings/TrainingDatabase.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <memory>

namespace LoadRun {

namespace {

// The clients, each in a thread of its own, from the first start to the last end.
LoadLedger runClients(const LoadPlan& plan, LoadKeys& keys, double& seconds) {
    // Every client gets a reference to this clock before it is started, and it starts only after
    // all clients and threads exist, so building them is not counted in seconds.
    QElapsedTimer clock;
    std::vector<std::unique_ptr<LoadClient>> clients;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < plan.clients; ++i) {
        clients.push_back(std::make_unique<LoadClient>(i, plan, keys, clock));
        // The thread captures a raw pointer; clients keeps ownership and outlives every thread,
        // because all threads are waited for below.
        threads.emplace_back(QThread::create([client = clients.back().get()] { client->run(); }));
    }
    clock.start();
    for (const auto& thread : threads)
        thread->start();
    // All threads end before any ledger is read, so merge never copies a ledger that its client is
    // still writing.
    for (const auto& thread : threads)
        thread->wait();
    seconds = clock.nsecsElapsed() / 1e9;
    LoadLedger merged;
    for (const auto& client : clients)
        merged.merge(client->ledger());
    return merged;
}

} // namespace

LoadResult run(const LoadPlan& plan) {
    LoadResult result;
    result.plan = plan;
    TrainingDatabase control(QStringLiteral("load-control"), plan.settingsPath);
    control.openOrCreate();
    result.backend = control.dialect().backend();
    const MsgLangRes messages = BuiltInMessages::mainWindow();
    const std::unique_ptr<LoadKeys> keys = LoadSeed::write(control.database(), control.dialect(), messages);
    const LoadChecks::TrackedValues before = LoadChecks::readTracked(control.database(), control.dialect());

    result.ledger = runClients(plan, *keys, result.seconds);

    result.problems << result.ledger.failures();
    // failures holds at most 20 reasons, so a larger number of Other outcomes gets one summary
    // line; for example, 25 Others with 20 kept reasons adds "25 operations ended with an
    // unexpected error".
    if (const int others = result.ledger.count(Outcome::Other); others > result.ledger.failures().size())
        result.problems << QStringLiteral("%1 operations ended with an unexpected error").arg(others);
    const LoadChecks::TrackedValues after = LoadChecks::readTracked(control.database(), control.dialect());
    result.problems << LoadChecks::committedChanges(before, after, result.ledger);
    result.problems << LoadChecks::storedDetails(control.database(), control.dialect(), after, result.ledger);
    result.problems << LoadChecks::integrity(control.database(), control.dialect());
    return result;
}

// Sorts its own copy of the values. Nearest rank: for 10 values, p 50 gives rank 5, the fifth
// smallest, and p 99 gives ceil(9.9) = 10, the largest. p 0 gives rank 0, which the clamp raises
// to 1, the smallest.
double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(p / 100.0 * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void print(const LoadResult& result, QTextStream& out) {
    const LoadLedger& ledger = result.ledger;
    out << QStringLiteral(
               "%1 clients x %2 operations on %3 (seed %4): %5 operations in %6 s, %7 operations/s")
               .arg(result.plan.clients)
               .arg(result.plan.operations)
               .arg(backendName(result.backend))
               .arg(result.plan.seed)
               .arg(ledger.operations())
               .arg(result.seconds, 0, 'f', 2)
               .arg(result.operationsPerSecond(), 0, 'f', 0)
        << Qt::endl;
    QStringList totals;
    for (int o = 0; o < OutcomeCount; ++o)
        totals << QStringLiteral("%1 %2")
                      .arg(QString::fromLatin1(outcomeName(Outcome(o))))
                      .arg(ledger.count(Outcome(o)));
    out << "outcomes: " << totals.join(QStringLiteral(", ")) << Qt::endl;
    out << QStringLiteral("%1 %2 %3 %4")
               .arg(QStringLiteral("operation"), -15)
               .arg(QStringLiteral("count"), 7)
               .arg(QStringLiteral("p50 ms"), 8)
               .arg(QStringLiteral("p99 ms"), 8);
    // Each outcome header is padded to 19 characters, the same width as each kind's counts below,
    // so the columns line up.
    for (int o = 0; o < OutcomeCount; ++o)
        out << QStringLiteral(" %1").arg(QString::fromLatin1(outcomeName(Outcome(o))), 19);
    out << Qt::endl;
    for (const OperationWeight& w : operationWeights) {
        const std::vector<double>& times = ledger.latencies(w.kind);
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(QString::fromLatin1(w.name), -15)
                   .arg(times.size(), 7)
                   .arg(percentile(times, 50), 8, 'f', 2)
                   .arg(percentile(times, 99), 8, 'f', 2);
        for (int o = 0; o < OutcomeCount; ++o)
            out << QStringLiteral(" %1").arg(ledger.count(w.kind, Outcome(o)), 19);
        out << Qt::endl;
    }
    if (result.passed()) {
        out << "checks: every committed change is in the database, every refusal kept its typed values, "
               "no half-done deletes, identities unique"
            << Qt::endl;
        return;
    }
    // With 55 problems, 40 lines are printed, followed by "... and 15 more".
    constexpr int Shown = 40;
    out << "checks FAILED:" << Qt::endl;
    for (const QString& problem : result.problems.mid(0, Shown))
        out << "  " << problem << Qt::endl;
    if (result.problems.size() > Shown)
        out << "  ... and " << result.problems.size() - Shown << " more" << Qt::endl;
}

} // namespace LoadRun
