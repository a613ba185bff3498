#pragma once

#include "engine/ResultStore.h"

#include <QString>
#include <QVariant>
#include <atomic>
#include <vector>

// How a grid shows a result: its sort keys, column filters, find text and grouping, worked out
// as an arrangement of the store's rows. The store keeps the query's own order; an arrangement
// is a view over it, cheap to replace, and is worked out off the window's thread for large
// results. The grid shows days, so date-time columns filter, group and list their values by
// calendar day (sorting uses the whole value). Texts compare without regard to letter case.
namespace ResultView {

struct SortKey {
    int column = -1;
    bool descending = false;
    bool operator==(const SortKey&) const = default;
};

enum class Operator {
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    BeginsWith,
    Contains,
    Like, // % any run of characters, _ one character
    Between,
    Blank,
    NonBlank
};

// One condition of a custom filter. Values are typed as the column: a whole number for an
// Integer column, a double for a Real one, a QDate or QDateTime for a DateTime one (compared
// by day), a text for a Text one. Text operators on a non-text column compare the value's
// plain text: a number as QString::number writes it, a date-time as its ISO day (yyyy-MM-dd).
// A blank value (NULL, or an empty text) meets Blank and NotEqual and no other operator.
struct Condition {
    Operator op = Operator::Equal;
    QVariant value;
    QVariant value2; // the upper bound of Between (inclusive, as is the lower)
    bool operator==(const Condition&) const = default;
};

struct ColumnFilter {
    enum class Kind { Values, Blanks, NonBlanks, Custom };
    int column = -1;
    Kind kind = Kind::Values;
    // Values: a row passes when its value equals one of these (typed as for a Condition); a null
    // value (or an empty text) among them lets the blanks pass.
    std::vector<QVariant> values;
    // Custom: the conditions, joined by OR when `any`, else by AND.
    std::vector<Condition> conditions;
    bool any = false;
    bool operator==(const ColumnFilter&) const = default;
};

struct Spec {
    std::vector<SortKey> sort;         // first key first
    std::vector<ColumnFilter> filters; // a row must pass all of them; one per column at most
    std::vector<int> groupColumns;     // outermost level first
    // Rows holding this text (any case) in one of findColumns; empty: no find.
    QString findText;
    std::vector<int> findColumns;
    bool operator==(const Spec&) const = default;
};

// One group row: the rows of one value of its column within its parent group.
struct Group {
    int level = 0;             // 0: outermost
    int column = -1;           // the store column grouped by
    int valueRow = -1;         // a store row holding the group's value
    int first = 0;             // position in Arrangement::rows of the group's first row
    int count = 0;             // rows in the group, all levels below included
    int parent = -1;           // index in Arrangement::groups; -1 at level 0
    std::vector<int> children; // indexes in Arrangement::groups of the next level; empty at the last level
};

struct Arrangement {
    int sourceRows = 0;         // the store rows it was worked out over: [0, sourceRows)
    std::vector<int> rows;      // the store rows shown, in shown order; each group's rows are contiguous
    std::vector<Group> groups;  // every group, parents before their children
    std::vector<int> topGroups; // indexes in groups of the level-0 groups, in shown order
    bool cancelled = false;     // stopped by the cancel flag; the rest is then meaningless
};

// Works the arrangement out over the first `rows` rows of the store. Grouped rows are ordered by
// their group values (ascending, or descending where that column is also a descending sort key),
// then by the sort keys; rows equal in every key keep the store's order. A null or empty value
// sorts before every other value (after, by a descending key). The find text is looked for in the
// plain text of the values, as a Contains condition does. Checks *cancel now and then and
// returns early when it is true.
Arrangement arrange(const ResultStore& store, int rows, const Spec& spec,
                    const std::atomic_bool* cancel = nullptr);

// The distinct values of a column, for a header's filter list: among the first `rows` rows that
// pass every filter the grid asks for except the column's own, ascending, blanks left out; each
// with a store row holding it and how many rows hold it.
struct DistinctValue {
    int row = -1;
    int count = 0;
};
std::vector<DistinctValue> distinctValues(const ResultStore& store, int rows, int column, const Spec& spec);

// Whether the row passes the filter (also the filter's own column test for one row).
bool passes(const ResultStore& store, int row, const ColumnFilter& filter);

} // namespace ResultView
