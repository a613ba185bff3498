#pragma once

#include <QDateTime>

// A moment as spreadsheets count it: days since 30 December 1899, the time of day as the
// fraction (Lotus 1-2-3's count, which Excel, Quattro Pro and LibreOffice share).
inline double spreadsheetSerial(const QDateTime& moment) {
    static const QDate epoch(1899, 12, 30);
    const QTime time = moment.time();
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return double(epoch.daysTo(moment.date())) + fraction;
}

inline bool hasTimeOfDay(const QDateTime& moment) {
    return moment.time().isValid() && moment.time() != QTime(0, 0);
}
