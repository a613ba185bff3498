/*
 * Turns the bytes of an old table's text fields into QString according to a Windows code page
 * number. The constructor settles on UTF-8, a Qt converter or the own Windows-1252 table. With an
 * unknown code page, the call operator stays undecided while texts are pure ASCII. It decides on
 * the first text beyond ASCII and keeps that choice for every later call on the same object.
 */
#include "exchange/CodePageText.h"

#include "exchange/CodePage.h"

#include <algorithm>

namespace {

// The name Qt's converters know a Windows code page number by.
QByteArray converterName(int codePage) {
    // Example: 1251 is not in the switch but lies in the 1250 to 1258 range, so it becomes
    // "windows-1251"; 850 falls through to "cp850".
    switch (codePage) {
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    case 10006:
        return "x-mac-greek";
    case 10007:
        return "x-mac-cyrillic";
    case 10029:
        return "x-mac-centraleurroman";
    default:
        break;
    }
    if (codePage == 874 || codePage == 949 || (codePage >= 1250 && codePage <= 1258))
        return "windows-" + QByteArray::number(codePage);
    return "cp" + QByteArray::number(codePage); // the DOS code pages: cp437, cp850, cp866, ...
}

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return uchar(byte) < 0x80; });
}

bool isUtf8(QByteArrayView bytes) {
    // Stateless: each text is judged on its own, with nothing carried over from an earlier call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return !utf8.hasError();
}

} // namespace

CodePageText::CodePageText(int codePage) {
    if (codePage == unknown) {
        kind_ = Kind::Undecided;
    } else if (codePage == utf8) {
        kind_ = Kind::Utf8;
    } else if (codePage != windows1252) {
        converter_ = QStringDecoder(converterName(codePage).constData(), QStringDecoder::Flag::Stateless);
        // A name Qt cannot convert leaves an invalid decoder, and the text is then read as
        // Windows-1252; 1252 itself skips the converter and keeps the member's default kind.
        kind_ = converter_.isValid() ? Kind::Converter : Kind::Windows1252;
    }
}

QString CodePageText::operator()(QByteArrayView bytes) {
    if (kind_ == Kind::Undecided) {
        if (isAscii(bytes))
            return QString::fromLatin1(bytes);
        kind_ = isUtf8(bytes) ? Kind::Utf8 : Kind::Windows1252;
    }
    switch (kind_) {
    case Kind::Utf8:
        return QString::fromUtf8(bytes);
    case Kind::Converter:
        return converter_(bytes);
    default:
        return CodePage::fromWindows1252(bytes);
    }
}
