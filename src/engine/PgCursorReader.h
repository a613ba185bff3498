#pragma once

#include "engine/BatchDelivery.h"
#include "engine/RowStatements.h"

#include <QSqlDatabase>
#include <atomic>

// Reads a statement on PostgreSQL straight through libpq: the values stay bound parameters, the
// texts go into the result store as the server sends them, and a stop ends the work on the
// server too. A statement is read through a cursor of its own, in batches, planned for its first
// rows so that they come early; a SELECT DISTINCT, whose rows all pass a sort or a hash before
// the first one leaves anyway, is read row by row with the plan made for the whole result.
namespace PgCursorReader {

// NotApplicable when the connection is no PostgreSQL connection through the libpq this program
// is linked with. Throws DatabaseError with the server's text when it refuses.
ReadOutcome read(const QSqlDatabase& db, const BoundStatement& statement, BatchDelivery& delivery,
                 const std::atomic_bool& stop);

// The statement with its "?" placeholders numbered as PostgreSQL wants them ("$1", "$2", ...);
// question marks inside quoted texts, quoted names and comments stay as they are.
QString numberedPlaceholders(const QString& statement);

} // namespace PgCursorReader
