/*
 * Builds RTF body text one UTF-16 unit at a time, so each unit is escaped, dropped or copied
 * according to its range.
 */
#include "reports/RtfText.h"

namespace RtfText {

QByteArray escaped(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += '\\';
            out += char(unit);
        } else if (unit == u'\t') {
            out += "\\tab ";
        } else if (unit == u'\n') {
            out += "\\line ";
        } else if (unit < 0x20) {
            continue;
        } else if (unit < 0x80) {
            out += char(unit);
        } else {
            out += "{\\u" + QByteArray::number(qint16(unit));
            // For example, é (0xE9) gives \'e9 after the Unicode value.
            out += unit >= 0xA0 && unit <= 0xFF ? "\\'" + QByteArray::number(unit, 16) : QByteArray("?");
            out += '}';
        }
    }
    return out;
}

} // namespace RtfText
