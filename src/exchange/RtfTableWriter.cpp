/*
 * Writes the table as an RTF document. write opens the file unbuffered and sends the document
 * start, with the page size and margins from tablePage, then an optional heading and a bold title
 * row marked to repeat on each page. It then sends one RTF row per table row, each opened by the
 * same row definition, and closes the document group. Each chunk is checked as it goes out, so the
 * first failed write stops with the file's own error text.
 */
#include "exchange/RtfTableWriter.h"

#include "exchange/ExportText.h"
#include "exchange/RowProgress.h"
#include "exchange/TablePage.h"
#include "reports/RtfText.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("RtfTableWriter", text);
}

QByteArray number(qint64 value) {
    return QByteArray::number(value);
}

// Font 0 for the table, font 1 for the heading (like the title of a printed grid).
const QByteArray fontTable =
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}}\n";

QByteArray documentStart(const TablePage& page) {
    // The document's group opens here; the closing brace is the last thing write sends.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n" + fontTable;
    // RTF reads these sizes and margins in twips.
    out += "\\paperw" + number(page.width) + "\\paperh" + number(page.height);
    const QByteArray margin = number(page.margin);
    out += "\\margl" + margin + "\\margr" + margin + "\\margt" + margin + "\\margb" + margin;
    if (page.landscape)
        out += "\\landscape";
    out += "\n\\sectd";
    // The section repeats the orientation and size, so they hold for the document's one section as
    // well as for the document.
    if (page.landscape)
        out += "\\lndscpsxn";
    out += "\\pgwsxn" + number(page.width) + "\\pghsxn" + number(page.height) + '\n';
    return out;
}

QByteArray heading(const QString& title) {
    // Style 1 at outline level 0, kept with the next paragraph, in font 1 at 14 points (\fs counts
    // half-points), bold.
    return "\\pard\\plain\\s1\\outlinelevel0\\keepn\\sa240\\f1\\fs28\\b " + RtfText::escaped(title) +
           "\\par\n";
}

// The definition that starts every row: its cells' right edges and thin borders; the title row is
// repeated on every page.
QByteArray rowDefinition(const TablePage& page, bool titles) {
    QByteArray out = "\\trowd\\trgaph" + number(TablePage::cellPadding) + "\\trleft0";
    if (titles)
        out += "\\trhdr";
    static const QByteArray border = "\\brdrs\\brdrw10";
    // \cellx takes each cell's right edge, not its width, so widths are summed: widths 1000 and
    // 2000 give edges 1000 and 3000.
    int edge = 0;
    for (const int width : page.columnWidths) {
        edge += width;
        out += "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border +
               "\\cellx" + number(edge);
    }
    return out + '\n';
}

QByteArray cell(const QString& text, bool bold, bool right) {
    // \pard\plain resets paragraph and character properties, so no cell carries on the bold of the
    // one before.
    QByteArray out = "\\pard\\plain\\intbl\\f0\\fs" + number(TablePage::textHalfPoints);
    out += right ? "\\qr" : "\\ql";
    if (bold)
        out += "\\b";
    return out + ' ' + RtfText::escaped(text) + "\\cell\n";
}

} // namespace

bool RtfTableWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                           const ExportRowProgress& progress, QString* error) const {
    QFile file(path);
    const auto failed = [&] {
        *error = tr("The document cannot be written: %1").arg(file.errorString());
        return false;
    };
    const auto written = [&](const QByteArray& bytes) {
        // A short write counts as a failure; the || makes the lambda return failed()'s false after
        // the error text is set.
        return file.write(bytes) == bytes.size() || failed();
    };
    // Unbuffered: a write that fails says why (a full disk) there and then; QFile's buffer would
    // lose the reason. Rows go out a line at a time.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return failed();
    const TablePage page = tablePage(table);
    QByteArray start = documentStart(page);
    if (!options.title.isEmpty())
        start += heading(options.title);
    start += rowDefinition(page, true);
    for (const ExportColumn& column : table.columns())
        start += cell(column.title, true, false);
    if (!written(start + "\\row\n"))
        return false;

    // Built once; every data row starts with a copy.
    const QByteArray definition = rowDefinition(page, false);
    const int count = table.rowCount();
    for (int row = 0; row < count; ++row) {
        QByteArray line = definition;
        for (int column = 0; column < table.columnCount(); ++column) {
            const ColumnType type = table.column(column).type;
            // Numeric types are grouped by thousands and set to the right; every other type goes
            // to the left.
            line += cell(ExportText::of(table.value(row, column), type, ExportText::Grouping::Thousands),
                         false, isNumeric(type));
        }
        if (!written(line + "\\row\n"))
            return false;
        // When progress asks to stop, write returns false without setting error and leaves the
        // document unclosed.
        if (!progressAfter(progress, row + 1, count))
            return false;
    }
    // Ends with an empty paragraph after the table and closes the document group; the flush result
    // is checked too.
    return written("\\pard\\plain\\par\n}\n") && (file.flush() || failed());
}
