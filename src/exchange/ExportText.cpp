/*
 * Turns values into text by fixed rules that ignore the workstation's locale, with optional
 * grouping of thousands. of picks the function by column type. Each numeric function passes its
 * plain text through withGrouping.
 */
#include "exchange/ExportText.h"

#include <QLocale>
#include <cmath>

namespace ExportText {

namespace {

// "1234567" -> "1,234,567"; the sign and the decimals stay as they are.
QString grouped(const QString& plain) {
    // Example: "-1234567.5" has start 1 and end 8. Commas go in at 5, then at 2, giving
    // "-1,234,567.5". Stopping above start keeps a comma from landing right after the sign.
    const qsizetype start = plain.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype end = plain.indexOf(QLatin1Char('.'));
    if (end < 0)
        end = plain.size();
    QString result = plain;
    for (qsizetype at = end - 3; at > start; at -= 3)
        result.insert(at, QLatin1Char(','));
    return result;
}

QString withGrouping(const QString& plain, Grouping grouping) {
    return grouping == Grouping::Thousands ? grouped(plain) : plain;
}

} // namespace

QString date(const QDateTime& moment) {
    const QDate day = moment.date();
    // Month and day are not padded, and the year is padded to four digits, so 7 March 2024 is
    // "3/7/2024".
    QString text =
        QStringLiteral("%1/%2/%3").arg(day.month()).arg(day.day()).arg(day.year(), 4, 10, QLatin1Char('0'));
    const QTime time = moment.time();
    // A midnight or invalid time adds nothing, so a date-only value and a moment at midnight read
    // the same.
    if (time.isValid() && time != QTime(0, 0))
        text += QStringLiteral(" %1:%2:%3")
                    .arg(time.hour())
                    .arg(time.minute(), 2, 10, QLatin1Char('0'))
                    .arg(time.second(), 2, 10, QLatin1Char('0'));
    return text;
}

QString number(double value, Grouping grouping) {
    // Negative zero compares equal to zero too, so it also comes out as "0".
    if (value == 0)
        return QStringLiteral("0");
    // The shortest text that reads back as the same number, never in exponent form.
    QString plain = QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
    return withGrouping(plain, grouping);
}

QString whole(qlonglong value, Grouping grouping) {
    return withGrouping(QString::number(value), grouping);
}

QString money(double value, Grouping grouping) {
    // Example: -1234.5 with grouping gives "-$1,234.50". The sign is dropped when the amount
    // rounds to zero cents, so -0.004 gives "$0.00", not "-$0.00".
    const QString amount = withGrouping(QString::number(std::fabs(value), 'f', 2), grouping);
    return value < 0 && std::round(value * 100) != 0 ? QStringLiteral("-$") + amount
                                                     : QStringLiteral("$") + amount;
}

QString boolean(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString of(const QVariant& value, ColumnType type, Grouping grouping) {
    // An invalid QVariant and a null one of some type both give empty text.
    if (!value.isValid() || value.isNull())
        return {};
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
        return whole(value.toLongLong(), grouping);
    case ColumnType::Float:
        return number(value.toDouble(), grouping);
    case ColumnType::Money:
        return money(value.toDouble(), grouping);
    case ColumnType::Boolean:
        return boolean(value.toBool());
    case ColumnType::DateTime:
        return date(value.toDateTime());
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        return value.toString();
    }
    // Reached only for a type outside the enumerators.
    return value.toString();
}

} // namespace ExportText
