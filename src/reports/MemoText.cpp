/*
 * Splits memo text into literal and expression parts, then prints them against the values it is
 * given. parse scans for bracket pairs and passes each inside to readExpression. It keeps whatever
 * it cannot read as literal text, records only the first error, and merges neighbouring literals.
 * evaluate walks the parts. Fields and today's date are formatted through defaultText and page
 * numbers as plain integers. hideZeros drops zero numbers and empty dates.
 */
#include "reports/MemoText.h"

#include "i18n/RegionalDates.h"

#include <QDateTime>
#include <QLocale>

namespace MemoText {

namespace {

// One bracketed expression, without its brackets; false when it is none of ours.
bool readExpression(const QString& inside, Part& part) {
    // Keywords must match in case exactly, but spaces around them are allowed: [ PAGE# ] works,
    // [page#] does not.
    const QString trimmed = inside.trimmed();
    if (trimmed == QLatin1String("DATE")) {
        part.kind = Part::Kind::Date;
        return true;
    }
    if (trimmed == QLatin1String("PAGE#")) {
        part.kind = Part::Kind::Page;
        return true;
    }
    if (trimmed == QLatin1String("TOTALPAGES#")) {
        part.kind = Part::Kind::TotalPages;
        return true;
    }
    // <dataset>."<field>"
    const qsizetype dot = trimmed.indexOf(QLatin1String(".\""));
    // For _E."F", dot is 2 and the size is 6, so the field is mid(4, 1), "F"; _E."" passes this
    // test but fails the empty-field check below.
    if (dot <= 0 || !trimmed.endsWith(QLatin1Char('"')) || trimmed.size() < dot + 3)
        return false;
    part.kind = Part::Kind::Field;
    part.dataSet = trimmed.left(dot).trimmed();
    part.field = trimmed.mid(dot + 2, trimmed.size() - dot - 3);
    // A quote inside the field name means the text was not a single quoted name.
    return !part.dataSet.isEmpty() && !part.field.isEmpty() && !part.field.contains(QLatin1Char('"'));
}

void addLiteral(std::vector<Part>& parts, const QString& text) {
    if (text.isEmpty())
        return;
    // Merging keeps runs of literal text in one part, so an unreadable bracket joins the text
    // around it.
    if (!parts.empty() && parts.back().kind == Part::Kind::Literal)
        parts.back().literal += text;
    else
        parts.push_back({Part::Kind::Literal, text, {}, {}});
}

bool isZero(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() == 0.0;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return value.isNull() || !value.toDateTime().isValid();
    default:
        return false;
    }
}

} // namespace

bool Parsed::dependsOnPage() const {
    for (const Part& part : parts)
        if (part.kind == Part::Kind::Page || part.kind == Part::Kind::TotalPages)
            return true;
    return false;
}

Parsed parse(const QString& text) {
    Parsed parsed;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), at);
        if (open < 0) {
            addLiteral(parsed.parts, text.mid(at));
            break;
        }
        addLiteral(parsed.parts, text.mid(at, open - at));
        // The first ] after the [ closes it, so [a[b] is read as the one expression a[b, which
        // fails and stays literal.
        const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            // Only the first fault is reported, with its offset; later ones are still kept as
            // literal text.
            if (parsed.ok()) {
                parsed.error = QStringLiteral("A \"[\" without its \"]\".");
                parsed.errorOffset = int(open);
            }
            addLiteral(parsed.parts, text.mid(open));
            break;
        }
        Part part;
        if (readExpression(text.mid(open + 1, close - open - 1), part)) {
            parsed.parts.push_back(part);
        } else {
            if (parsed.ok()) {
                parsed.error = QStringLiteral("\"%1\" is neither a field (such as [_DataSet.\"Field\"]) nor "
                                              "DATE, PAGE# or TOTALPAGES#.")
                                   .arg(text.mid(open, close - open + 1));
                parsed.errorOffset = int(open);
            }
            addLiteral(parsed.parts, text.mid(open, close - open + 1));
        }
        at = close + 1;
    }
    return parsed;
}

QString defaultText(const QVariant& value) {
    // An invalid QVariant (no such field) and a null value both print as nothing.
    if (!value.isValid() || value.isNull())
        return {};
    // A default-constructed QLocale follows the application's default locale, so dates and decimal
    // marks match the user's region.
    const QLocale locale;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return locale.toString(value.toDate(), RegionalDates::shortDateFormat());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        const QString day = locale.toString(moment.date(), RegionalDates::shortDateFormat());
        return moment.time() == QTime(0, 0)
                   ? day
                   : day + QLatin1Char(' ') + locale.toString(moment.time(), QLocale::ShortFormat);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // Up to 15 significant digits; the group separator is stripped, so in an English locale
        // 1234567.5 prints as 1234567.5, not 1,234,567.5.
        return locale.toString(value.toDouble(), 'g', 15).remove(locale.groupSeparator());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Integers go through QString::number, so they never take locale separators.
        return QString::number(value.toLongLong());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

QString evaluate(const Parsed& parsed, const Values& values, bool hideZeros) {
    QString text;
    for (const Part& part : parsed.parts) {
        switch (part.kind) {
        case Part::Kind::Literal:
            text += part.literal;
            break;
        case Part::Kind::Field: {
            const QVariant value = values.field ? values.field(part.dataSet, part.field) : QVariant();
            // A missing field source leaves the value invalid, which prints nothing whether or not
            // zeros are hidden.
            if (!(hideZeros && isZero(value)))
                text += defaultText(value);
            break;
        }
        case Part::Kind::Date:
            text += defaultText(values.today);
            break;
        case Part::Kind::Page:
            text += QString::number(values.page);
            break;
        case Part::Kind::TotalPages:
            text += QString::number(values.totalPages);
            break;
        }
    }
    return text;
}

} // namespace MemoText
