/*
 * Sorts moments into text, date or date-time cells for Excel and converts them to libxlsxwriter's
 * date-time form.
 */
#include "reports/ExcelDates.h"

namespace ExcelDates {

namespace {

constexpr int firstExcelYear = 1900;

} // namespace

Kind kindOf(const QDateTime& moment) {
    if (!moment.isValid() || moment.date().year() < firstExcelYear)
        return Kind::Text;
    return moment.time() == QTime(0, 0) ? Kind::Date : Kind::DateTime;
}

lxw_datetime excelDateTime(const QDateTime& moment) {
    const QDate day = moment.date();
    const QTime time = moment.time();
    // Milliseconds become a fraction of a second: 14:05:30.250 gives 30.25 seconds.
    return {day.year(),  day.month(),   day.day(),
            time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
}

} // namespace ExcelDates
