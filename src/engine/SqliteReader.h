#pragma once

#include "engine/BatchDelivery.h"
#include "engine/RowStatements.h"

#include <QSqlDatabase>
#include <atomic>

// Reads a statement on the embedded database straight through SQLite's own interface: UTF-8
// texts and plain numbers go into the result store as they are, without a QVariant or a UTF-16
// copy per cell, which costs QtSql as much as the query itself on large results.
namespace SqliteReader {

// NotApplicable when the connection is no SQLite connection of the SQLite library this
// program is linked with. Throws DatabaseError when SQLite refuses.
ReadOutcome read(const QSqlDatabase& db, const BoundStatement& statement, BatchDelivery& delivery,
                 const std::atomic_bool& stop);

} // namespace SqliteReader
