/*
 * Measures each column as its widest line, in QString characters, among its title and the export
 * texts of up to sampledRows leading rows, with numbers grouped in thousands as the export shows
 * them.
 */
#include "exchange/ContentWidths.h"

#include "exchange/ExportText.h"

#include <QStringTokenizer>
#include <algorithm>

namespace {

int longestLine(const QString& text) {
    qsizetype longest = 0;
    for (const QStringView line : QStringTokenizer(text, QLatin1Char('\n')))
        longest = std::max(longest, line.size());
    return int(longest);
}

} // namespace

std::vector<int> contentWidths(const ExportTable& table, int sampledRows) {
    std::vector<int> widths;
    // With fewer rows than the sample, all rows are measured; the title counts even when there are
    // no rows.
    const int rows = std::min(table.rowCount(), sampledRows);
    for (int column = 0; column < table.columnCount(); ++column) {
        const ExportColumn& described = table.column(column);
        int width = longestLine(described.title);
        for (int row = 0; row < rows; ++row)
            width = std::max(width, longestLine(ExportText::of(table.value(row, column), described.type,
                                                               ExportText::Grouping::Thousands)));
        widths.push_back(width);
    }
    return widths;
}
