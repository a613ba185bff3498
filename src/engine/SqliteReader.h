#pragma once

#include "engine/ResultStore.h"
#include "engine/RowStatements.h"

#include <QSqlDatabase>
#include <atomic>
#include <functional>
#include <memory>

// Reads a statement on the embedded database straight through SQLite's own interface: UTF-8
// texts and plain numbers go into the result store as they are, without a QVariant or a UTF-16
// copy per cell, which costs QtSql as much as the query itself on large results.
namespace SqliteReader {

using Deliver = std::function<void(std::shared_ptr<ResultStore> batch)>;
enum class Outcome { NotApplicable, Complete, Stopped };

// NotApplicable when the connection is no SQLite connection of the SQLite library this
// program is linked with; nothing was read then. Throws DatabaseError when SQLite refuses.
Outcome read(const QSqlDatabase& db, const BoundStatement& statement,
             const std::vector<ResultStore::Column>& columns, int firstBatchRows, int batchRows,
             const std::atomic_bool& stop, const Deliver& deliver);

} // namespace SqliteReader
