/*
 * Turns one text from an import source into a QVariant for a column's type, or into an empty value
 * with a translated reason. of trims the text, treats blank text as NULL and picks a reader by
 * column type. Numbers go through numberOf. Dates go through dateOf, which tries the source's
 * chosen format first, then ISO date-times, then a bare ISO date. The helpers keep no state apart
 * from their compiled regular expressions, so calls need no order.
 */
#include "exchange/ImportValue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace ImportValue {

namespace {

// Looks texts up under the "ImportValue" context, so translations are filed under that name rather
// than under a class.
QString tr(const char* text) {
    return QCoreApplication::translate("ImportValue", text);
}

// A time of day after the date: " H:MM" or " H:MM:SS"; midnight when there is none.
std::optional<QTime> timeOf(const QString& text) {
    // Empty means nothing followed the date, as with "3/7/2024", whose trailing capture is empty.
    if (text.isEmpty())
        return QTime(0, 0);
    // At least one blank must come before the hour, and nothing may trail. When the seconds group
    // is absent, captured(3) is empty and toInt gives 0.
    static const QRegularExpression clock(QStringLiteral("^\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = clock.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // " 9:05" gives 09:05:00. " 25:00" matches the pattern, but QTime rejects the hour, so the
    // result is nothing.
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

std::optional<QDateTime> fixedDateOf(const QString& text) {
    // Month comes first and day second. The rest of the text goes to timeOf: "3/7/2024 14:30"
    // gives month 3, day 7, year 2024 and " 14:30".
    static const QRegularExpression fixed(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})(.*)$"));
    const QRegularExpressionMatch m = fixed.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // QDate takes year, month and day, so "2/30/2024" is invalid here and dateOf goes on to the
    // ISO readers.
    const QDate day(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    const std::optional<QTime> time = timeOf(m.captured(4));
    if (day.isValid() && time)
        return QDateTime(day, *time);
    return std::nullopt;
}

// The workstation's short date format, with four-digit years or two (which fall in 1950-2049).
std::optional<QDateTime> workstationDateOf(const QString& text) {
    // A default-constructed QLocale, so the application's default locale decides the format.
    const QLocale locale;
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    QString fullYears = shortFormat;
    // A two-digit format such as "M/d/yy" becomes "M/d/yyyy" and is tried first, so "3/7/2024"
    // reads as 2024. A format that already has yyyy is tried twice unchanged.
    if (!fullYears.contains(QLatin1String("yyyy")))
        fullYears.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    for (const QString& format : {fullYears, shortFormat}) {
        // The date is the text up to the first blank; a time of day may follow.
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        // indexOf gives -1 when there is no blank, and left(-1) returns the whole text, so a date
        // with no time still parses.
        QDate day = locale.toDate(text.left(blank), format);
        if (!day.isValid())
            continue;
        // Qt reads "yy" into 1900-1999. With "M/d/yy", "3/7/24" comes back as 1924 and is moved to
        // 2024, while "3/7/87" stays 1987.
        if (!format.contains(QLatin1String("yyyy")) && day.year() < 1950)
            day = day.addYears(100);
        // The blank itself is passed on, because timeOf requires whitespace before the hour.
        const std::optional<QTime> time = timeOf(blank < 0 ? QString() : text.mid(blank));
        // If the date part parses but the rest is not a time, the next format is tried. After both
        // fail, the result is nothing.
        if (time)
            return QDateTime(day, *time);
    }
    return std::nullopt;
}

// Fixed and Workstation try their own reader first. Iso, and any text those readers reject, falls
// through to the ISO attempts.
std::optional<QDateTime> dateOf(const QString& text, DateFormat dates) {
    if (dates == DateFormat::Fixed)
        if (const std::optional<QDateTime> moment = fixedDateOf(text))
            return moment;
    if (dates == DateFormat::Workstation)
        if (const std::optional<QDateTime> moment = workstationDateOf(text))
            return moment;
    // The two formats are tried in order and the first valid result wins.
    for (const Qt::DateFormat format : {Qt::ISODate, Qt::ISODateWithMs}) {
        const QDateTime moment = QDateTime::fromString(text, format);
        if (moment.isValid())
            return moment;
    }
    // A date with no time part becomes midnight of that day.
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (day.isValid())
        return QDateTime(day, QTime(0, 0));
    return std::nullopt;
}

std::optional<double> numberOf(QString text) {
    // Every ',' and '$' is removed wherever it stands: "$1,234.50" becomes "1234.50", which is
    // 1234.5.
    text.remove(QLatin1Char(',')).remove(QLatin1Char('$'));
    bool ok = false;
    // The C locale keeps '.' as the decimal mark whatever the workstation's settings.
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Builds the format hint for the "is not a date" message, matching what dateOf accepts for each
// setting.
QString expectedDate(DateFormat dates) {
    switch (dates) {
    case DateFormat::Fixed:
        return QStringLiteral("M/D/YYYY or YYYY-MM-DD");
    case DateFormat::Workstation:
        return QLocale().dateFormat(QLocale::ShortFormat) + QStringLiteral(" or YYYY-MM-DD");
    case DateFormat::Iso:
        break;
    }
    return QStringLiteral("YYYY-MM-DD");
}

} // namespace

Result of(const QString& raw, const ColumnDef& column, DateFormat dates) {
    // Parsing uses the trimmed text. Text and Memo values keep raw, surrounding blanks included.
    const QString text = raw.trimmed();
    // Whitespace-only text gives an invalid QVariant (NULL) with an empty problem, for every
    // column type.
    if (text.isEmpty())
        return {};
    switch (column.type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity: {
        const std::optional<double> number = numberOf(text);
        // Fractions are refused: "3.5" differs from 3, so it is not a whole number, while "3.00"
        // reads as 3.
        if (!number || *number != qint64(*number))
            return {{}, tr("\"%1\" is not a whole number").arg(text)};
        return {qint64(*number), {}};
    }
    case ColumnType::Float:
    case ColumnType::Money: {
        const std::optional<double> number = numberOf(text);
        if (!number)
            return {{}, tr("\"%1\" is not a number").arg(text)};
        return {*number, {}};
    }
    case ColumnType::DateTime: {
        const std::optional<QDateTime> moment = dateOf(text, dates);
        if (!moment)
            return {{}, tr("\"%1\" is not a date (%2)").arg(text, expectedDate(dates))};
        return {*moment, {}};
    }
    case ColumnType::Boolean:
        // "true", "TRUE" and "1" read as true. Any other spelling, such as "yes", is refused.
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            return {true, {}};
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            return {false, {}};
        return {{}, tr("\"%1\" is neither True nor False").arg(text)};
    case ColumnType::Text:
        // The width is measured on the untrimmed text, so padding counts: with width 10, "
        // abcdefghi" (11 characters) is refused. A width of 0 or less sets no limit.
        if (column.width > 0 && raw.size() > column.width)
            return {{},
                    tr("\"%1\" is longer than the %2 characters the field holds").arg(raw).arg(column.width)};
        return {raw, {}};
    case ColumnType::Memo:
    case ColumnType::Blob:
        return {raw, {}};
    }
    // Reached only for a type value that no case above covers; the text is then kept as it came.
    return {raw, {}};
}

} // namespace ImportValue
