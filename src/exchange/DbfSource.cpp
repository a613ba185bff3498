/*
 * Reads a dBase or FoxPro table record by record and hands each live record's cells, as texts, to
 * NamedFieldRows. DbfSource::read opens the table, parses its header with DbfHeader and opens a
 * memo file beside it when the fields need one. It then reads records of the header's length from
 * the end of the header on. DbfRecordText turns each field's bytes into text by field type,
 * reading memo texts through DbfMemoFile and text bytes through one CodePageText for the whole
 * table.
 */
#include "exchange/DbfSource.h"

#include "exchange/CodePageText.h"
#include "exchange/DbfHeader.h"
#include "exchange/DbfMemoFile.h"
#include "exchange/NamedFieldRows.h"
#include "exchange/SourceText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstring>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("DbfSource", text);
}

constexpr char liveRecord = ' ';
constexpr char deletedRecord = '*';
constexpr char endOfRecords = '\x1a';

QByteArrayView trimmedEnd(QByteArrayView bytes) {
    // Only the end is trimmed, and only spaces and NULs, so leading spaces in a text field stay.
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\0'))
        bytes.chop(1);
    return bytes;
}

QString trimmedLatin1(QByteArrayView bytes) {
    return QString::fromLatin1(bytes).trimmed();
}

// "12.50", " -3", "1,5" (a comma as decimal point); overflow stars and padding removed.
QString numberText(QByteArrayView bytes) {
    // Example: "**12,5 " loses its padding and stars and becomes "12.5".
    QString text = trimmedLatin1(bytes);
    while (text.startsWith(QLatin1Char('*')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char('*')))
        text.chop(1);
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

// "yyyyMMdd" as ISO 8601; blanks and zeros are no date; anything else is kept as it stands for
// the import to report.
QString dateText(QByteArrayView bytes) {
    const QString text = trimmedLatin1(bytes);
    // All zeros, such as "00000000", and all blanks mean no date and give an empty text.
    if (text.isEmpty() || text.count(QLatin1Char('0')) == text.size())
        return {};
    const QDate date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    return date.isValid() ? SourceText::date(date) : text;
}

QString logicalText(char byte) {
    switch (byte) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return SourceText::truth(true);
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return SourceText::truth(false);
    default:
        return {}; // '?' or blank: not known
    }
}

// FoxPro's date-time: the Julian day and the milliseconds since midnight, little-endian.
QString foxProDateTimeText(const char* data) {
    const quint32 day = qFromLittleEndian<quint32>(data);
    const quint32 milliseconds = qFromLittleEndian<quint32>(data + 4);
    // A day of 0 or eight blank bytes means no value.
    if (day == 0 || QByteArrayView(data, 8).trimmed().isEmpty())
        return {};
    const QDate date = QDate::fromJulianDay(qint64(day));
    // Milliseconds are cut to whole seconds: 45678901 becomes 45678000, that is 12:41:18.
    return SourceText::dateTime(QDateTime(date, QTime(0, 0)).addMSecs(qint64(milliseconds) / 1000 * 1000));
}

// FoxPro's currency: a 64-bit count of ten-thousandths, written out exactly.
QString currencyText(const char* data) {
    const qint64 value = qFromLittleEndian<qint64>(data);
    // The magnitude is taken as -(value + 1) + 1 in unsigned arithmetic so that the most negative
    // 64-bit value does not overflow on negation.
    const quint64 magnitude = value < 0 ? quint64(-(value + 1)) + 1 : quint64(value);
    QString text = QString::number(magnitude / 10000);
    // The fraction is padded to four digits and stripped of trailing zeros. Example: -12345 gives
    // "1" and "2345", so "-1.2345"; 25000 gives "2.5"; 30000 gives "3".
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return value < 0 ? QLatin1Char('-') + text : text;
}

QString doubleText(const char* data) {
    double value = 0;
    const quint64 bits = qFromLittleEndian<quint64>(data);
    // memcpy reinterprets the eight bytes as the double's own bits without breaking aliasing
    // rules.
    std::memcpy(&value, &bits, sizeof value);
    return SourceText::number(value);
}

// The cells of the table's records, memo texts fetched from the memo file.
class DbfRecordText {
public:
    // Keeps references, so the header and memo file must outlive it. The single CodePageText means
    // that an undecided code page, once settled by a text, holds for every later field, memos
    // included.
    DbfRecordText(const DbfHeader& header, DbfMemoFile& memos)
        : header_(header), memos_(memos), text_(header.codePage()) {}

