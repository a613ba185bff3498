#pragma once

#include "engine/BatchDelivery.h"
#include "engine/RowStatements.h"

#include <QSqlDatabase>
#include <atomic>

// Reads a statement on PostgreSQL through a cursor of its own, in batches, straight through
// libpq: the values stay bound parameters, the texts go into the result store as the server
// sends them, and a stop ends the work on the server too. Inside its transaction the planner is
// told that the first rows matter, so a plan that can hand them over early is preferred.
namespace PgCursorReader {

// NotApplicable when the connection is no PostgreSQL connection through the libpq this program
// is linked with. Throws DatabaseError with the server's text when it refuses.
ReadOutcome read(const QSqlDatabase& db, const BoundStatement& statement, BatchDelivery& delivery,
                 const std::atomic_bool& stop);

// The statement with its "?" placeholders numbered as PostgreSQL wants them ("$1", "$2", ...);
// question marks inside quoted texts, quoted names and comments stay as they are.
QString numberedPlaceholders(const QString& statement);

} // namespace PgCursorReader
