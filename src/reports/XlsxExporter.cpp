/*
 * Exports a report document as an Excel workbook through libxlsxwriter. It writes one sheet whose
 * column widths, row heights, page breaks and cells come from a SheetGrid built from the document.
 * Cells are written page by page so that progress can be reported and the export stopped between
 * pages. Each cell takes its format from one CellFormats cache kept for the workbook. The workbook
 * is built in a temporary folder and closed, and its bytes are then copied to the output device.
 */
#include "reports/XlsxExporter.h"

#include "reports/ExcelDates.h"
#include "reports/ExcelWorkbook.h"
#include "reports/SheetGrid.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cmath>
#include <xlsxwriter.h>

namespace {

// Messages are looked up under the ReportExporter context, so they share that context's
// translations.
QString tr(const char* text) {
    return QCoreApplication::translate("ReportExporter", text);
}

enum class CellKind { Text, Number, Date, DateTime };

// Excel's own date formats, which show in the reader's regional short date.
constexpr uint8_t shortDateFormat = 14;
constexpr uint8_t shortDateTimeFormat = 22;

// Only whole and real numbers, and dates that ExcelDates classes as date or date-time, keep a
// typed cell. Everything else, including dates it classes as text, is written as text.
CellKind kindOf(const QVariant& value) {
    switch (typedValueKind(value)) {
    case TypedValueKind::Whole:
    case TypedValueKind::Real:
        return CellKind::Number;
    case TypedValueKind::Date:
    case TypedValueKind::DateTime:
        switch (ExcelDates::kindOf(value.toDateTime())) {
        case ExcelDates::Kind::Date:
            return CellKind::Date;
        case ExcelDates::Kind::DateTime:
            return CellKind::DateTime;
        case ExcelDates::Kind::Text:
            break;
        }
        break;
    case TypedValueKind::None:
        break;
    }
    return CellKind::Text;
}

// The fitted lines of a text become the lines of one cell, joined by newlines.
QString textOf(const TextItem& text) {
    QStringList lines;
    for (const TextLine& line : text.lines)
        lines << line.text;
    return lines.join(QLatin1Char('\n'));
}

uint8_t horizontalAlignment(Qt::Alignment alignment) {
    if (alignment & Qt::AlignRight)
        return LXW_ALIGN_RIGHT;
    if (alignment & Qt::AlignHCenter)
        return LXW_ALIGN_CENTER;
    return LXW_ALIGN_LEFT;
}

uint8_t verticalAlignment(Qt::Alignment alignment) {
    if (alignment & Qt::AlignBottom)
        return LXW_ALIGN_VERTICAL_BOTTOM;
    if (alignment & Qt::AlignVCenter)
        return LXW_ALIGN_VERTICAL_CENTER;
    return LXW_ALIGN_VERTICAL_TOP;
}

// The cell formats of one workbook, each made once: a text's font, colour and alignment, and for
// dates the date format.
class CellFormats {
public:
    CellFormats(lxw_workbook* workbook, const ReportDocument& document)
        : m_workbook(workbook), m_document(document) {}

