/*
 * Reads a Lotus 1-2-3 or Quattro Pro DOS worksheet into memory and walks its records until EOF. It
 * gathers cell texts in a map keyed by row, so cells stored in any order come out in row order.
 * Numbers and formula results become text through their format byte, and labels lose their
 * alignment prefix. Once the file is read, each row goes in ascending order to GridRecords over
 * TitledRows, which applies the layout and passes rows to the handler. Non-cell records are
 * skipped. A short record, a cell outside the worksheet or a missing EOF ends the read with an
 * error naming the file.
 */
#include "exchange/LotusWorksheetSource.h"

#include "exchange/CellText.h"
#include "exchange/CodePage.h"
#include "exchange/GridRecords.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <map>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("LotusWorksheetSource", text);
}

enum RecordType : quint16 {
    Bof = 0x00,
    Eof = 0x01,
    Integer = 0x0D,
    Number = 0x0E,
    Label = 0x0F,
    Formula = 0x10,
    FormulaText = 0x33, // the text a formula came to, after its FORMULA record
};

constexpr quint16 quattroVersion = 0x5120;
// Checked before readAll, so no more than 64 MiB is ever read into memory.
constexpr qint64 largestFile = qint64(64) << 20; // DOS worksheets stop at 8,192 rows of 256 columns
constexpr int recordHeaderSize = 4;
constexpr int cellStartSize = 5; // format, column, row
constexpr int mostRows = 8192;
constexpr int mostColumns = 256;

// Always returns false, so callers can return its result directly.
bool failWith(QString* error, const QString& path, const QString& reason) {
    *error = tr("%1 cannot be read: %2").arg(QFileInfo(path).fileName(), reason);
    return false;
}

// The caller must already know that two bytes exist at at.
quint16 word(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

// Whether the cell's format byte shows its number as a date or a time: the special formats
// D1-D5 are dates, D6-D9 times.
enum class Shown { Number, Date, Time };

Shown shownAs(quint8 format) {
    constexpr quint8 kindBits = 0x70;
    constexpr quint8 special = 0x70;
    // The kind bits all set mean a special format. 0xF9 has kind bits 0x70 and low nibble 9, so it
    // shows as a date; this is the writer's dateFormat.
    if ((format & kindBits) != special)
        return Shown::Number;
    switch (format & 0x0F) {
    case 2:
    case 3:
    case 4:
    case 9:
    case 10:
        return Shown::Date;
    case 7:
    case 8:
    case 11:
    case 12:
        return Shown::Time;
    default:
        return Shown::Number;
    }
}

QString numberText(double value, quint8 format) {
    switch (shownAs(format)) {
    case Shown::Date:
        return CellText::fromSerial(value, false);
    case Shown::Time:
        // The second argument is true only for values below 1, which have no day part.
        return CellText::fromSerial(value, value < 1);
    case Shown::Number:
        break;
    }
    return CellText::number(value);
}

// A label's text: an alignment prefix (' " ^ \ |) first, then the bytes up to a zero; Quattro
// Pro may count the bytes in a byte after the prefix instead.
QString labelText(QByteArrayView text, bool quattro) {
    // Only the first byte is checked, and it is dropped only when it is one of these five.
    static const QByteArray prefixes("'\"^\\|");
    if (!text.isEmpty() && prefixes.contains(text.front()))
        text = text.sliced(1);
    // The count byte is dropped only when it equals the number of bytes after it: "'", 3, "abc"
    // gives "abc". Text whose first byte happens not to match keeps that byte.
    if (quattro && !text.isEmpty() && uchar(text.front()) == text.size() - 1)
        text = text.sliced(1);
    // The text ends at the first zero byte. Without one, it runs to the end of the record.
    const qsizetype end = text.indexOf('\0');
    return CodePage::fromWindows1252(end < 0 ? text : text.first(end));
}

// The worksheet's cells by row, then column.
using Cells = std::map<int, QStringList>;

} // namespace

