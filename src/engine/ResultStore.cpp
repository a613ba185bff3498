/*
 * Appends and reads the column-wise rows of a result. Each append writes one entry per column: a
 * null bit, plus a whole or real value (zero for NULL). For text, it instead appends the UTF-8
 * bytes to the column's character buffer and pushes the buffer's new size onto its ends list. A
 * row's text is therefore the bytes between the previous row's end and its own. Date-times are
 * kept as wall-clock milliseconds counted as if UTC and turned back the same way, so no offset
 * shifts them.
 */
#include "engine/ResultStore.h"

#include <QSqlQuery>
#include <QTimeZone>
#include <algorithm>
#include <stdexcept>

namespace {
// Wall-clock date-times are kept as if they were UTC, so no time-zone rule ever shifts them.
std::int64_t toWallClock(const QDateTime& value) {
    return ResultStore::wallClockMs(value.date(), value.time());
}
QDateTime fromWallClock(std::int64_t ms) {
    // Reading the milliseconds in UTC and rebuilding a date-time from its date and time alone
    // gives back the stored wall-clock value with no zone attached.
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
    return QDateTime(utc.date(), utc.time());
}
} // namespace

std::int64_t ResultStore::wallClockMs(const QDate& date, const QTime& time) {
    // Julian day 2440588 is 1970-01-01, so that day at 00:00:01 gives 0 * 86400000 + 1000 = 1000;
    // earlier days give negative values.
    constexpr std::int64_t UnixEpochJulianDay = 2440588;
    return (date.toJulianDay() - UnixEpochJulianDay) * 86400000LL + time.msecsSinceStartOfDay();
}

// Expects one cell per column in store order; the text pointer is copied at once, so it need only
// live for this call.
void ResultStore::appendCells(const std::vector<Cell>& cells) {
    for (int c = 0; c < columnCount(); ++c) {
        ColumnData& d = data_[size_t(c)];
        const Cell& cell = cells[size_t(c)];
        d.nulls.push_back(cell.null);
        switch (columns_[size_t(c)].kind) {
        case Kind::Integer:
        case Kind::DateTime:
            d.whole.push_back(cell.null ? 0 : cell.whole);
            break;
        case Kind::Real:
            d.real.push_back(cell.null ? 0.0 : cell.real);
            break;
        case Kind::Text:
            // A NULL or empty text adds no bytes but still pushes an end, so both read back as
            // empty and only the null bit tells them apart.
            if (!cell.null && cell.textBytes > 0)
                d.chars.insert(d.chars.end(), cell.text, cell.text + cell.textBytes);
            d.ends.push_back(d.chars.size());
            break;
        }
    }
    ++rows_;
}

ResultStore::ResultStore(std::vector<Column> columns)
    : columns_(std::move(columns)), data_(columns_.size()) {}

