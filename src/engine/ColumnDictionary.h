#pragma once

#include "engine/CancelFlag.h"
#include "engine/ResultStore.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The distinct values of one store column among some of its rows, each given a small id, so that
// a test or an order is worked out once per value instead of once per row. Texts are told apart
// by their bytes, numbers by value, date-times by value or by calendar day. Id 0 stands for
// every blank: NULL, or an empty text.
class ColumnDictionary {
public:
    // Gives an id to the value of `column` in each of `rows` (all below `rowLimit`). Stops early
    // when `cancel` is raised; the dictionary is then incomplete.
    ColumnDictionary(const ResultStore& store, int column, bool byDay, std::span<const int> rows,
                     int rowLimit, const CancelFlag& cancel);

    int id(int row) const { return ids_[size_t(row)]; }
    int size() const { return int(firstRows_.size()); } // ids, the blank one included
    // The first of the rows holding the id's value; -1 for the blank id when no row is blank.
    int firstRow(int id) const { return firstRows_[size_t(id)]; }

    // Each id's place in the column's order, blank first at 0; texts differing only in letter case
    // share a place. Sets `count` to the number of places.
    std::vector<int> places(int& count) const;

private:
    template <typename Key> class IdTable;
    void addTexts(std::span<const int> rows, const CancelFlag& cancel);
    void addNumbers(std::span<const int> rows, bool byDay, const CancelFlag& cancel);

    const ResultStore& store_;
    int column_;
    std::vector<int> ids_;                  // by store row
    std::vector<int> firstRows_;            // by id
    std::vector<std::uint64_t> numberKeys_; // by id, for a column of numbers or date-times
};
