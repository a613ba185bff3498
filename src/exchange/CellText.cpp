/*
 * Turns spreadsheet numbers and serial dates into text. number rounds to 15 significant digits and
 * then picks whole, plain or exponent form by the rounded size. fromSerial splits a serial into
 * whole days from the epoch and seconds of the day, and falls back to number outside the calendar
 * range.
 */
#include "exchange/CellText.h"

#include <QLocale>
#include <cmath>

namespace CellText {
namespace {

constexpr int significantDigits = 15;
constexpr double largestPlain = 1e15;  // beyond: the digits a double holds run out
constexpr double smallestPlain = 1e-5; // below: more zeros than digits
constexpr qint64 secondsPerDay = 86400;
// Serial numbers of the years 1 and 9999, with room; beyond them no calendar date is meant.
constexpr double lowestSerial = -700000;
constexpr double highestSerial = 3000000;

} // namespace

QString number(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    const double shown = QString::number(value, 'g', significantDigits).toDouble();
    const double size = std::abs(shown);
    if (shown == 0)
        return QStringLiteral("0");
    if (size < largestPlain && shown == std::trunc(shown))
        return QString::number(qint64(shown));
    // For example, 0.00001234 stays plain, while 0.000001 falls below the limit and gives 1e-06.
    if (size >= smallestPlain && size < largestPlain)
        return QString::number(shown, 'f', QLocale::FloatingPointShortest);
    return QString::number(shown, 'g', QLocale::FloatingPointShortest);
}

QString truth(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString fromSerial(double serial, bool timeOnly, QDate epoch) {
    if (!std::isfinite(serial) || serial < lowestSerial || serial > highestSerial)
        return number(serial);
    const qint64 seconds = std::llround(serial * double(secondsPerDay));
    // This is floor division, so a negative serial lands on the day before: -0.25 is -21600
    // seconds, which is day -1 at 18:00:00.
    const qint64 days =
        seconds >= 0 ? seconds / secondsPerDay : -((-seconds + secondsPerDay - 1) / secondsPerDay);
    const QTime time = QTime(0, 0).addSecs(int(seconds - days * secondsPerDay));
    const QString timeText = time.toString(QStringLiteral("HH:mm:ss"));
    if (timeOnly)
        return timeText;
    const QString dateText = epoch.addDays(days).toString(Qt::ISODate);
    return time == QTime(0, 0) ? dateText : dateText + QLatin1Char('T') + timeText;
}

} // namespace CellText
