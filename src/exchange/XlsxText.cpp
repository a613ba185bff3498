#include "exchange/XlsxText.h"

namespace {

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Whether "_x" and four hex digits start at `at`, with a character after them.
bool spellingStartAt(const QString& text, qsizetype at) {
    if (at + 7 > text.size() || text.at(at) != QLatin1Char('_') || text.at(at + 1) != QLatin1Char('x'))
        return false;
    for (qsizetype i = at + 2; i < at + 6; ++i)
        if (!isHexDigit(text.at(i)))
            return false;
    return true;
}

// Whether an "_xHHHH_" spelling starts at `at`.
bool escapeAt(const QString& text, qsizetype at) {
    return spellingStartAt(text, at) && text.at(at + 6) == QLatin1Char('_');
}

// Whether an underscore at `at` would start an "_xHHHH_" spelling once the workbook is written:
// either the text holds one, or the four digits are followed by a control character, which the
// writer spells "_xHHHH_" too and whose leading underscore would end the spelling. Escaping an
// underscore that needs none costs nothing: "_x005F_" reads back as the underscore.
bool escapeOnceWrittenAt(const QString& text, qsizetype at) {
    return spellingStartAt(text, at) &&
           (text.at(at + 6) == QLatin1Char('_') || text.at(at + 6).unicode() < 0x20);
}

} // namespace

QString XlsxText::unescaped(const QString& text) {
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (escapeAt(text, i)) {
            plain += QChar(char16_t(text.mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 6;
        } else {
            plain += text.at(i);
        }
    }
    return plain;
}

QString XlsxText::withEscapedUnderscores(const QString& text) {
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString escaped;
    escaped.reserve(text.size() + 7);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (escapeOnceWrittenAt(text, i))
            escaped += QLatin1String("_x005F");
        escaped += text.at(i);
    }
    return escaped;
}
