#pragma once

#include "engine/ResultStore.h"
#include "engine/RowStatements.h"

#include <QSqlDatabase>
#include <memory>
#include <vector>

// Every row of a read statement on a connection the window thread uses, read before it returns,
// in the statement's order. Each column of the store is found in the result by name (any letter
// case); one the result lacks stays NULL. The embedded database is read through SQLite's own
// interface, other backends through QtSql. Throws DatabaseError with the database's text.
std::shared_ptr<ResultStore> readStatementRows(const QSqlDatabase& db, const BoundStatement& statement,
                                               const std::vector<ResultStore::Column>& columns);

// How a store holds values of a catalogue column type: whole numbers and yes/no as Integer,
// floating and money as Real, date-times as DateTime, the rest (texts, memos, pictures) as Text.
ResultStore::Kind storeKindOf(ColumnType type);
