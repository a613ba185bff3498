/*
 * Writes export text to a file in UTF-8 or Windows-1252, and writes a whole table as a head, one
 * text per row and a tail. ExportTextFile must be used in the order open, any number of << calls,
 * then close. open truncates the file and writes the byte order mark when asked; << encodes each
 * piece and writes it. A write failure is only remembered in failed_, and close reports it.
 * writeTextTable puts these together with ExportRows::forEach.
 */
#include "exchange/ExportTextFile.h"

#include "exchange/ExportRows.h"

#include <QCoreApplication>
#include <QDir>
#include <array>

namespace {

// The characters Windows-1252 puts at 0x80 to 0x9F; 0 where the code page has none. The rest of
// its upper half is Latin-1. (Qt's converter for this code page, through ICU, writes the control
// character SUB for a character the code page lacks; older programs expect '?'.)
constexpr std::array<char16_t, 32> windows1252Upper{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ASCII and the range A0 to FF map to the same byte value. Any other character is looked up among
// the table's entries, and its byte is 0x80 plus the entry's position. A character the table lacks
// becomes '?'.
char windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (size_t i = 0; i < windows1252Upper.size(); ++i)
        if (windows1252Upper[i] != 0 && windows1252Upper[i] == c)
            return char(0x80 + i);
    return '?';
}

QByteArray windows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    // Works on UTF-16 units, so a character beyond the first plane arrives as a surrogate pair and
    // is handled before the lookup.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            bytes += '?'; // one character beyond the first plane, one '?'
            ++i;
            continue;
        }
        bytes += windows1252Byte(c.unicode());
    }
    return bytes;
}

QString tr(const char* text) {
    return QCoreApplication::translate("ExportTextFile", text);
}

} // namespace

QByteArray encodedText(const QString& text, TextEncoding encoding) {
    return encoding == TextEncoding::Windows1252 ? windows1252(text) : text.toUtf8();
}

ExportTextFile::ExportTextFile(const QString& path, TextEncoding encoding, bool byteOrderMark)
    : file_(path), encoding_(encoding), byteOrderMark_(byteOrderMark && encoding == TextEncoding::Utf8) {}

bool ExportTextFile::open(QString* error) {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = tr("%1 cannot be written: %2")
                     .arg(QDir::toNativeSeparators(file_.fileName()), file_.errorString());
        return false;
    }
    // A failed mark does not fail open; it marks the file failed, so close reports the failure.
    if (byteOrderMark_ && file_.write("\xEF\xBB\xBF") != 3)
        failed_ = true;
    return true;
}

ExportTextFile& ExportTextFile::operator<<(const QString& text) {
    const QByteArray bytes = encodedText(text, encoding_);
    // After the first failure, later text is skipped and the failure waits for close.
    if (!failed_ && file_.write(bytes) != bytes.size())
        failed_ = true;
    return *this;
}

bool ExportTextFile::close(QString* error) {
    if (!file_.flush())
        failed_ = true;
    // The reason is taken before close, from the file as the writes and flush left it.
    const QString reason = file_.errorString();
    file_.close();
    if (failed_) {
        *error = tr("%1 cannot be written: %2").arg(QDir::toNativeSeparators(file_.fileName()), reason);
        return false;
    }
    return true;
}

bool writeTextTable(const QString& path, const ExportTable& table, const ExportRowProgress& progress,
                    const TextTableParts& parts, QString* error, TextEncoding encoding, bool byteOrderMark) {
    ExportTextFile file(path, encoding, byteOrderMark);
    if (!file.open(error))
        return false;
    file << parts.head;
    const bool finished = ExportRows::forEach(table, progress, [&](int row) { file << parts.row(row); });
    // The tail is written even when progress stopped the rows, so the text is complete up to the
    // last row written.
    file << parts.tail;
    // A write failure is reported ahead of a stop.
    if (!file.close(error))
        return false;
    // A stop sets the error text and returns false; ExportRun discards that text and reports only
    // the stop.
    if (!finished)
        *error = ExportRows::stoppedText();
    return finished;
}
