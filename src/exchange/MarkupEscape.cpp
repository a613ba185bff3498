/*
 * Escapes a text for one of three markup targets in a single pass, with html, xmlText and
 * xmlAttribute each calling escaped with their own Target. Each UTF-16 unit is checked in turn. A
 * valid surrogate pair is copied whole, and a unit XML cannot carry becomes U+FFFD. The markup
 * characters and line breaks take the form their target needs, and every other unit is copied as
 * it is.
 */
#include "exchange/MarkupEscape.h"

namespace MarkupEscape {

namespace {

enum class Target { Html, XmlText, XmlAttribute };

bool xmlCanCarry(char16_t c) {
    return c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r';
}

QString escaped(const QString& text, Target target) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A high surrogate followed by a low one is a single character outside the BMP, so both
        // units are copied and i skips the second.
        const bool pairedSurrogate = QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                                     QChar::isLowSurrogate(text.at(i + 1).unicode());
        if (pairedSurrogate) {
            out += text.at(i);
            out += text.at(++i);
            continue;
        }
        // Only lone surrogates can reach this test, since pairs were taken above; U+FFFE and
        // U+FFFF are not XML characters either.
        if (!xmlCanCarry(c) || QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            out += QChar(QChar::ReplacementCharacter);
            continue;
        }
        switch (c) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += target == Target::XmlText ? QStringLiteral("\"") : QStringLiteral("&quot;");
            break;
        case u'\'':
            out += target == Target::Html ? QStringLiteral("&#39;") : QStringLiteral("'");
            break;
        case u'\r':
            // In HTML a CR LF pair gives one <br>, not two, because i steps past the LF: "a", CR,
            // LF, "b" becomes "a<br>b".
            if (target == Target::Html) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                    ++i;
                out += QLatin1String("<br>");
            } else {
                out += QLatin1String("&#13;");
            }
            break;
        case u'\n':
            out += target == Target::Html           ? QStringLiteral("<br>")
                   : target == Target::XmlAttribute ? QStringLiteral("&#10;")
                                                    : QStringLiteral("\n");
            break;
        case u'\t':
            out += target == Target::XmlAttribute ? QStringLiteral("&#9;") : QStringLiteral("\t");
            break;
        default:
            out += QChar(c);
        }
    }
    return out;
}

} // namespace

QString html(const QString& text) {
    return escaped(text, Target::Html);
}

QString xmlText(const QString& text) {
    return escaped(text, Target::XmlText);
}

QString xmlAttribute(const QString& text) {
    return escaped(text, Target::XmlAttribute);
}

} // namespace MarkupEscape
