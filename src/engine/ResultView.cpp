/*
 * Works out which store rows a grid shows and in what order, as an index list of row numbers that
 * every stage narrows or reorders in place. Column filters run first, then the find text, then the
 * order levels sort the list stably from the last level to the first, and groups are cut from runs
 * of equal places. Each column test runs once per distinct value through a ColumnDictionary and is
 * then read per row by id. One CancelFlag passes through every step, and arrange checks it after
 * each stage. distinctValues reuses the filter step with one column skipped and counts the rows at
 * each place.
 */
#include "engine/ResultView.h"

#include "engine/CancelFlag.h"
#include "engine/ColumnDictionary.h"
#include "engine/FilterTest.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace ResultView {
namespace {

// Negative and past-the-end indexes fail, so filters, find columns, group columns and sort keys
// naming no column are skipped rather than indexed.
bool hasColumn(const ResultStore& store, int column) {
    return column >= 0 && column < store.columnCount();
}

// A test of one column's values, decided once per distinct value among some rows.
class ColumnPass {
public:
    // The dictionary is built over `rows` only, with the flag that OrderLevel passes as byDay set
    // to true.
    ColumnPass(const ResultStore& store, const ColumnFilter& filter, const std::vector<int>& rows,
               int rowLimit, const CancelFlag& cancel)
        : dictionary_(store, filter.column, true, rows, rowLimit, cancel),
          passing_(size_t(dictionary_.size())) {
        const FilterTest test(store, filter);
        for (int id = 0; id < dictionary_.size(); ++id) {
            // An id whose first row is negative fails the test. With values A, B, A in rows 0 to 2
            // there are two ids, so the test runs twice instead of three times.
            const int row = dictionary_.firstRow(id);
            passing_[size_t(id)] = row >= 0 && test(row);
        }
    }
    bool operator()(int row) const { return passing_[size_t(dictionary_.id(row))]; }

private:
    ColumnDictionary dictionary_;
    // One char per dictionary id, non-zero when that value passes.
    std::vector<char> passing_; // by id
};

// Compacts `rows` in place and keeps the order of the survivors: with [0,1,2,3] and a test passing
// odd rows, kept ends at 2 and rows becomes [1,3].
template <typename Passes>
void keepRows(std::vector<int>& rows, const Passes& passes, const CancelFlag& cancel) {
    size_t kept = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // On a raise the list is left half compacted and not resized, so callers must check
        // cancel.raised() and drop the result.
        if (cancel.raisedAt(i))
            return;
        if (passes(rows[i]))
            rows[kept++] = rows[i];
    }
    rows.resize(kept);
}

// The rows among [0, rowLimit) that pass every filter except one on `skippedColumn`, in store order.
std::vector<int> filteredRows(const ResultStore& store, int rowLimit,
                              const std::vector<ColumnFilter>& filters, int skippedColumn,
                              const CancelFlag& cancel) {
    // Starts from every row in [0, rowLimit); callers clamp rowLimit to the store's row count
    // first.
    std::vector<int> rows(static_cast<size_t>(rowLimit));
    std::iota(rows.begin(), rows.end(), 0);
    for (const ColumnFilter& filter : filters) {
        if (filter.column == skippedColumn || !hasColumn(store, filter.column))
            continue;
        // Each filter's dictionary covers only the rows earlier filters left. The temporary
        // ColumnPass lives until keepRows returns.
        keepRows(rows, ColumnPass(store, filter, rows, rowLimit, cancel), cancel);
        if (cancel.raised())
            break;
    }
    return rows;
}

// Keeps the rows whose value in one of the find columns holds the find text.
void keepFound(const ResultStore& store, std::vector<int>& rows, int rowLimit, const Spec& spec,
               const CancelFlag& cancel) {
    if (spec.findText.isEmpty())
        return;
    // Each valid find column becomes a Custom filter with one Contains condition on the find text.
    std::vector<ColumnPass> columns;
    for (int column : spec.findColumns)
        if (hasColumn(store, column))
            columns.emplace_back(
                store,
                ColumnFilter{
                    column, ColumnFilter::Kind::Custom, {}, {{Operator::Contains, spec.findText, {}}}},
                rows, rowLimit, cancel);
    keepRows(
        rows,
        [&columns](int row) {
            // A row stays when any of the find columns accepts it.
            return std::any_of(columns.begin(), columns.end(),
                               [row](const ColumnPass& pass) { return pass(row); });
        },
        cancel);
}

