#include "exchange/XlsxText.h"

namespace {

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Whether an "_xHHHH_" spelling starts at `at`.
bool escapeAt(const QString& text, qsizetype at) {
    if (at + 7 > text.size() || text.at(at) != QLatin1Char('_') || text.at(at + 1) != QLatin1Char('x') ||
        text.at(at + 6) != QLatin1Char('_'))
        return false;
    for (qsizetype i = at + 2; i < at + 6; ++i)
        if (!isHexDigit(text.at(i)))
            return false;
    return true;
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
        if (escapeAt(text, i))
            escaped += QLatin1String("_x005F");
        escaped += text.at(i);
    }
    return escaped;
}
