/*
 * Writes DOS worksheet records straight to a device. Each public call builds one record and passes
 * it to record, which puts the type and data length in front and writes it at once. Records go out
 * in the order of the calls, and the class checks no order itself. The writer calls beginFile
 * first, then dimensions, then the cells, and endFile last. The dialect changes only the BOF
 * version and the way a label stores its text.
 */
#include "exchange/LotusRecords.h"

#include "exchange/CodePage.h"

#include <QRegularExpression>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

enum RecordType : quint16 {
    Bof = 0x00,
    Eof = 0x01,
    Range = 0x06,
    Integer = 0x0D,
    Number = 0x0E,
    Label = 0x0F
};

constexpr quint16 lotusVersion = 0x0406;
constexpr quint16 quattroVersion = 0x5120;

// The bytes are little-endian whatever the host's byte order.
void appendWord(QByteArray& bytes, quint16 value) {
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

} // namespace

void LotusRecords::record(quint16 type, const QByteArray& data) {
    QByteArray bytes;
    appendWord(bytes, type);
    appendWord(bytes, quint16(data.size()));
    device_.write(bytes + data);
}

// Cell records start with 5 bytes: the format byte, the column and the row, both counted from 0,
// so A1 is column 0, row 0.
QByteArray LotusRecords::cellStart(quint8 format, int column, int row) const {
    QByteArray bytes(1, char(format));
    appendWord(bytes, quint16(column));
    appendWord(bytes, quint16(row));
    return bytes;
}

void LotusRecords::beginFile() {
    QByteArray version;
    appendWord(version, dialect_ == Dialect::Lotus123 ? lotusVersion : quattroVersion);
    record(Bof, version);
}

void LotusRecords::dimensions(int columns, int rows) {
    QByteArray range;
    // The corners are the first column and row, then the last. Three columns and 11 rows give 0,
    // 0, 2, 10. An empty table gives 0, 0, 0, 0.
    for (const int corner : {0, 0, std::max(columns - 1, 0), std::max(rows - 1, 0)})
        appendWord(range, quint16(corner));
    record(Range, range);
}

void LotusRecords::label(int column, int row, const QString& text) {
    // A CR LF pair becomes one blank. Each other control character, tab included, becomes a blank
    // of its own.
    static const QRegularExpression controls(QStringLiteral("\r\n|[\\x00-\\x1f]"));
    const QByteArray bytes =
        CodePage::windows1252(QString(text).replace(controls, QStringLiteral(" "))).left(maxLabelBytes);
    QByteArray data = cellStart(generalFormat, column, row);
    data.append('\''); // aligned to the left
    if (dialect_ == Dialect::QuattroPro) {
        // Quattro Pro's count byte always fits, because the text is at most 240 bytes.
        data.append(char(bytes.size()));
        data.append(bytes);
    } else {
        data.append(bytes);
        data.append('\0');
    }
    record(Label, data);
}

void LotusRecords::number(int column, int row, double value, quint8 format) {
    QByteArray data = cellStart(format, column, row);
    // 42.0 becomes an INTEGER record with 2 bytes of value. 42.5 and 40000 lie outside the 16-bit
    // range of -32768 to 32767 or are not whole, so they become NUMBER records with an 8-byte
    // double.
    if (value == std::trunc(value) && value >= std::numeric_limits<qint16>::min() &&
        value <= std::numeric_limits<qint16>::max()) {
        appendWord(data, quint16(qint16(value)));
        record(Integer, data);
        return;
    }
    char raw[8];
    qToLittleEndian(value, raw);
    data.append(raw, 8);
    record(Number, data);
}

void LotusRecords::endFile() {
    // The EOF record has no data, so its length word is 0.
    record(Eof, {});
}