// One level of the shown order: a group column or a sort key, with each row's place in it.
class OrderLevel {
public:
    // placeCount_ is declared after dictionary_ and before places_, so its default 0 is set before
    // places_'s initializer fills it through dictionary_.places. Declared after places_, that
    // default would overwrite the count.
    OrderLevel(const ResultStore& store, int column, bool byDay, bool descending,
               const std::vector<int>& rows, int rowLimit, const CancelFlag& cancel)
        : column_(column), byDay_(byDay), descending_(descending),
          dictionary_(store, column, byDay, rows, rowLimit, cancel),
          places_(dictionary_.places(placeCount_)) {}

    int column() const { return column_; }
    bool byDay() const { return byDay_; }
    // The place is the rank of the row's value among the dictionary's values, read through the
    // row's id. distinctValues treats place 0 as the blanks.
    int place(int row) const { return places_[size_t(dictionary_.id(row))]; }

    // Reorders the rows by their place, keeping the order of rows in the same place.
    void sort(std::vector<int>& rows, const CancelFlag& cancel) const {
        // Descending flips the rank: with 4 places, place 0 shows as 3, so the blanks go last.
        const auto shownPlace = [this](int row) {
            return descending_ ? placeCount_ - 1 - place(row) : place(row);
        };
        // Counting sort. For shown places [2,0,2,1] over 3 places the counts give starts
        // [0,1,1,2], and the partial sum gives [0,1,2,4], the first slot of each place.
        std::vector<int> starts(size_t(placeCount_) + 1, 0);
        for (int row : rows)
            ++starts[size_t(shownPlace(row)) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        std::vector<int> sorted(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            // Returning here leaves `rows` untouched and drops the half-filled copy.
            if (cancel.raisedAt(i))
                return;
            // Rows enter each place in their input order, which keeps the sort stable, as
            // arrange's level-by-level sorting needs.
            sorted[size_t(starts[size_t(shownPlace(rows[i]))]++)] = rows[i];
        }
        rows.swap(sorted);
    }

private:
    int column_;
    bool byDay_;
    bool descending_;
    ColumnDictionary dictionary_;
    int placeCount_ = 0;
    std::vector<int> places_; // by id
};

// The levels of the shown order: the group columns (by day for date-times), then the sort keys.
std::vector<OrderLevel> orderLevels(const ResultStore& store, const std::vector<int>& groupColumns,
                                    const Spec& spec, const std::vector<int>& rows, int rowLimit,
                                    const CancelFlag& cancel) {
    std::vector<OrderLevel> levels;
    for (int column : groupColumns) {
        // A group column sorts descending only when a sort key on that same column asks for it;
        // otherwise it sorts ascending.
        const bool descending = std::any_of(spec.sort.begin(), spec.sort.end(), [column](const SortKey& key) {
            return key.column == column && key.descending;
        });
        // A date-time group column ranks by calendar day.
        const bool byDay = store.columns()[size_t(column)].kind == ResultStore::Kind::DateTime;
        levels.emplace_back(store, column, byDay, descending, rows, rowLimit, cancel);
    }
    for (const SortKey& key : spec.sort) {
        if (!hasColumn(store, key.column))
            continue;
        // A sort key on a column already grouped by its whole value adds nothing. A by-day group
        // level still gets a full-value level, so rows within one day sort by time.
        const bool ordered = std::any_of(levels.begin(), levels.end(), [&key](const OrderLevel& level) {
            return level.column() == key.column && !level.byDay();
        });
        if (!ordered)
            levels.emplace_back(store, key.column, false, key.descending, rows, rowLimit, cancel);
    }
    return levels;
}

// Adds the groups of `level` and below over the rows [begin, end), which share their parent's value.
void addGroups(Arrangement& arrangement, const std::vector<OrderLevel>& levels, int groupLevels, int level,
               int begin, int end, int parent) {
    // The rows are already sorted by every level, so equal places form contiguous runs within
    // [begin, end).
    const OrderLevel& order = levels[size_t(level)];
    const std::vector<int>& rows = arrangement.rows;
    for (int first = begin; first < end;) {
        const int place = order.place(rows[size_t(first)]);
        int last = first + 1;
        while (last < end && order.place(rows[size_t(last)]) == place)
            ++last;
        // Parents are later addressed by index, not by reference, because push_back can reallocate
        // groups.
        const int index = int(arrangement.groups.size());
        // The run's first row stands for the group's value. For level-0 places [0,0,1] over rows 0
        // to 2 this gives groups starting at 0 (count 2) and at 2 (count 1).
        arrangement.groups.push_back(
            {level, order.column(), rows[size_t(first)], first, last - first, parent, {}});
        (parent < 0 ? arrangement.topGroups : arrangement.groups[size_t(parent)].children).push_back(index);
        // Recursing right after the parent is pushed keeps parents before their children in
        // groups.
        if (level + 1 < groupLevels)
            addGroups(arrangement, levels, groupLevels, level + 1, first, last, index);
        first = last;
    }
}

} // namespace

