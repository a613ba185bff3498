#pragma once

#include "engine/SqlDialect.h"
#include "load/LoadLedger.h"
#include "load/LoadPlan.h"

#include <QStringList>
#include <QTextStream>

// What a load run did and found.
struct LoadResult {
    LoadPlan plan;
    Backend backend = Backend::Sqlite;
    LoadLedger ledger;  // every client's, merged
    double seconds = 0; // from the first client's start to the last one's end
    QStringList problems;

    bool passed() const { return problems.isEmpty(); }
    double operationsPerSecond() const { return seconds > 0 ? ledger.operations() / seconds : 0; }
};

// A load run: writes the starting rows, lets the plan's clients work on one database at once
// (each a thread with its own connection and data layer), then checks the database against
// what they committed.
namespace LoadRun {

// Throws DatabaseError, ConnectionError or std::runtime_error when the database cannot be
// prepared; what goes wrong while the clients work is in the result's problems.
LoadResult run(const LoadPlan& plan);

// Operations per second, each outcome's count, p50 and p99 per kind, and the problems.
void print(const LoadResult& result, QTextStream& out);

// The p-th percentile (0-100) of the values, nearest rank; 0 for none.
double percentile(std::vector<double> values, double p);

} // namespace LoadRun
