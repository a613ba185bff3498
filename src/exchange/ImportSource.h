#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// Told the column titles first (row 0), then every row (1, 2, ...), each row as long as the
// titles; returns false to stop reading.
using SourceRowHandler = std::function<bool(int rowNumber, const QStringList& cells)>;

// Where an import reads its rows from: a file in one of the formats, or a table or query of
// another database. Every cell is text: numbers with "." decimals and no thousands separator,
// dates and times in ISO 8601 ("2024-03-05", "2024-03-05T14:30:00"), truth values "True" and
// "False", unless the source holds them as text in some other form.
class ImportSource {
public:
    virtual ~ImportSource() = default;

    // Reads from the start: the titles, then every row. True when the source was read to its
    // end or the handler said stop; false, with the reason in error (naming the row where there
    // is one), when it cannot be read.
    virtual bool read(const SourceRowHandler& row, QString* error) = 0;
};

// A table as the source gave it: the column titles and the rows' texts.
struct SourceTable {
    QStringList columns;
    std::vector<QStringList> rows;
};

// The titles and at most maxRows rows of a source (every row when maxRows is negative); nothing,
// with the reason in error, when it cannot be read.
std::optional<SourceTable> readSourceTable(ImportSource& source, int maxRows, QString* error);

// How the first records of a source are taken: how many are left out (a report's heading, say)
// and whether the next one holds the column titles.
struct RecordLayout {
    bool headerRow = true;
    int skipRows = 0;
};

// Turns the records a reader finds, one after the other, into titles and numbered rows of the
// titles' length. Without a title row the first record kept decides how many columns there are
// and the titles are "Column 1", "Column 2", ...; blank titles are numbered the same way. A row
// with fewer cells is padded with empty texts; one with more is an error naming the row. Rows
// whose cells are all empty are passed over but keep their number.
class TitledRows {
public:
    TitledRows(RecordLayout layout, const SourceRowHandler& handler);

    // False when the record is in error (see error()) or the handler said stop.
    bool take(const QStringList& record);
    const QString& error() const { return error_; }
    // The number the next record's row will have (0 while the titles are still to come).
    int nextRowNumber() const;

private:
    bool tellTitles(QStringList titles);

    RecordLayout layout_;
    const SourceRowHandler& handler_;
    int skipped_ = 0;
    bool titlesTold_ = false;
    int titleCount_ = 0;
    int rowNumber_ = 0;
    QString error_;
};

// The text "Column 7" for the seventh column.
QString numberedColumnTitle(int column);
