/*
 * Strips from text every UTF-16 unit that XML 1.0 does not allow, keeping whole surrogate pairs.
 */
#include "exchange/XmlText.h"

namespace {

bool allowed(char32_t c) {
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    return c != 0xFFFE && c != 0xFFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

} // namespace

QString xmlSafe(QStringView text) {
    QString safe;
    safe.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        // A high surrogate directly followed by a low one is copied as a pair. A lone surrogate on
        // either side fails allowed's D800–DFFF test and is dropped.
        if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            safe += c;
            safe += text[++at];
        } else if (allowed(c.unicode())) {
            safe += c;
        }
    }
    return safe;
}
