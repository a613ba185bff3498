/*
 * Writes an ExportTable as a dBase table. fieldsOf first settles each column's field type, width
 * and decimals from its column type and from every value in the table, and fits the titles to
 * ten-character upper-case names. write then emits the header (32 bytes plus one 32-byte
 * descriptor per field), one record per row built by fieldBytes, and an end-of-file byte. Memo
 * texts go through a DbtMemoFile that is opened before any record is written; each record stores
 * the block number append returns, and finish, called once after the last record, writes the next
 * free block into the memo header.
 */
#include "exchange/DbfWriter.h"

#include "exchange/CodePage.h"
#include "exchange/ColumnMeasure.h"
#include "exchange/ExportText.h"
#include "exchange/FieldNames.h"
#include "exchange/RowProgress.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("DbfWriter", text);
}

// Widest C field; a column with a longer encoded text becomes a memo field instead.
constexpr int maxCharacterWidth = 254;
// Cap on an N field's width, decimals included; numberField gives up decimals to stay within it.
constexpr int maxNumberWidth = 19;
constexpr int maxDecimals = 15;
// dBase III memo block size: the memo header and every memo text fill whole blocks of this many
// bytes.
constexpr int memoBlockSize = 512;
// Written at header offset 29 (1 + 3 + 4 + 2 + 2 + 17 bytes before it) for Windows-1252 tables;
// UTF-8 tables get 0 there.
constexpr char languageDriver1252 = 0x03;

// One field descriptor. width and decimals are each written as a single byte: N at most 19, C 1 to
// 254, M 10, D 8, L 1.
struct DbfField {
    QByteArray name; // at most ten characters
    char type = 'C';
    int width = 1;
    int decimals = 0;
};

// Whole-number column types keep zero decimals, because numberField raises decimals only for
// Float.
bool isWhole(ColumnType type) {
    return type == ColumnType::Integer || type == ColumnType::SmallInt || type == ColumnType::Identity;
}

// Digits after the point in the shortest text of the value.
int decimalsOf(double value) {
    const QString text = ExportText::number(value);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(text.size() - point - 1);
}

// Numbers as wide as their longest text with the decimals every value needs (money: two); fewer
// decimals when that would be wider than a numeric field can be.
DbfField numberField(const ExportTable& table, int column) {
    const ColumnType type = table.column(column).type;
    std::vector<double> numbers;
    // Money starts at two decimals; Float rises to the most any value needs, capped at
    // maxDecimals; whole numbers stay at 0.
    int decimals = type == ColumnType::Money ? 2 : 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QVariant value = table.value(row, column);
        // NULLs are skipped, so they neither widen the field nor add decimals.
        if (!value.isValid())
            continue;
        numbers.push_back(value.toDouble());
        if (type == ColumnType::Float)
            decimals = std::max(decimals, std::min(decimalsOf(numbers.back()), maxDecimals));
    }
    const auto widthWith = [&numbers](int places) {
        // Starting at 1 gives a column holding only NULLs a one-byte field.
        qsizetype width = 1;
        for (const double number : numbers)
            width = std::max(width, QByteArray::number(number, 'f', places).size());
        return int(width);
    };
    int width = widthWith(decimals);
    // Too wide: give up as many decimals as there are bytes too many. Example:
    // 1234567.123456789012 with 12 decimals is 20 bytes wide, so decimals drop to 11 and the width
    // is measured again as 19; std::min keeps the width at 19 even when the whole part alone is
    // wider, and numberText then falls back to exponent form.
    if (width > maxNumberWidth) {
        decimals = std::max(0, decimals - (width - maxNumberWidth));
        width = std::min(maxNumberWidth, widthWith(decimals));
    }
    // The name is left empty here; fieldsOf fills it in.
    return {{}, 'N', width, decimals};
}

