#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <string_view>
#include <vector>

class QSqlQuery;

// The rows of a search result, held by column and compactly: numbers and date-times as plain
// 64-bit values, texts in one shared buffer per column, NULL as one bit. A million rows of a
// dozen columns cost about what they cost as CSV, not a QVariant per cell. Rows are only
// appended, in the order the query gave them.
class ResultStore {
public:
    enum class Kind { Integer, Real, DateTime, Text };
    struct Column {
        QString name;
        Kind kind;
    };

    // One value as a reader hands it over without a QVariant: Integer in whole, Real in real,
    // DateTime in whole (wall-clock milliseconds since 1970), Text as UTF-8 bytes.
    struct Cell {
        bool null = true;
        std::int64_t whole = 0;
        double real = 0;
        const char* text = nullptr;
        int textBytes = 0;
    };
    // Wall-clock milliseconds since 1970 of a date and time of day, the DateTime cell value.
    static std::int64_t wallClockMs(const QDate& date, const QTime& time);

    explicit ResultStore(std::vector<Column> columns);

    const std::vector<Column>& columns() const { return columns_; }
    int columnCount() const { return int(columns_.size()); }
    int rowCount() const { return rows_; }
    // The column with this name, any letter case; -1 when there is none.
    int columnIndex(const QString& name) const;

    bool isNull(int row, int column) const { return data_[size_t(column)].nulls[size_t(row)]; }
    QVariant value(int row, int column) const;
    QString text(int row, int column) const; // a text column's value; empty for NULL
    // The raw values, for arranging rows without a QVariant: a text column's UTF-8 bytes, an
    // Integer or DateTime column's whole value, a Real column's value (0 for NULL).
    std::string_view textBytes(int row, int column) const;
    std::int64_t whole(int row, int column) const { return data_[size_t(column)].whole[size_t(row)]; }
    double real(int row, int column) const { return data_[size_t(column)].real[size_t(row)]; }

    // Appends the query's current row: for each column of the store, the query's value at
    // `sources` (its index in the query's record; -1: none, NULL).
    void appendRow(const QSqlQuery& query, const std::vector<int>& sources);
    void appendRow(const std::vector<QVariant>& values);
    void appendCells(const std::vector<Cell>& cells); // one per column
    // Moves every row of `other` (same columns) to the end of this store.
    void append(ResultStore&& other);

    // A copy of the first `rows` rows holding only the wanted columns (the others empty), for
    // work on another thread while this store goes on growing.
    ResultStore snapshot(const std::vector<bool>& wanted, int rows) const;

    // What the rows take in memory, roughly.
    size_t bytes() const;
    // Gives back the room kept for more rows, once no more will come.
    void squeeze();

private:
    struct ColumnData {
        std::vector<std::int64_t> whole; // Integer; DateTime as milliseconds of the wall-clock time
        std::vector<double> real;
        std::vector<char> chars;         // Text: every value one after the other, as UTF-8
        std::vector<std::uint64_t> ends; // Text: where each row's value ends in chars
        std::vector<bool> nulls;
    };
    void appendValue(ColumnData& data, Kind kind, const QVariant& value);

    std::vector<Column> columns_;
    std::vector<ColumnData> data_;
    int rows_ = 0;
};
