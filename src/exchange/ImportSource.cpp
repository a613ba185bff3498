/*
 * Reads a source into memory and turns a reader's raw records into titled, numbered rows.
 * readSourceTable keeps row 0 as the column titles and the later rows up to a limit. TitledRows is
 * fed one record at a time: it drops the leading skipRows records, then takes the title row or
 * makes numbered titles from the first kept record, and pads or rejects each later row against the
 * title count before handing it on.
 */
#include "exchange/ImportSource.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ImportSource", text);
}

bool allEmpty(const QStringList& record) {
    return std::all_of(record.begin(), record.end(), [](const QString& cell) { return cell.isEmpty(); });
}

} // namespace

QString numberedColumnTitle(int column) {
    return tr("Column %1").arg(column);
}

std::optional<SourceTable> readSourceTable(ImportSource& source, int maxRows, QString* error) {
    SourceTable table;
    // Returning false once maxRows rows are kept stops the read; the source counts a handler's
    // stop as success, so the partial table is returned. A maxRows of 0 keeps the titles alone.
    const auto keep = [&](int rowNumber, const QStringList& cells) {
        if (rowNumber == 0) {
            table.columns = cells;
            return true;
        }
        if (maxRows >= 0 && table.rows.size() >= size_t(maxRows))
            return false;
        table.rows.push_back(cells);
        return true;
    };
    if (!source.read(keep, error))
        return std::nullopt;
    return table;
}

TitledRows::TitledRows(RecordLayout layout, const SourceRowHandler& handler)
    : layout_(layout), handler_(handler) {}

// Blank titles take their 1-based position: {"Name", " "} becomes {"Name", "Column 2"}.
bool TitledRows::tellTitles(QStringList titles) {
    for (qsizetype i = 0; i < titles.size(); ++i)
        if (titles.at(i).trimmed().isEmpty())
            titles[i] = numberedColumnTitle(int(i) + 1);
    titlesTold_ = true;
    titleCount_ = int(titles.size());
    return handler_(0, titles);
}

bool TitledRows::take(const QStringList& record) {
    if (skipped_ < layout_.skipRows) {
        ++skipped_;
        return true;
    }
    // An all-empty record before the title row is passed over without a number, so the first
    // record with text becomes the titles.
    if (!titlesTold_ && layout_.headerRow)
        return allEmpty(record) || tellTitles(record);
    // Counted before the blank check, so a blank row still uses up its number.
    ++rowNumber_;
    if (allEmpty(record))
        return true;
    if (!titlesTold_) {
        QStringList titles;
        for (qsizetype i = 1; i <= record.size(); ++i)
            titles << numberedColumnTitle(int(i));
        if (!tellTitles(titles))
            return false;
    }
    // Cells left empty at the end of a longer row are no more cells.
    qsizetype used = record.size();
    // With 3 titles, {"a","b","",""} trims to 3 cells and is kept, while {"a","b","","x"} stays at
    // 4 and is an error.
    while (used > titleCount_ && record.at(used - 1).isEmpty())
        --used;
    if (used > titleCount_) {
        error_ =
            tr("Row %1 has %2 cells, more than the %3 columns.").arg(rowNumber_).arg(used).arg(titleCount_);
        return false;
    }
    QStringList cells = record.mid(0, titleCount_);
    while (cells.size() < titleCount_)
        cells << QString();
    return handler_(rowNumber_, cells);
}

int TitledRows::nextRowNumber() const {
    return !titlesTold_ && layout_.headerRow ? 0 : rowNumber_ + 1;
}
