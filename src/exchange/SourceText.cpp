/*
 * Formats typed values as plain texts for import sources; number, date, time and dateTime give
 * empty text for non-finite or invalid values.
 */
#include "exchange/SourceText.h"

#include <QLocale>
#include <cmath>

namespace SourceText {

QString number(double value) {
    if (!std::isfinite(value))
        return {};
    // value == 0 turns -0.0 into 0.0, so it prints 0; the fixed format never uses an exponent, so
    // 1e20 prints with all its digits.
    return QString::number(value == 0 ? 0.0 : value, 'f', QLocale::FloatingPointShortest); // no "-0"
}

QString date(QDate value) {
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString time(QTime value) {
    if (!value.isValid())
        return {};
    // Milliseconds appear only when nonzero, so 14:30:00.250 keeps them and 14:30:00 does not.
    return value.toString(value.msec() != 0 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

QString dateTime(const QDateTime& value) {
    if (!value.isValid())
        return {};
    return date(value.date()) + QLatin1Char('T') + time(value.time());
}

QString truth(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace SourceText
