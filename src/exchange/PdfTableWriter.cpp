/*
 * Prints an ExportTable to a PDF: each value becomes one line of text in a PrintedTable, column
 * widths follow the widest text, and TablePages lays the lines out on paper chosen for the system
 * locale before PdfExport writes the file.
 */
#include "exchange/PdfTableWriter.h"

#include "exchange/ExportText.h"
#include "reports/PdfExport.h"
#include "reports/TablePages.h"

#include <QLocale>
#include <algorithm>

namespace {

// About the width of one character of the printed table's font, in hundredths of a millimetre.
constexpr int characterWidth = 180;
constexpr int widestColumn = 40; // characters

} // namespace

bool PdfTableWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                           const ExportRowProgress& progress, QString* error) const {
    PrintedTable printed;
    std::vector<int> widest(size_t(table.columnCount()));
    for (int c = 0; c < table.columnCount(); ++c)
        widest[size_t(c)] = int(table.column(c).title.size());
    for (int row = 0; row < table.rowCount(); ++row) {
        PrintedTable::Line line;
        for (int c = 0; c < table.columnCount(); ++c) {
            QString text =
                ExportText::of(table.value(row, c), table.column(c).type, ExportText::Grouping::Thousands);
            // Line breaks become spaces, so each record stays on one printed line.
            text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            widest[size_t(c)] =
                std::max(widest[size_t(c)], int(std::min<qsizetype>(text.size(), widestColumn)));
            line.cells << text;
        }
        printed.lines.push_back(std::move(line));
        // Progress is reported every 500 rows; a false answer stops the write.
        if ((row + 1) % 500 == 0 && progress && !progress(row + 1, table.rowCount()))
            return false;
    }
    for (int c = 0; c < table.columnCount(); ++c)
        printed.columns.push_back({table.column(c).title, (widest[size_t(c)] + 2) * characterWidth,
                                   isNumeric(table.column(c).type) ? Qt::AlignRight : Qt::AlignLeft});
    TablePageSettings settings;
    settings.title = options.title;
    settings.paper = TablePageSettings::paperFor(QLocale::system());
    settings.date = QDate::currentDate();
    if (!PdfExport::write(TablePages::layout(printed, settings), path, error))
        return false;
    // The final progress report comes only once the file is written.
    return !progress || progress(table.rowCount(), table.rowCount());
}
