#include "exchange/XlsxTableWriter.h"

#include "exchange/ContentWidths.h"
#include "exchange/ExportText.h"
#include "exchange/RowProgress.h"
#include "exchange/SheetName.h"
#include "exchange/TextCut.h"
#include "exchange/XlsxText.h"
#include "exchange/ZipReader.h"
#include "reports/ExcelDates.h"
#include "reports/ExcelWorkbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("XlsxTableWriter", text);
}

QString failureText(lxw_error failure) {
    return tr("The workbook cannot be written: %1").arg(QString::fromUtf8(lxw_strerror(failure)));
}

// A text as libxlsxwriter takes it, a C string: a NUL in the text (which no workbook can hold)
// would end it there and lose the rest, so NULs are left out. An underscore that would start an
// "_xHHHH_" spelling is escaped, or Excel would read the character it spells.
QByteArray cellBytes(const QString& text) {
    QByteArray bytes =
        cutText(XlsxText::withEscapedUnderscores(text), XlsxTableWriter::excelTextLength).toUtf8();
    bytes.replace('\0', QByteArray());
    return bytes;
}

// Column widths in Excel's unit, about one digit of the standard font.
constexpr double narrowestColumn = 6;
constexpr double widestColumn = 60;

// The formats of the workbook's cells, each made once.
struct CellFormats {
    explicit CellFormats(lxw_workbook* workbook)
        : title(workbook_add_format(workbook)), money(workbook_add_format(workbook)),
          date(workbook_add_format(workbook)), dateTime(workbook_add_format(workbook)),
          lines(workbook_add_format(workbook)) {
        format_set_bold(title);
        format_set_num_format(money, "$#,##0.00");
        format_set_num_format(date, "m/d/yyyy");
        format_set_num_format(dateTime, "m/d/yyyy h:mm:ss");
        format_set_text_wrap(lines);
    }

    lxw_format* title;
    lxw_format* money;
    lxw_format* date;
    lxw_format* dateTime;
    lxw_format* lines; // a text of several lines shows them all
};

// The table's rows on as many sheets as they need, each sheet starting with the title row.
class RecordSheets {
public:
    RecordSheets(lxw_workbook* workbook, const ExportTable& table, const QString& name, int sheetRows)
        : m_workbook(workbook), m_table(table), m_name(name), m_sheetRows(lxw_row_t(sheetRows)),
          m_formats(workbook), m_widths(contentWidths(table)) {}

    // The first sheet, holding the titles alone until rows come.
    lxw_error begin() { return startSheet(); }

    lxw_error write(int record) {
        if (m_row == m_sheetRows)
            if (const lxw_error failure = startSheet())
                return failure;
        for (int column = 0; column < m_table.columnCount(); ++column)
            if (const lxw_error failure =
                    writeCell(lxw_col_t(column), m_table.value(record, column), m_table.column(column).type))
                return failure;
        ++m_row;
        return LXW_NO_ERROR;
    }

    // The bytes of every text handed to the sheets: their XML holds at least as many.
    qint64 textBytes() const { return m_textBytes; }

private:
    lxw_error writeString(lxw_row_t row, lxw_col_t column, const QByteArray& text, lxw_format* format) {
        m_textBytes += text.size();
        return worksheet_write_string(m_sheet, row, column, text.constData(), format);
    }