bool LotusWorksheetSource::read(const SourceRowHandler& row, QString* error) {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(error, path_, file.errorString());
    if (file.size() > largestFile)
        return failWith(error, path_, tr("The file is larger than %1 MiB.").arg(largestFile >> 20));
    const QByteArray bytes = file.readAll();
    const auto notAWorksheet = [&] {
        return failWith(error, path_, tr("The file is not a Lotus 1-2-3 or Quattro Pro worksheet."));
    };
    // The first record must be BOF with at least 2 bytes of data, since those bytes hold the
    // version read next.
    if (bytes.size() < recordHeaderSize + 2 || word(bytes, 0) != Bof || word(bytes, 2) < 2)
        return notAWorksheet();
    // The version word comes right after the first record's header.
    const bool quattro = word(bytes, recordHeaderSize) == quattroVersion;
    Cells cells;
    bool ended = false;
    int recordNumber = 0;
    // The loop stops at the EOF record, and any bytes after it are ignored.
    for (qsizetype at = 0; at < bytes.size() && !ended;) {
        ++recordNumber;
        if (at + recordHeaderSize > bytes.size())
            return failWith(error, path_, tr("The file is cut short in record %1.").arg(recordNumber));
        const quint16 type = word(bytes, at);
        const quint16 length = word(bytes, at + 2);
        // The length comes from the file, so the record is checked to lie inside the bytes before
        // any view of it is made.
        if (at + recordHeaderSize + length > bytes.size())
            return failWith(error, path_, tr("The file is cut short in record %1.").arg(recordNumber));
        const QByteArrayView data(bytes.constData() + at + recordHeaderSize, length);
        at += recordHeaderSize + length;
        if (type == Eof) {
            ended = true;
            continue;
        }
        const bool cell =
            type == Integer || type == Number || type == Label || type == Formula || type == FormulaText;
        if (!cell)
            continue;
        // INTEGER carries 2 value bytes and NUMBER and FORMULA 8. LABEL and FORMULA-TEXT carry
        // only their text after the cell start.
        const qsizetype valueSize = type == Integer ? 2 : type == Number || type == Formula ? 8 : 0;
        if (length < cellStartSize + valueSize)
            return failWith(error, path_, tr("Record %1 is too short for a cell.").arg(recordNumber));
        const quint8 format = quint8(data.at(0));
        const int column = word(data, 1);
        const int rowIndex = word(data, 3);
        // Row and column are counted from 0, so row 8192 or column 256 is already outside.
        if (column >= mostColumns || rowIndex >= mostRows)
            return failWith(error, path_,
                            tr("Record %1 places a cell beyond the worksheet's %2 rows and %3 columns.")
                                .arg(recordNumber)
                                .arg(mostRows)
                                .arg(mostColumns));
        const QByteArrayView value = data.sliced(cellStartSize);
        QString text;
        if (type == Integer) {
            // The word is read as signed, so 0xFFFF is -1.
            text = numberText(qint16(word(value, 0)), format);
        } else if (type == Number || type == Formula) {
            const double number = qFromLittleEndian<double>(value.data());
            // NaN or infinity leaves the cell empty.
            text = std::isfinite(number) ? numberText(number, format) : QString();
        } else {
            // Only LABEL records in a Quattro Pro file get the count-byte check. FORMULA-TEXT
            // records never do.
            text = labelText(value, quattro && type == Label);
        }
        // cells[rowIndex] creates the row's list the first time the row is seen.
        GridRecords::place(cells[rowIndex], column, text);
    }
    // A file that ends without EOF is refused, even when all of its cells were read.
    if (!ended)
        return failWith(error, path_, tr("The file is cut short: its end record is missing."));
    TitledRows rows(layout_, row);
    GridRecords grid(rows);
    // std::map goes through the rows in ascending row number. When take fails and rows has no
    // error, read returns true and stops quietly. When rows has an error, read returns false with
    // the file name.
    for (const auto& [rowIndex, record] : cells)
        if (!grid.take(rowIndex, record))
            return rows.error().isEmpty() || failWith(error, path_, rows.error());
    return true;
}
