#pragma once

#include "load/LoadPlan.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <vector>

// What one client did: every change it committed, how each operation ended and how long it
// took. Kept by the client alone while it runs; the run merges the ledgers afterwards.
class LoadLedger {
public:
    // Stands for "no such row" before an insert and after a delete.
    static QString absent() { return QStringLiteral("<absent>"); }
    static QString present() { return QStringLiteral("<present>"); }

    // A committed change of one tracked value: the row `key` of `table` went from `before`
    // (what the client read) to `after`.
    struct Step {
        QString table;
        QString key;
        QString before;
        QString after;
    };
    // A detail row the client stored, found again by the unique value in tokenColumn; it lives
    // as long as its master row does.
    struct StoredDetail {
        QString table;
        QString tokenColumn;
        QVariant token;
        QString masterTable;
        QString linkColumn;
        QString masterKey;
    };

    void committed(Step step) { steps_.push_back(std::move(step)); }
    void stored(StoredDetail detail) { details_.push_back(std::move(detail)); }
    void ended(OperationKind kind, Outcome outcome, double ms);
    // An outcome of kind Other, with the reason (the first few reasons are kept).
    void failed(OperationKind kind, const QString& reason, double ms);

    // The client could not go on (its connection or data layer could not be made).
    void brokeOff(const QString& reason) { failures_ << reason; }

    const std::vector<Step>& steps() const { return steps_; }
    const std::vector<StoredDetail>& details() const { return details_; }
    int count(OperationKind kind, Outcome outcome) const { return counts_[int(kind)][int(outcome)]; }
    int count(Outcome outcome) const;
    int operations() const;
    const std::vector<double>& latencies(OperationKind kind) const { return latencies_[int(kind)]; }
    const QStringList& failures() const { return failures_; }

    void merge(const LoadLedger& other);

private:
    std::vector<Step> steps_;
    std::vector<StoredDetail> details_;
    std::array<std::array<int, OutcomeCount>, OperationKindCount> counts_{};
    std::array<std::vector<double>, OperationKindCount> latencies_;
    QStringList failures_;
};
