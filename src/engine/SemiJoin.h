#pragma once

#include "engine/SqlDialect.h"

#include <QString>

// Keeps the rows of a query that have a match in a set of rows unique on the matched columns,
// written the way each backend's planner runs it well over large tables: SQLite keeps the
// outer table as its loop and looks each row up (EXISTS), the servers hash-join both sides.
namespace SemiJoin {

struct Parts {
    QString join;      // to append after the FROM clause's joins; may be empty
    QString condition; // to AND into the WHERE clause; may be empty
};

// `rows`: the unique set (a table or a common table expression), `alias`: its name in `on`.
Parts over(const SqlDialect& dialect, const QString& rows, const QString& alias, const QString& on);

} // namespace SemiJoin