    lxw_format* of(const TextItem& text, CellKind kind, bool wraps) {
        const ReportFont& font = text.font;
        // Page units are hundredths of a millimetre, and the size is rounded to the nearest half
        // point. For example, 353 gives 353 × 72 / 2540 ≈ 10.006, which is doubled to 20.01,
        // rounded to 20 and halved to 10.
        const double points = std::round(font.pixelSize * 72.0 / 2540.0 * 2) / 2;
        const QString key = QStringLiteral("%1|%2|%3%4%5|%6|%7|%8|%9")
                                .arg(font.family)
                                .arg(points)
                                .arg(font.bold)
                                .arg(font.italic)
                                .arg(font.underline)
                                .arg(text.color.rgb())
                                .arg(int(text.alignment))
                                .arg(int(kind))
                                .arg(wraps);
        // Through the reference, a new format is stored in the hash as it is made; a key met again
        // returns the stored pointer.
        lxw_format*& format = m_formats[key];
        if (format)
            return format;
        format = workbook_add_format(m_workbook);
        format_set_font_name(format, familyAskedFor(m_document, font.family).toUtf8().constData());
        // A size that rounds down to 0 is raised to 1 point.
        format_set_font_size(format, std::max(1.0, points));
        if (font.bold)
            format_set_bold(format);
        if (font.italic)
            format_set_italic(format);
        if (font.underline)
            format_set_underline(format, LXW_UNDERLINE_SINGLE);
        // Black is left as the default. Other colours lose their alpha byte, since libxlsxwriter
        // takes 0xRRGGBB.
        if (text.color.rgb() != QColor(Qt::black).rgb())
            format_set_font_color(format, text.color.rgb() & 0xFFFFFF);
        // format_set_align accepts horizontal and vertical values alike, so it is called once for
        // each.
        format_set_align(format, horizontalAlignment(text.alignment));
        format_set_align(format, verticalAlignment(text.alignment));
        if (wraps)
            format_set_text_wrap(format);
        if (kind == CellKind::Date)
            format_set_num_format_index(format, shortDateFormat);
        else if (kind == CellKind::DateTime)
            format_set_num_format_index(format, shortDateTimeFormat);
        return format;
    }

private:
    lxw_workbook* m_workbook;
    const ReportDocument& m_document;
    QHash<QString, lxw_format*> m_formats;
};

// One cell: a text that is one field's number or date keeps its type; anything else, and
// several texts starting at the same spot, is text.
lxw_error writeCell(lxw_worksheet* sheet, const SheetGrid::Cell& cell, CellFormats& formats) {
    // cell.texts must not be empty. Several texts at one spot are joined as text, even when each
    // one alone would be a number.
    const TextItem& first = *cell.texts.front();
    const CellKind kind = cell.texts.size() == 1 ? kindOf(first.value) : CellKind::Text;
    const lxw_row_t row = lxw_row_t(cell.row);
    const lxw_col_t column = lxw_col_t(cell.column);
    switch (kind) {
    case CellKind::Number:
        return worksheet_write_number(sheet, row, column, first.value.toDouble(),
                                      formats.of(first, kind, false));
    case CellKind::Date:
    case CellKind::DateTime: {
        lxw_datetime moment = ExcelDates::excelDateTime(first.value.toDateTime());
        return worksheet_write_datetime(sheet, row, column, &moment, formats.of(first, kind, false));
    }
    case CellKind::Text:
        break;
    }
    QStringList texts;
    for (const TextItem* text : cell.texts)
        texts << textOf(*text);
    const QString text = texts.join(QLatin1Char('\n'));
    // Wrapping is set only when the joined text holds a newline. The wrap flag is part of the
    // format key, so wrapped and unwrapped cells get separate formats.
    return worksheet_write_string(sheet, row, column, text.toUtf8().constData(),
                                  formats.of(first, kind, text.contains(QLatin1Char('\n'))));
}

// Row heights are in points: 2540 hundredths, one inch, give 72.
double pointsOf(int hundredths) {
    return hundredths * 72.0 / 2540.0;
}

// Column widths are in pixels at 96 per inch, so 2540 hundredths give 96.
uint32_t pixelsOf(int hundredths) {
    return uint32_t(std::lround(hundredths * 96.0 / 2540.0));
}

// Excel's number of a paper size the pages use, 0 for one it has no number for.
uint8_t paperNumber(QSize paper) {
    // Sizes match within 100 hundredths, that is 1 mm, each way. For example, 20950 by 29700 still
    // matches the fourth entry and gets 9.
    static const struct {
        QSize size;
        uint8_t number;
    } papers[] = {{{21590, 27940}, 1}, {{21590, 35560}, 5}, {{29700, 42000}, 8}, {{21000, 29700}, 9}};
    for (const auto& known : papers)
        if (qAbs(paper.width() - known.size.width()) <= 100 &&
            qAbs(paper.height() - known.size.height()) <= 100)
            return known.number;
    return 0;
}

void setUpPage(lxw_worksheet* sheet, const ReportPage& page) {
    if (page.orientation == QPageLayout::Landscape)
        worksheet_set_landscape(sheet);
    // A paper with no number leaves the sheet's default paper in place.
    if (const uint8_t paper = paperNumber(page.paperSize))
        worksheet_set_paper(sheet, paper);
}

void setSizes(lxw_worksheet* sheet, const SheetGrid& grid) {
    for (size_t column = 0; column < grid.columnWidths().size(); ++column)
        worksheet_set_column_pixels(sheet, lxw_col_t(column), lxw_col_t(column),
                                    pixelsOf(grid.columnWidths()[column]), nullptr);
    for (size_t row = 0; row < grid.rowHeights().size(); ++row)
        worksheet_set_row(sheet, lxw_row_t(row), pointsOf(grid.rowHeights()[row]), nullptr);
    // Excel keeps no more page breaks than this on a sheet.
    constexpr size_t mostBreaks = 1023;
    std::vector<lxw_row_t> breaks;
    // Only the first 1023 break rows are kept; any later ones are dropped.
    for (const int row : grid.pageBreakRows())
        if (breaks.size() < mostBreaks)
            breaks.push_back(lxw_row_t(row));
    if (breaks.empty())
        return;
    // libxlsxwriter reads the break list up to a 0 entry, so that terminator follows the rows.
    breaks.push_back(0);
    worksheet_set_h_pagebreaks(sheet, breaks.data());
}

} // namespace

bool XlsxExporter::writeTo(QIODevice& out, const ReportDocument& document, const ExportProgress& progress,
                           QString* error) const {
    // libxlsxwriter writes a file of its own, which is then copied into the one the caller sees.
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.xlsx"));
    ExcelWorkbook workbook(path);
    // If the temporary folder could not be made or the workbook did not open, there is no sheet,
    // and the export fails before anything is written.
    lxw_worksheet* sheet =
        folder.isValid() && workbook.get() ? workbook_add_worksheet(workbook.get(), nullptr) : nullptr;
    if (!sheet)
        return fail(error, tr("The workbook cannot be started."));

    const SheetGrid grid(document, m_options.dataOnly);
    // The sheet has one page setup, taken from the first page.
    setUpPage(sheet, document.page(0));
    setSizes(sheet, grid);
    CellFormats formats(workbook.get(), document);
    const int count = document.pageCount();
    for (int index = 0; index < count; ++index) {
        for (const SheetGrid::Cell& cell : grid.cellsOf(index))
            if (const lxw_error failure = writeCell(sheet, cell, formats))
                return fail(
                    error,
                    tr("The workbook cannot be written: %1").arg(QString::fromUtf8(lxw_strerror(failure))));
        // Progress is reported after each page; a false answer stops the export with the stopped
        // message.
        if (!progress.report(index + 1, count))
            return fail(error, stoppedText());
    }
    // The temporary file is read only after the workbook closes without error.
    if (const lxw_error failure = workbook.close())
        return fail(error,
                    tr("The workbook cannot be written: %1").arg(QString::fromUtf8(lxw_strerror(failure))));

    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        return fail(error, tr("The workbook cannot be read back: %1").arg(written.errorString()));
    const QByteArray bytes = written.readAll();
    // A short write counts as a failure and reports the device's own error text.
    if (out.write(bytes) != bytes.size())
        return fail(error, tr("The file cannot be written: %1").arg(out.errorString()));
    return true;
}
