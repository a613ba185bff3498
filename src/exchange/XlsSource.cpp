/*
 * Reads one sheet of an .xls workbook through FreeXL and hands its rows, as texts, to TitledRows.
 * Workbook owns the FreeXL handle and closes it on destruction, even after open has failed
 * partway. open refuses missing, oversized and password-protected files, and can load the sheet
 * list alone. read then selects the sheet, reads each cell through textOf, and turns FreeXL status
 * codes into readable reasons through reasonOf.
 */
#include "exchange/XlsSource.h"

#include "exchange/CellText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <freexl.h>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("XlsSource", text);
}

// FreeXL reads the whole workbook into memory; no real .xls comes near this.
constexpr qint64 largestFile = qint64(512) << 20;

// It always returns false, so callers can return its result directly. The message names only the
// file, not its folder.
bool failWith(QString* error, const QString& path, const QString& reason) {
    *error = tr("%1 cannot be read: %2").arg(QFileInfo(path).fileName(), reason);
    return false;
}

// Known statuses get a plain reason; any other status is shown with its number.
QString reasonOf(int status) {
    switch (status) {
    case FREEXL_FILE_NOT_FOUND:
        return tr("The file cannot be opened.");
    case FREEXL_INSUFFICIENT_MEMORY:
        return tr("There is not enough memory to read it.");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return tr("The file is not an Excel 97-2003 workbook.");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return tr("The file holds no Excel workbook.");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return tr("The file is cut short, or is not an Excel 97-2003 workbook.");
    default:
        return tr("The workbook is damaged (FreeXL error %1).").arg(status);
    }
}

// An open workbook, closed when it goes.
class Workbook {
public:
    ~Workbook() {
        if (handle_)
            freexl_close(handle_);
    }

    // Only the sheet list when infoOnly, otherwise the cells too.
    bool open(const QString& path, bool infoOnly, QString* error) {
        const QFileInfo file(path);
        if (!file.isFile())
            return failWith(error, path, tr("The file does not exist."));
        if (file.size() > largestFile)
            return failWith(error, path, tr("The file is larger than %1 MiB.").arg(largestFile >> 20));
        const QByteArray name = QFile::encodeName(path);
        const int status =
            infoOnly ? freexl_open_info(name.constData(), &handle_) : freexl_open(name.constData(), &handle_);
        if (status != FREEXL_OK) {
            // A failed open may leave nothing worth closing, so the handle is cleared and the
            // destructor skips it.
            handle_ = nullptr;
            return failWith(error, path, reasonOf(status));
        }
        unsigned int protection = 0;
        // The handle stays open when this check fails; the destructor closes it.
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
            protection == FREEXL_BIFF_OBFUSCATED)
            return failWith(error, path, tr("The workbook is protected by a password."));
        return true;
    }

    QStringList sheetNames() const {
        unsigned int count = 0;
        // If the count cannot be read it stays 0, and the list comes back empty.
        freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count);
        QStringList names;
        for (unsigned int i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) == FREEXL_OK &&
                name)
                names << QString::fromUtf8(name);
        }
        return names;
    }

    const void* handle() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

// Only numbers, texts, dates and times give text; any other cell type, empty cells included, gives
// an empty string.
QString textOf(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return CellText::number(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATETIME: { // "2024-03-05 14:30:00"
        QString moment = QString::fromUtf8(cell.value.text_value);
        // A midnight moment is read as a date alone: "2024-03-05 00:00:00" becomes "2024-03-05".
        // Otherwise the space becomes "T", as in "2024-03-05T14:30:00".
        return moment.endsWith(QLatin1String(" 00:00:00")) ? moment.left(10) : moment.replace(u' ', u'T');
    }
    default:
        return QString();
    }
}

} // namespace

std::optional<QStringList> XlsSource::sheetNames(const QString& path, QString* error) {
    Workbook book;
    if (!book.open(path, true, error))
        return std::nullopt;
    return book.sheetNames();
}

bool XlsSource::read(const SourceRowHandler& row, QString* error) {
    Workbook book;
    if (!book.open(path_, false, error))
        return false;
    const QStringList names = book.sheetNames();
    // An empty sheet name means index 0, which still fails the check below when the workbook has
    // no sheets at all.
    const qsizetype index = sheet_.isEmpty() ? 0 : names.indexOf(sheet_);
    if (index < 0 || index >= names.size())
        return failWith(error, path_,
                        sheet_.isEmpty() ? tr("The workbook holds no sheets.")
                                         : tr("The workbook has no sheet named \"%1\".").arg(sheet_));
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    // The dimensions and the cell reads below apply to the active worksheet, so the sheet must be
    // selected first.
    if (freexl_select_active_worksheet(book.handle(), static_cast<unsigned short>(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(book.handle(), &rowCount, &columnCount) != FREEXL_OK)
        return failWith(error, path_, tr("Sheet \"%1\" cannot be read.").arg(names.at(index)));
    TitledRows rows(layout_, row);
    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList record;
        record.reserve(columnCount);
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            const int status = freexl_get_cell_value(book.handle(), r, c, &cell);
            // A single unreadable cell aborts the whole read; the row is given counting from 1.
            if (status != FREEXL_OK)
                return failWith(
                    error, path_,
                    tr("Sheet \"%1\", row %2: %3").arg(names.at(index)).arg(r + 1).arg(reasonOf(status)));
            record << textOf(cell);
        }
        if (!rows.take(record))
            return rows.error().isEmpty() ||
                   failWith(error, path_, tr("Sheet \"%1\": %2").arg(names.at(index), rows.error()));
    }
    return true;
}