    lxw_error startSheet() {
        ++m_part;
        m_sheet = workbook_add_worksheet(m_workbook, sheetName(m_name, m_part).toUtf8().constData());
        if (!m_sheet)
            return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
        for (int column = 0; column < m_table.columnCount(); ++column) {
            const double width = std::clamp(m_widths[size_t(column)] + 2.0, narrowestColumn, widestColumn);
            if (const lxw_error failure =
                    worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr))
                return failure;
            const QByteArray title = cellBytes(m_table.column(column).title);
            if (const lxw_error failure = writeString(0, lxw_col_t(column), title, m_formats.title))
                return failure;
        }
        worksheet_freeze_panes(m_sheet, 1, 0);
        m_row = 1;
        return LXW_NO_ERROR;
    }

    lxw_error writeText(lxw_col_t column, const QString& text) {
        return writeString(m_row, column, cellBytes(text),
                           text.contains(QLatin1Char('\n')) ? m_formats.lines : nullptr);
    }

    lxw_error writeNumber(lxw_col_t column, double number, lxw_format* format = nullptr) {
        // A sheet holds finite numbers only.
        if (!std::isfinite(number))
            return writeText(column, ExportText::number(number));
        return worksheet_write_number(m_sheet, m_row, column, number, format);
    }

    lxw_error writeMoment(lxw_col_t column, const QDateTime& moment) {
        const ExcelDates::Kind kind = ExcelDates::kindOf(moment);
        if (kind == ExcelDates::Kind::Text)
            return writeText(column, ExportText::date(moment));
        lxw_datetime excel = ExcelDates::excelDateTime(moment);
        return worksheet_write_datetime(m_sheet, m_row, column, &excel,
                                        kind == ExcelDates::Kind::Date ? m_formats.date : m_formats.dateTime);
    }

    lxw_error writeCell(lxw_col_t column, const QVariant& value, ColumnType type) {
        if (!value.isValid())
            return LXW_NO_ERROR;
        switch (type) {
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::Identity:
            return writeNumber(column, double(value.toLongLong()));
        case ColumnType::Float:
            return writeNumber(column, value.toDouble());
        case ColumnType::Money:
            return writeNumber(column, value.toDouble(), m_formats.money);
        case ColumnType::Boolean:
            return worksheet_write_boolean(m_sheet, m_row, column, value.toBool(), nullptr);
        case ColumnType::DateTime:
            return writeMoment(column, value.toDateTime());
        case ColumnType::Text:
        case ColumnType::Memo:
        case ColumnType::Blob:
            break;
        }
        return writeText(column, value.toString());
    }

    lxw_workbook* m_workbook;
    const ExportTable& m_table;
    QString m_name;
    lxw_row_t m_sheetRows;
    CellFormats m_formats;
    std::vector<int> m_widths;
    lxw_worksheet* m_sheet = nullptr;
    lxw_row_t m_row = 0;
    int m_part = 0;
    qint64 m_textBytes = 0;
};

// libxlsxwriter keeps the rows in scratch files without checking their writes: on a disk that
// fills up and frees again (or past a file size limit) a sheet is cut short, and the workbook is
// still closed as written. The archive's directory tells: its sheets must hold every text.
bool sheetsHold(const QString& path, qint64 textBytes) {
    ZipReader workbook(path);
    QString ignored;
    if (!workbook.open(&ignored))
        return false;
    qint64 sheetBytes = 0;
    for (const QString& name : workbook.names())
        if (name.startsWith(QLatin1String("xl/worksheets/sheet")))
            if (const auto size = workbook.plainSize(name))
                sheetBytes += *size;
    return sheetBytes >= textBytes;
}

} // namespace

bool XlsxTableWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                            const ExportRowProgress& progress, QString* error) const {
    // The rows wait in temporary files beside the workbook, not in memory (nor in a /tmp that
    // may be memory).
    QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options workbookOptions{};
    workbookOptions.constant_memory = LXW_TRUE;
    workbookOptions.tmpdir = folder.data();
    ExcelWorkbook workbook(path, &workbookOptions);
    if (!workbook.get()) {
        *error = tr("The workbook cannot be started.");
        return false;
    }
    const QString name = options.title.isEmpty() ? options.tableName : options.title;
    RecordSheets sheets(workbook.get(), table, name, m_sheetRows);
    if (const lxw_error failure = sheets.begin()) {
        *error = failureText(failure);
        return false;
    }
    const int count = table.rowCount();
    for (int row = 0; row < count; ++row) {
        if (const lxw_error failure = sheets.write(row)) {
            *error = failureText(failure);
            return false;
        }
        if (!progressAfter(progress, row + 1, count))
            return false;
    }
    if (const lxw_error failure = workbook.close()) {
        *error = failureText(failure);
        return false;
    }
    if (!sheetsHold(path, sheets.textBytes())) {
        *error = tr("The workbook was not written whole; the disk may be full.");
        return false;
    }
    return true;
}
