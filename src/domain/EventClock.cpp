#include "domain/EventClock.h"

#include <QRegularExpression>

std::optional<QTime> EventClock::parse(const QString& text) {
    // Hours, optional minutes after ':', '.' or 'h', optional AM/PM (with or without dots).
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})(?:\\s*[:.hH]\\s*(\\d{2}))?\\s*(?:([aApP])\\.?\\s*[mM]?\\.?)?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int hour = match.captured(1).toInt();
    const int minute = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    const QString half = match.captured(3).toLower();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (half == QLatin1String("p") ? 12 : 0);
    } else if (match.captured(2).isEmpty()) {
        return std::nullopt; // a bare number is too likely a typing slip to be read as an hour
    }
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return QTime(hour, minute);
}
