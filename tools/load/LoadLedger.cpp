/*
 * Tallies how one client's operations ended, per kind and outcome, keeps every latency and the
 * first KeptFailures failure reasons, and folds other ledgers into this one. failed goes through
 * ended with Outcome::Other, so each failure is counted once like any other outcome. count and
 * operations sum the tallies over kinds and outcomes, and merge appends steps, details and
 * latencies and adds the tallies.
 */
#include "load/LoadLedger.h"

namespace {
constexpr int KeptFailures = 20;
}

void LoadLedger::ended(OperationKind kind, Outcome outcome, double ms) {
    ++counts_[int(kind)][int(outcome)];
    latencies_[int(kind)].push_back(ms);
}

void LoadLedger::failed(OperationKind kind, const QString& reason, double ms) {
    ended(kind, Outcome::Other, ms);
    if (failures_.size() < KeptFailures)
        failures_ << QStringLiteral("%1: %2").arg(QString::fromLatin1(operationName(kind)), reason);
}

int LoadLedger::count(Outcome outcome) const {
    int total = 0;
    for (const auto& perKind : counts_)
        total += perKind[int(outcome)];
    return total;
}

int LoadLedger::operations() const {
    int total = 0;
    for (int outcome = 0; outcome < OutcomeCount; ++outcome)
        total += count(Outcome(outcome));
    return total;
}

void LoadLedger::merge(const LoadLedger& other) {
    steps_.insert(steps_.end(), other.steps_.begin(), other.steps_.end());
    details_.insert(details_.end(), other.details_.begin(), other.details_.end());
    for (int kind = 0; kind < OperationKindCount; ++kind) {
        for (int outcome = 0; outcome < OutcomeCount; ++outcome)
            counts_[kind][outcome] += other.counts_[kind][outcome];
        latencies_[kind].insert(latencies_[kind].end(), other.latencies_[kind].begin(),
                                other.latencies_[kind].end());
    }
    // The same cap holds when merging: once this ledger holds 20 reasons, the other ledger's
    // reasons are dropped.
    for (const QString& failure : other.failures_)
        if (failures_.size() < KeptFailures)
            failures_ << failure;
}