Arrangement arrange(const ResultStore& store, int rows, const Spec& spec,
                    const std::atomic_bool* cancelFlag) {
    const CancelFlag cancel(cancelFlag);
    // A stopped arrangement carries nothing but the flag.
    const auto cancelled = [] {
        Arrangement stopped;
        stopped.cancelled = true;
        return stopped;
    };
    // For example, -5 becomes 0, and a count above the store's row count becomes that row count.
    rows = std::clamp(rows, 0, store.rowCount());
    Arrangement arrangement;
    arrangement.sourceRows = rows;
    // A skipped column of -1 drops no filter.
    arrangement.rows = filteredRows(store, rows, spec.filters, -1, cancel);
    if (cancel.raised())
        return cancelled();
    keepFound(store, arrangement.rows, rows, spec, cancel);
    if (cancel.raised())
        return cancelled();
    // Invalid group columns are dropped before the levels are built, so the first
    // groupColumns.size() levels are exactly the group levels.
    std::vector<int> groupColumns;
    std::copy_if(spec.groupColumns.begin(), spec.groupColumns.end(), std::back_inserter(groupColumns),
                 [&store](int column) { return hasColumn(store, column); });
    const std::vector<OrderLevel> levels =
        orderLevels(store, groupColumns, spec, arrangement.rows, rows, cancel);
    // Sorting by the last level first and by each level before it in turn, every sort keeping
    // the order of equal rows, leaves the rows ordered by all levels and otherwise as stored.
    for (auto level = levels.rbegin(); level != levels.rend() && !cancel.raised(); ++level)
        level->sort(arrangement.rows, cancel);
    if (cancel.raised())
        return cancelled();
    // Only the group levels make groups; the levels after them are sort keys.
    if (!groupColumns.empty())
        addGroups(arrangement, levels, int(groupColumns.size()), 0, 0, int(arrangement.rows.size()), -1);
    return arrangement;
}

std::vector<DistinctValue> distinctValues(const ResultStore& store, int rows, int column, const Spec& spec) {
    if (!hasColumn(store, column))
        return {};
    rows = std::clamp(rows, 0, store.rowCount());
    const CancelFlag never;
    // The column's own filter is left out, so the list also offers values that filter now hides.
    const std::vector<int> passing = filteredRows(store, rows, spec.filters, column, never);
    const ColumnDictionary dictionary(store, column, true, passing, rows, never);
    int placeCount = 0;
    // Several ids may share one place; `places` maps each id to its place.
    const std::vector<int> places = dictionary.places(placeCount);
    std::vector<DistinctValue> values(static_cast<size_t>(placeCount));
    for (int row : passing)
        ++values[size_t(places[size_t(dictionary.id(row))])].count;
    // Each place keeps the lowest non-negative first row among its ids.
    for (int id = 0; id < dictionary.size(); ++id) {
        DistinctValue& value = values[size_t(places[size_t(id)])];
        const int row = dictionary.firstRow(id);
        if (value.row < 0 || (row >= 0 && row < value.row))
            value.row = row;
    }
    // Place 0 holds the blanks, which the list leaves out.
    values.erase(values.begin()); // the blanks
    return values;
}

bool passes(const ResultStore& store, int row, const ColumnFilter& filter) {
    return FilterTest(store, filter)(row);
}

} // namespace ResultView