DbfField fieldFor(const ExportTable& table, int column, TextEncoding encoding) {
    const ExportColumn& info = table.column(column);
    if (isWhole(info.type) || info.type == ColumnType::Float || info.type == ColumnType::Money)
        return numberField(table, column);
    if (info.type == ColumnType::DateTime)
        return {{}, 'D', 8, 0};
    if (info.type == ColumnType::Boolean)
        return {{}, 'L', 1, 0};
    // Measured in bytes of the chosen encoding, so with UTF-8 a text with many non-ASCII
    // characters reaches the memo limit with fewer characters.
    const int longest = longestEncodedText(table, column, encoding);
    if (longest > maxCharacterWidth)
        return {{}, 'M', 10, 0};
    // A declared width wider than every value is kept; the clamp gives an empty column one byte.
    return {{}, 'C', std::clamp(std::max(info.width, longest), 1, maxCharacterWidth), 0};
}

std::vector<DbfField> fieldsOf(const ExportTable& table, TextEncoding encoding) {
    QStringList titles;
    for (const ExportColumn& column : table.columns())
        titles << column.title;
    FieldNameRules rules;
    rules.maxLength = 10;
    rules.upperCase = true;
    // All titles are fitted in one call, so the ten-character cut is applied to the whole set of
    // names together.
    const QStringList names = fittedFieldNames(titles, rules);
    std::vector<DbfField> fields;
    for (int column = 0; column < table.columnCount(); ++column) {
        DbfField field = fieldFor(table, column, encoding);
        field.name = names[column].toLatin1();
        fields.push_back(field);
    }
    return fields;
}

