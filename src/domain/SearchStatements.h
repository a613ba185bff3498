#pragma once

#include "engine/ResultStore.h"
#include "engine/RowStatements.h"
#include "engine/SqlDialect.h"
#include "engine/TableCatalogue.h"

#include <QString>
#include <QStringList>
#include <vector>

// The statements of the five search pages: fixed lines, one condition line for each filter box
// that holds text, and the order line, joined with CR LF. Peers and support read this text, so
// it stays as it is, line for line. Every box's text is a bound value; date boxes are read as
// dates here (the user's short date format or ISO 8601) and bound as dates on every backend.
namespace SearchStatements {

enum class Page { Requests, Events, Scores, Courses, Employees };
enum class Comparison { Equals, AtLeast, AtMost, Contains };

struct Condition {
    QString box;    // the filter box, as the user reads its label
    QString column; // as the statement names it
    Comparison comparison;
    bool date = false;
};

// One field of a search result, in the order exports write them; the name is the column title.
struct ResultField {
    QString name;
    ColumnType type;
    int width = 0; // declared width of a text field; values are read whole all the same
};

struct Definition {
    QString queryName; // the working query: "RequestQuery", ...
    QStringList fixedLines;
    std::vector<Condition> conditions;
    QString orderLine;
    // Filled in after the statement parts:
    QString dataSource{};              // "RequestQS", ...
    std::vector<ResultField> fields{}; // the result, in the order exports write it
    QString keyField{};                // the field that leads back to the record
    QString recordDataSet{};           // the data set it leads to: "RequestTable", ...
};

const Definition& definition(Page page);

// The columns a page's result is held in, in the order of its fields.
std::vector<ResultStore::Column> resultColumns(Page page);

// Every page, in the order of the enum.
std::vector<Page> pages();

// The statement for the boxes' texts, one per condition in the definition's order. An empty
// text adds nothing; any other text, blanks included, adds its condition. Throws ValueError
// naming the box when a date box holds no date, or a box searching inside texts holds a text too
// long to search for (its pattern beyond 50,000 bytes).
BoundStatement build(Page page, const QStringList& boxTexts);

// The statement as it is sent to the backend to read: the same rows in the same order. For
// PostgreSQL a SELECT DISTINCT becomes a GROUP BY of every column: its planner (15) starts a
// DISTINCT only after sorting every row, but a GROUP BY from rows already in the ORDER BY's
// order, so the first rows of a large result come at once (30 ms instead of 3 s for the scores
// of a million trainee rows) and the whole result a little later.
BoundStatement forReading(Page page, const BoundStatement& statement, Backend backend);

} // namespace SearchStatements
