#pragma once

#include "engine/SqlDialect.h"
#include "load/LoadLedger.h"

#include <QSqlDatabase>
#include <QStringList>
#include <map>

// What a load run checks in the database once every client has ended. Each check returns the
// problems it found, one line each; none means the database agrees.
namespace LoadChecks {

// The values the clients' changes are followed by: event titles, course names, users' rights
// and which users exist, per table and row key.
using TrackedValues = std::map<QString, std::map<QString, QString>>;
TrackedValues readTracked(const QSqlDatabase& db, const SqlDialect& dialect);

// Every committed change is in the database, and nothing was lost: the committed changes of a
// row, each from the value its client read to the value it stored, must line up into one
// sequence from the row's value before the run to its value now. A change that overwrote
// another user's change without having read it, or a commit that is not in the database,
// breaks the sequence.
QStringList committedChanges(const TrackedValues& before, const TrackedValues& after,
                             const LoadLedger& ledger);

// Every detail row a client stored is there while its master row is, and gone with it.
QStringList storedDetails(const QSqlDatabase& db, const SqlDialect& dialect, const TrackedValues& after,
                          const LoadLedger& ledger);

// No detail row outlives its master row (a half-done cascade), no user has a screen's right
// twice, and every identity value is given once.
QStringList integrity(const QSqlDatabase& db, const SqlDialect& dialect);

// Whether the edges, each used once, walk from start to end: the committed changes of one
// row put in some order where each starts from the value the one before left.
bool formSequence(const QString& start, const QString& end,
                  const std::vector<std::pair<QString, QString>>& edges);

} // namespace LoadChecks
