/*
 * Converts between text and Windows-1252 bytes without a codec. Bytes below 0x80 and from 0xA0 map
 * to the same code point, and only 0x80..0x9F use the table. encodedCut cuts UTF-8 only at a
 * character boundary.
 */
#include "exchange/CodePage.h"

#include <array>

namespace CodePage {
namespace {

// The characters Windows-1252 puts at 0x80..0x9F; 0 where the code page leaves a byte unused.
constexpr std::array<char16_t, 32> high1252{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char byteOf(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return char(character);
    for (size_t i = 0; i < high1252.size(); ++i)
        if (high1252[i] != 0 && high1252[i] == character)
            return char(0x80 + i);
    return '?';
}

} // namespace

QByteArray windows1252(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t character : text.toUcs4())
        bytes.append(byteOf(character));
    return bytes;
}

QString fromWindows1252(QByteArrayView bytes) {
    // Each byte gives one UTF-16 unit, so the text has exactly as many units as there are bytes;
    // unused table slots keep the byte's own value.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const uchar b = uchar(byte);
        const char16_t high = b >= 0x80 && b < 0xA0 ? high1252[b - 0x80] : 0;
        *out++ = QChar(high != 0 ? high : char16_t(b));
    }
    return text;
}

QByteArray encoded(QStringView text, TextEncoding encoding) {
    return encoding == TextEncoding::Windows1252 ? windows1252(text) : text.toUtf8();
}

QByteArray encodedCut(QStringView text, TextEncoding encoding, int maxBytes) {
    QByteArray bytes = encoded(text, encoding);
    if (bytes.size() <= maxBytes)
        return bytes;
    qsizetype end = maxBytes;
    if (encoding == TextEncoding::Utf8)
        while (end > 0 && (uchar(bytes[end]) & 0xC0) == 0x80) // a continuation byte: back to its start
            --end;
    bytes.truncate(end);
    return bytes;
}

} // namespace CodePage
