/*
 * Reads a free-text time. Four bare digits are taken as hours and minutes; otherwise the text is
 * read as hours, optional minutes after ':', '.' or 'h', and an optional AM/PM mark. Anything that
 * does not match, or gives an hour above 23 or a minute above 59, yields no time.
 */
#include "domain/EventTimeText.h"

#include <QRegularExpression>

namespace EventTimeText {

std::optional<QTime> read(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})(?:\\s*[:.hH]\\s*(\\d{2})?)?\\s*(?:([aApP])\\.?\\s*[mM]?\\.?)?\\s*$"));
    static const QRegularExpression fourDigits(QStringLiteral("^\\s*(\\d{2})(\\d{2})\\s*$"));
    int hour = -1;
    int minute = 0;
    QString half;
    // The general pattern takes at most two hour digits, so four digits in a row can only match
    // here. For example, "1430" gives 14:30.
    if (const auto m = fourDigits.match(text); m.hasMatch()) {
        hour = m.captured(1).toInt();
        minute = m.captured(2).toInt();
    } else if (const auto m2 = pattern.match(text); m2.hasMatch()) {
        hour = m2.captured(1).toInt();
        minute = m2.captured(2).isEmpty() ? 0 : m2.captured(2).toInt();
        half = m2.captured(3).toLower();
    } else {
        return std::nullopt;
    }
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // 12 % 12 turns 12 AM into 0, and PM adds 12. For example, "12 pm" gives 12 and "2 pm"
        // gives 14.
        hour = hour % 12 + (half == QLatin1String("p") ? 12 : 0);
    }
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return QTime(hour, minute);
}

} // namespace EventTimeText