    // Nothing, with the reason (naming the record and field) in error, when a memo cannot be read.
    std::optional<QStringList> cells(const QByteArray& record, quint32 recordNumber, QString* error) {
        QStringList cells;
        cells.reserve(qsizetype(header_.fields.size()));
        for (const DbfField& field : header_.fields) {
            QString reason;
            // field.offset plus its length lies inside the record, as DbfHeader::read checked the
            // fields against recordLength and read() only passes full records.
            const auto cell = cellOf(field, record.constData() + field.offset, &reason);
            if (!cell) {
                *error = tr("Record %1, field %2: %3").arg(recordNumber).arg(field.name, reason);
                return std::nullopt;
            }
            cells << *cell;
        }
        return cells;
    }

private:
    std::optional<QString> cellOf(const DbfField& field, const char* data, QString* error) {
        const QByteArrayView bytes(data, field.length);
        switch (field.type) {
        case 'N':
        case 'F':
            return numberText(bytes);
        case 'D':
            return dateText(bytes);
        case 'L':
            return logicalText(data[0]);
        // Fixed-size binary fields were checked to have their exact lengths, so the reads of 4 or
        // 8 bytes stay inside the field.
        case 'I':
        case '+':
            return QString::number(qFromLittleEndian<qint32>(data));
        case 'T':
        case '@':
            return foxProDateTimeText(data);
        case 'Y':
            return currencyText(data);
        case 'O':
            return doubleText(data);
        case 'B':
            return header_.visualFoxPro() ? doubleText(data) : QString(); // dBase: a binary memo
        case 'M':
            return memoText(bytes, error);
        case 'G':
        case 'P':
        case 'Q':
            return QString(); // pictures, objects and bytes are no text
        default:              // C, V and whatever else: text
            // Trailing space and NUL padding is removed before decoding.
            return text_(trimmedEnd(bytes));
        }
    }

    std::optional<QString> memoText(QByteArrayView bytes, QString* error) {
        quint32 block = 0;
        // A 4-byte field holds the block number in binary, little-endian; any other length holds
        // digits padded with spaces or NULs, and a blank field means no memo.
        if (bytes.size() == 4) {
            block = qFromLittleEndian<quint32>(bytes.data());
        } else {
            const QString digits = trimmedLatin1(trimmedEnd(bytes));
            bool isNumber = digits.isEmpty();
            // toUInt clears isNumber for a text that is not a whole number, such as "12a".
            block = digits.isEmpty() ? 0 : digits.toUInt(&isNumber);
            if (!isNumber) {
                *error = tr("The memo number \"%1\" is no number.").arg(digits);
                return std::nullopt;
            }
        }
        if (block == 0)
            return QString();
        // A missing memo file only counts as an error when a record actually names a memo block.
        if (!memos_.isOpen()) {
            *error = tr("The memo file beside the table (.dbt or .fpt) is missing.");
            return std::nullopt;
        }
        const auto memo = memos_.read(block, error);
        if (!memo)
            return std::nullopt;
        // FoxPro pictures and objects give an empty cell.
        if (!memo->text)
            return QString();
        // Programs that pad a memo's last block with NULs leave them inside the end mark.
        QByteArrayView memoBytes = memo->bytes;
        while (!memoBytes.isEmpty() && memoBytes.back() == '\0')
            memoBytes.chop(1);
        return text_(memoBytes);
    }

    const DbfHeader& header_;
    DbfMemoFile& memos_;
    CodePageText text_;
};

QStringList fieldNames(const DbfHeader& header) {
    QStringList names;
    for (const DbfField& field : header.fields)
        names << field.name;
    return names;
}

} // namespace

bool DbfSource::read(const SourceRowHandler& row, QString* error) {
    const QString shownPath = QDir::toNativeSeparators(path_);
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("%1 cannot be opened: %2").arg(shownPath, file.errorString());
        return false;
    }
    QString reason;
    const auto header = DbfHeader::read(file, &reason);
    if (!header) {
        *error = tr("%1 cannot be read. %2").arg(shownPath, reason);
        return false;
    }
    DbfMemoFile memos;
    // When memo fields exist but no memo file is found, memos stays closed, and an error comes
    // only from a record that names a memo.
    const QString memoPath = header->hasMemoFields() ? DbfMemoFile::besides(path_) : QString();
    if (!memoPath.isEmpty() && !memos.open(memoPath, header->dBase3Memos(), error))
        return false;

    NamedFieldRows rows(skipRows_, row);
    if (!rows.titles(fieldNames(*header)))
        return true;
    DbfRecordText text(*header, memos);
    // Records begin right after the header; one buffer of recordLength bytes is reused for each
    // record.
    file.seek(header->headerLength);
    QByteArray record(header->recordLength, Qt::Uninitialized);
    for (quint32 number = 1; number <= header->recordCount; ++number) {
        const qint64 got = file.read(record.data(), record.size());
        // Nothing read, or a short read beginning with the end-of-file byte, means the file holds
        // fewer records than its header says.
        if (got <= 0 || (record[0] == endOfRecords && got < record.size())) {
            *error = tr("%1 ends after %2 records; its header says it has %3.")
                         .arg(shownPath)
                         .arg(number - 1)
                         .arg(header->recordCount);
            return false;
        }
        if (got < record.size()) {
            *error = tr("Record %1 of %2 is cut off: the file ends inside it.").arg(number).arg(shownPath);
            return false;
        }
        // Deleted records are skipped but still counted, so record numbers in messages match the
        // table's own numbering.
        if (record[0] == deletedRecord)
            continue;
        // Any other first byte, a full record starting with 0x1A included, shows that the lengths
        // are out of step with the file.
        if (record[0] != liveRecord) {
            *error = tr("Record %1 of %2 does not start where a record should; the lengths in the "
                        "header do not match the file.")
                         .arg(number)
                         .arg(shownPath);
            return false;
        }
        const auto cells = text.cells(record, number, error);
        if (!cells)
            return false;
        if (!rows.take(*cells))
            return rows.stopped(error);
    }
    return true;
}
