/*
 * Reads the styles part of an .xlsx package and records, for each cell style, whether its number
 * format shows a number, date, time or date-time. Custom format codes are judged by the letters
 * left once literal parts are taken out. Built-in format ids are judged by fixed ranges. read
 * collects the custom formats as it meets them and then gives each xf of cellXfs a kind in
 * document order, so kindOf can look a cell's style index up directly.
 */
#include "exchange/XlsxCellStyles.h"

#include "exchange/OfficePackage.h"

#include <QHash>
#include <QXmlStreamReader>

namespace {

// The kinds of Excel's built-in formats that show dates and times.
XlsxCellStyles::Kind builtInKind(int id) {
    using K = XlsxCellStyles::Kind;
    // Built-in ids 14 to 17 show dates, 18 to 21 and 45 to 47 times, and 22 a date with a time;
    // every other id counts as a number.
    if (id >= 14 && id <= 17)
        return K::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return K::Time;
    return id == 22 ? K::DateTime : K::Number;
}

// The code with what shows as it stands taken out: quoted text, bracketed colours, conditions
// and locales, characters after a backslash, and the fill and spacing characters after * and _.
QString formatLetters(const QString& code) {
    QString letters;
    // Only the first section, the one for positive numbers, decides the kind.
    const QString section = code.section(QLatin1Char(';'), 0, 0);
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'"') {
            const qsizetype close = section.indexOf(u'"', i + 1);
            // An unclosed quote or bracket drops the rest of the section.
            i = close < 0 ? section.size() : close;
        } else if (c == u'[') {
            const qsizetype close = section.indexOf(u']', i + 1);
            i = close < 0 ? section.size() : close;
        } else if (c == u'\\' || c == u'*' || c == u'_') {
            // This skips the one character that the backslash, * or _ governs.
            ++i;
        } else {
            letters += c.toLower();
        }
    }
    // The am/pm markers are taken out so that their 'm' is not read as a month.
    return letters.remove(QStringLiteral("am/pm")).remove(QStringLiteral("a/p"));
}

} // namespace

XlsxCellStyles::Kind XlsxCellStyles::kindOfFormat(const QString& code) {
    const QString letters = formatLetters(code);
    const bool hours = letters.contains(u'h') || letters.contains(u's');
    // An 'm' means month only when no hour or second letter is there: "mm/dd" gives Date, "mm:ss"
    // gives Time, and "yyyy-mm-dd hh:mm" gives DateTime.
    const bool days = letters.contains(u'd') || letters.contains(u'y') || (letters.contains(u'm') && !hours);
    if (days)
        return hours ? Kind::DateTime : Kind::Date;
    return hours ? Kind::Time : Kind::Number;
}

XlsxCellStyles::Kind XlsxCellStyles::kindOf(int style) const {
    // A negative or unknown style index is treated as a plain number.
    return style >= 0 && size_t(style) < kinds_.size() ? kinds_[size_t(style)] : Kind::Number;
}

std::optional<XlsxCellStyles> XlsxCellStyles::read(const QByteArray& stylesXml, const QString& part,
                                                   QString* error) {
    XlsxCellStyles styles;
    QHash<int, Kind> customFormats;
    QXmlStreamReader xml(stylesXml);
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The end of cellXfs is checked before non-start tokens are skipped; otherwise the flag
        // would never clear.
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // A missing numFmtId reads as 0, which builtInKind counts as Number.
        const int formatId = attributes.value(QLatin1String("numFmtId")).toInt();
        if (xml.name() == QLatin1String("numFmt")) {
            customFormats.insert(formatId,
                                 kindOfFormat(attributes.value(QLatin1String("formatCode")).toString()));
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellFormats = true;
        } else if (inCellFormats && xml.name() == QLatin1String("xf")) {
            // Custom formats take precedence over built-in ids, but only those met earlier in the
            // part count. The xf elements of cellStyleXfs are left out, because the flag is set
            // only inside cellXfs.
            styles.kinds_.push_back(customFormats.value(formatId, builtInKind(formatId)));
            // The xf's children are skipped, so none of them is read as a start element of its
            // own.
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) {
        *error = xmlPartError(xml, QString(), part);
        return std::nullopt;
    }
    return styles;
}
