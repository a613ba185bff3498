#pragma once

#include "engine/BatchDelivery.h"
#include "engine/RowStatements.h"

#include <QSqlDatabase>
#include <atomic>

// Reads a statement through QtSql on any backend, forward only, the values bound: the reading
// for backends without a reader of their own client library. The store's columns are found in
// the result by name (any letter case). Throws DatabaseError when the database refuses.
namespace QtSqlReader {
ReadOutcome read(const QSqlDatabase& db, const BoundStatement& statement, BatchDelivery& delivery,
                 const std::atomic_bool& stop);
}