// dBase stores header numbers little-endian.
void appendLittleEndian32(QByteArray& bytes, quint32 value) {
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

void appendLittleEndian16(QByteArray& bytes, quint16 value) {
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

// Header layout: version (0x83 with a memo file, 0x03 without), last-update date as year - 1900,
// month and day, record count, header length, record length, 17 reserved bytes, language driver,
// then 2 more reserved bytes, the descriptors and a CR terminator.
QByteArray headerOf(const std::vector<DbfField>& fields, int rowCount, bool withMemo, TextEncoding encoding) {
    // Example: fields 10, 8 and 1 bytes wide make records of 20 bytes.
    int recordWidth = 1; // the deletion flag
    for (const DbfField& field : fields)
        recordWidth += field.width;
    const QDate today = QDate::currentDate();
    QByteArray header;
    header.append(char(withMemo ? 0x83 : 0x03));
    header.append(char(today.year() - 1900)).append(char(today.month())).append(char(today.day()));
    appendLittleEndian32(header, quint32(rowCount));
    // 32 header bytes, 32 per descriptor and the CR terminator: three fields give 129.
    appendLittleEndian16(header, quint16(32 + 32 * fields.size() + 1));
    appendLittleEndian16(header, quint16(recordWidth));
    header.append(17, '\0');
    header.append(encoding == TextEncoding::Windows1252 ? languageDriver1252 : '\0');
    header.append(2, '\0');
    for (const DbfField& field : fields) {
        // 11 name bytes, zero-padded and cut, then type, 4 reserved, width, decimals and 14
        // reserved: 32 bytes in all.
        QByteArray descriptor = field.name.leftJustified(11, '\0', true);
        descriptor.append(field.type);
        descriptor.append(4, '\0');
        descriptor.append(char(field.width)).append(char(field.decimals));
        descriptor.append(14, '\0');
        header.append(descriptor);
    }
    header.append('\r');
    return header;
}

// The numeric text of a value, right-aligned in the field; in exponent form when even the whole
// part would not fit.
QByteArray numberText(double value, const DbfField& field) {
    QByteArray text = QByteArray::number(value, 'f', field.decimals);
    if (text.size() > field.width)
        text = QByteArray::number(value, 'E', std::max(0, field.width - 7));
    // Truncating rightJustified keeps the text at exactly the field width.
    return text.rightJustified(field.width, ' ', true);
}

// The texts of memo fields, in dBase III blocks: each text ends with two 0x1A bytes and fills
// whole blocks; block 0 holds the number of the next free block.
class DbtMemoFile {
public:
    bool open(const QString& path) {
        file_.setFileName(path);
        if (!file_.open(QIODevice::WriteOnly))
            return false;
        QByteArray header(memoBlockSize, '\0');
        header[16] = 0x03;
        return file_.write(header) == memoBlockSize;
    }
    // The block the text starts in; 0 (no memo) for an empty text.
    quint32 append(QByteArray text) {
        if (text.isEmpty())
            return 0;
        text.replace('\x1a', ' '); // the end-of-memo byte cannot stand inside a memo
        text.append("\x1a\x1a");
        const quint32 block = nextBlock_;
        const qsizetype blocks = (text.size() + memoBlockSize - 1) / memoBlockSize;
        text.append(blocks * memoBlockSize - text.size(), '\0');
        // A failed write is only remembered; finish reports it.
        if (file_.write(text) != text.size())
            failed_ = true;
        nextBlock_ += quint32(blocks);
        return block;
    }
    bool finish() {
        QByteArray next;
        appendLittleEndian32(next, nextBlock_);
        // The seek goes back so that the first four bytes of the header block are overwritten with
        // the next free block.
        const bool written = !failed_ && file_.seek(0) && file_.write(next) == 4;
        file_.close();
        return written && file_.error() == QFileDevice::NoError;
    }

private:
    QFile file_;
    // Block 0 is the header, so texts start at block 1.
    quint32 nextBlock_ = 1;
    bool failed_ = false;
};

QByteArray fieldBytes(const QVariant& value, const DbfField& field, TextEncoding encoding,
                      DbtMemoFile& memo) {
    // L fields are handled before the NULL test because a NULL logical is '?', not a blank.
    if (field.type == 'L')
        return value.isValid() ? QByteArray(1, value.toBool() ? 'T' : 'F') : QByteArray(1, '?');
    if (!value.isValid())
        return QByteArray(field.width, ' ');
    switch (field.type) {
    case 'N':
        return numberText(value.toDouble(), field);
    case 'D':
        // Only the date survives; the time of day is dropped.
        return value.toDateTime().date().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    case 'M': {
        const quint32 block = memo.append(CodePage::encoded(value.toString(), encoding));
        // The memo's block number, as text right-aligned in the 10 bytes; an empty text is stored
        // as blanks, like a NULL.
        return block == 0 ? QByteArray(field.width, ' ')
                          : QByteArray::number(block).rightJustified(field.width, ' ');
    }
    default:
        // The encoded text, cut to the field width and padded with blanks.
        return CodePage::encodedCut(value.toString(), encoding, field.width).leftJustified(field.width, ' ');
    }
}

} // namespace

// Same directory and complete base name as the table. Example: "DATA.DBF" gives "DATA.DBT", while
// "data.Dbf" or a path without a suffix gives ".dbt".
QString DbfWriter::memoPathOf(const QString& path) {
    const QFileInfo info(path);
    const bool upper = info.suffix() == info.suffix().toUpper() && !info.suffix().isEmpty();
    return info.dir().filePath(info.completeBaseName() +
                               (upper ? QStringLiteral(".DBT") : QStringLiteral(".dbt")));
}

QStringList DbfWriter::companions(const QString& path) const {
    const QString memo = memoPathOf(path);
    // Names the memo file only when it exists at the time of the call.
    return QFile::exists(memo) ? QStringList{memo} : QStringList{};
}

bool DbfWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                      const ExportRowProgress& progress, QString* error) const {
    // The fields are settled before anything is opened, because they decide the header's version
    // byte and whether a memo file is needed.
    const std::vector<DbfField> fields = fieldsOf(table, options.encoding);
    const bool withMemo =
        std::any_of(fields.begin(), fields.end(), [](const DbfField& f) { return f.type == 'M'; });
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = tr("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    DbtMemoFile memo;
    if (withMemo && !memo.open(memoPathOf(path))) {
        *error = tr("The memo file beside %1 cannot be written.").arg(path);
        return false;
    }
    // The row count is written up front because every row of the table becomes a record.
    file.write(headerOf(fields, table.rowCount(), withMemo, options.encoding));
    for (int row = 0; row < table.rowCount(); ++row) {
        // A leading blank marks the record as not deleted.
        QByteArray record(1, ' ');
        for (int column = 0; column < table.columnCount(); ++column)
            record += fieldBytes(table.value(row, column), fields[size_t(column)], options.encoding, memo);
        file.write(record);
        if (!progressAfter(progress, row + 1, table.rowCount()))
            return false;
    }
    // 0x1A marks the end of the records.
    file.write("\x1a");
    file.close();
    // memo.finish runs only when the table file closed without error.
    if (file.error() != QFileDevice::NoError || (withMemo && !memo.finish())) {
        *error = tr("%1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
