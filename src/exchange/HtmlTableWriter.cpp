/*
 * Builds an HTML page from an export table and hands it to writeTextTable in three pieces. The
 * first is a fixed head with inline CSS, the caption and the column titles. The second is a
 * generator that makes one <tr> per row, and the third holds the closing tags. Every title and
 * value passes through MarkupEscape::html before it enters the markup.
 */
#include "exchange/HtmlTableWriter.h"

#include "exchange/ExportNames.h"
#include "exchange/ExportText.h"
#include "exchange/ExportTextFile.h"
#include "exchange/MarkupEscape.h"

namespace {

const QString lineEnd = QStringLiteral("\r\n");

// The escaped title fills both %1 places, the <title> and the table's <caption>. The stylesheet
// right-aligns cells of the "number" class and keeps them from wrapping.
QString pageStart(const QString& title) {
    const QString escaped = MarkupEscape::html(title);
    return QStringLiteral(
               "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
               "<title>%1</title>\r\n<style>\r\n"
               "table { border-collapse: collapse; font-family: sans-serif; font-size: 10pt; }\r\n"
               "caption { font-weight: bold; font-size: 12pt; padding: 4px; text-align: left; }\r\n"
               "th, td { border: 1px solid #999; padding: 2px 6px; vertical-align: top; }\r\n"
               "th { background: #e8e8e8; text-align: left; }\r\n"
               ".number { text-align: right; white-space: nowrap; }\r\n"
               "</style>\r\n</head>\r\n<body>\r\n<table>\r\n<caption>%1</caption>\r\n")
        .arg(escaped);
}

// Numeric column types get class="number", so a column's header cell and body cells share the same
// alignment.
QString cellStart(const char* tag, ColumnType type) {
    return isNumeric(type) ? QStringLiteral("<%1 class=\"number\">").arg(QLatin1String(tag))
                           : QStringLiteral("<%1>").arg(QLatin1String(tag));
}

QString headRow(const ExportTable& table) {
    QString row = QStringLiteral("<thead>\r\n<tr>");
    for (const ExportColumn& column : table.columns())
        row += cellStart("th", column.type) + MarkupEscape::html(column.title) + QStringLiteral("</th>");
    return row + QStringLiteral("</tr>\r\n</thead>\r\n<tbody>\r\n");
}

QString bodyRow(const ExportTable& table, int row) {
    QString html = QStringLiteral("<tr>");
    for (int column = 0; column < table.columnCount(); ++column) {
        const ColumnType type = table.column(column).type;
        // Each value becomes its exported text with thousands grouped and is then escaped, so a
        // text such as "a<b" shows literally instead of opening a tag.
        const QString text = ExportText::of(table.value(row, column), type, ExportText::Grouping::Thousands);
        html += cellStart("td", type) + MarkupEscape::html(text) + QStringLiteral("</td>");
    }
    return html + QStringLiteral("</tr>") + lineEnd;
}

} // namespace

bool HtmlTableWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                            const ExportRowProgress& progress, QString* error) const {
    const QString title = options.title.isEmpty() ? QStringLiteral("Export") : options.title;
    // The tail closes the tbody, table, body and html elements that the head piece opened.
    const TextTableParts parts{pageStart(title) + headRow(table),
                               [&](int row) { return bodyRow(table, row); },
                               QStringLiteral("</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n")};
    return writeTextTable(path, table, progress, parts, error);
}
