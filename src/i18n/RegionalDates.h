#pragma once

#include <QDateTime>
#include <QString>

// Dates as the user writes them: the regional short date format, always with four-digit years
// ("yy" would read 31.12.26 as 1926).
namespace RegionalDates {
QString shortDateFormat();
// A typed date in the short date format or in ISO 8601 (with or without a time of day);
// invalid when the text is neither. A date without a time means midnight at its start.
QDateTime read(const QString& text);
} // namespace RegionalDates
