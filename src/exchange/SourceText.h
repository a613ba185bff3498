#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Values of a typed source as the texts import sources give: numbers with "." decimals and no
// thousands separator, dates and times in ISO 8601, truth values "True" and "False".
namespace SourceText {

// The shortest text that reads back as the same number; empty for what is no number (NaN,
// infinity).
QString number(double value);
// "2024-03-05"; empty for an invalid date.
QString date(QDate value);
// "14:30:00", with milliseconds when there are any; empty for an invalid time.
QString time(QTime value);
// "2024-03-05T14:30:00", with milliseconds when there are any; empty for an invalid moment.
QString dateTime(const QDateTime& value);
QString truth(bool value);

} // namespace SourceText
