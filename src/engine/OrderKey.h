#pragma once

#include "engine/ResultStore.h"

#include <bit>
#include <cstdint>

// Numbers, date-times and calendar days as unsigned 64-bit keys in the same order as the values,
// so that every kind of non-text value sorts, hashes and compares as one plain integer.
namespace OrderKey {

constexpr std::int64_t MsPerDay = 86400000;
constexpr std::uint64_t SignBit = std::uint64_t(1) << 63;

inline std::uint64_t ofWhole(std::int64_t value) {
    return std::uint64_t(value) ^ SignBit;
}

inline std::uint64_t ofReal(double value) {
    if (value == 0)
        value = 0; // -0 and 0 are one value
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return (bits & SignBit) ? ~bits : bits | SignBit;
}

// The calendar day of a wall-clock date-time, counted from 1970-01-01 (earlier days negative).
inline std::int64_t dayOf(std::int64_t ms) {
    return ms >= 0 ? ms / MsPerDay : -((-ms + MsPerDay - 1) / MsPerDay);
}

// The key of a non-NULL value of a number or date-time column; date-times by their day when
// `byDay`, else by their whole value.
inline std::uint64_t ofCell(const ResultStore& store, int row, int column, bool byDay) {
    switch (store.columns()[size_t(column)].kind) {
    case ResultStore::Kind::Real:
        return ofReal(store.real(row, column));
    case ResultStore::Kind::DateTime:
        return ofWhole(byDay ? dayOf(store.whole(row, column)) : store.whole(row, column));
    case ResultStore::Kind::Integer:
    case ResultStore::Kind::Text:
        break;
    }
    return ofWhole(store.whole(row, column));
}

} // namespace OrderKey