int ResultStore::columnIndex(const QString& name) const {
    for (int i = 0; i < columnCount(); ++i)
        if (columns_[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Each kind pushes one null bit and exactly one value entry, so every filled vector of a column
// stays as long as the row count.
void ResultStore::appendValue(ColumnData& data, Kind kind, const QVariant& value) {
    const bool null = !value.isValid() || value.isNull();
    data.nulls.push_back(null);
    switch (kind) {
    case Kind::Integer:
        data.whole.push_back(null ? 0 : value.toLongLong());
        return;
    case Kind::Real:
        data.real.push_back(null ? 0.0 : value.toDouble());
        return;
    case Kind::DateTime:
        data.whole.push_back(null ? 0 : toWallClock(value.toDateTime()));
        return;
    case Kind::Text: {
        if (!null) {
            // Bytes (a picture) are kept as they are, as the embedded database's reader keeps them.
            const QByteArray bytes =
                value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
            data.chars.insert(data.chars.end(), bytes.constData(), bytes.constData() + bytes.size());
        }
        data.ends.push_back(data.chars.size());
        return;
    }
    }
}

void ResultStore::appendRow(const QSqlQuery& query, const std::vector<int>& sources) {
    for (int c = 0; c < columnCount(); ++c) {
        const int source = sources[size_t(c)];
        // A source of -1 becomes an invalid QVariant, which is stored as NULL.
        appendValue(data_[size_t(c)], columns_[size_t(c)].kind,
                    source >= 0 ? query.value(source) : QVariant());
    }
    ++rows_;
}

// Columns beyond the given values are stored as NULL; values beyond the columns are ignored.
void ResultStore::appendRow(const std::vector<QVariant>& values) {
    for (int c = 0; c < columnCount(); ++c)
        appendValue(data_[size_t(c)], columns_[size_t(c)].kind,
                    c < int(values.size()) ? values[size_t(c)] : QVariant());
    ++rows_;
}

void ResultStore::append(ResultStore&& other) {
    // Only the column count is compared, not the names or kinds.
    if (other.columnCount() != columnCount())
        throw std::invalid_argument("rows of another result");
    for (int c = 0; c < columnCount(); ++c) {
        ColumnData& to = data_[size_t(c)];
        ColumnData& from = other.data_[size_t(c)];
        to.whole.insert(to.whole.end(), from.whole.begin(), from.whole.end());
        to.real.insert(to.real.end(), from.real.begin(), from.real.end());
        // The other store's ends count from its own buffer start, so each is shifted by this
        // column's byte count: with 10 bytes here, an end of 3 becomes 13.
        const std::uint64_t shift = to.chars.size();
        to.chars.insert(to.chars.end(), from.chars.begin(), from.chars.end());
        for (std::uint64_t end : from.ends)
            to.ends.push_back(end + shift);
        to.nulls.insert(to.nulls.end(), from.nulls.begin(), from.nulls.end());
    }
    rows_ += other.rows_;
    // Leaves the other store empty but with the same columns, so it can be filled again.
    other = ResultStore(other.columns_);
}

std::string_view ResultStore::textBytes(int row, int column) const {
    const ColumnData& d = data_[size_t(column)];
    // Row 0 starts at byte 0, and every later row where the one before it ended. With ends 3, 3,
    // 8, row 1 is empty and row 2 spans bytes 3 to 8.
    const std::uint64_t begin = row == 0 ? 0 : d.ends[size_t(row) - 1];
    const std::uint64_t end = d.ends[size_t(row)];
    return {d.chars.data() + begin, size_t(end - begin)};
}

QString ResultStore::text(int row, int column) const {
    const std::string_view bytes = textBytes(row, column);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

QVariant ResultStore::value(int row, int column) const {
    if (isNull(row, column))
        return {};
    const ColumnData& d = data_[size_t(column)];
    switch (columns_[size_t(column)].kind) {
    case Kind::Integer:
        return QVariant::fromValue(qlonglong(d.whole[size_t(row)]));
    case Kind::Real:
        return d.real[size_t(row)];
    case Kind::DateTime:
        return fromWallClock(d.whole[size_t(row)]);
    case Kind::Text:
        return text(row, column);
    }
    return {};
}

ResultStore ResultStore::snapshot(const std::vector<bool>& wanted, int rows) const {
    ResultStore copy(columns_);
    // Asking for more rows than are held copies every row.
    rows = std::min(rows, rows_);
    for (int c = 0; c < columnCount(); ++c) {
        if (!wanted[size_t(c)])
            continue;
        const ColumnData& from = data_[size_t(c)];
        ColumnData& to = copy.data_[size_t(c)];
        const auto n = size_t(rows);
        to.nulls.assign(from.nulls.begin(), from.nulls.begin() + std::ptrdiff_t(n));
        // Only the vectors a column's kind fills are non-empty, so these checks copy just those.
        if (!from.whole.empty())
            to.whole.assign(from.whole.begin(), from.whole.begin() + std::ptrdiff_t(n));
        if (!from.real.empty())
            to.real.assign(from.real.begin(), from.real.begin() + std::ptrdiff_t(n));
        if (!from.ends.empty()) {
            to.ends.assign(from.ends.begin(), from.ends.begin() + std::ptrdiff_t(n));
            // The text bytes to copy end where the last copied row ends; zero rows copy none.
            const std::uint64_t bytes = n == 0 ? 0 : from.ends[n - 1];
            to.chars.assign(from.chars.begin(), from.chars.begin() + std::ptrdiff_t(bytes));
        }
    }
    copy.rows_ = rows;
    return copy;
}

// Counts capacity rather than size, so room reserved for later rows counts too; the null bits are
// taken as one bit each.
size_t ResultStore::bytes() const {
    size_t total = 0;
    for (const ColumnData& d : data_)
        total += d.whole.capacity() * sizeof(std::int64_t) + d.real.capacity() * sizeof(double) +
                 d.chars.capacity() + d.ends.capacity() * sizeof(std::uint64_t) + d.nulls.capacity() / 8;
    return total;
}

void ResultStore::squeeze() {
    for (ColumnData& d : data_) {
        d.whole.shrink_to_fit();
        d.real.shrink_to_fit();
        d.chars.shrink_to_fit();
        d.ends.shrink_to_fit();
        d.nulls.shrink_to_fit();
    }
}
