/*
 * Reads a typed date, first in the locale's short date format and then as ISO 8601.
 * shortDateFormat widens that format to four-digit years. read uses the text's length to choose
 * between an ISO date and an ISO date with a time of day.
 */
#include "i18n/RegionalDates.h"

#include <QLocale>

QString RegionalDates::shortDateFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Each "yy" becomes "yyyy" only when the format has no "yyyy" already, so "dd.MM.yy" becomes
    // "dd.MM.yyyy" and "dd.MM.yyyy" is left alone.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QDateTime RegionalDates::read(const QString& text) {
    const QString trimmed = text.trimmed();
    const QDate regional = QLocale().toDate(trimmed, shortDateFormat());
    if (regional.isValid())
        return QDateTime(regional, QTime(0, 0));
    // Ten characters is the length of a bare ISO date, "YYYY-MM-DD", so any longer text is read as
    // a date followed by a time.
    if (trimmed.size() > 10) { // a time of day follows the date
        const QDateTime isoDateTime = QDateTime::fromString(trimmed, Qt::ISODate);
        return isoDateTime.isValid() ? QDateTime(isoDateTime.date(), isoDateTime.time()) // as written
                                     : QDateTime();
    }
    const QDate isoDate = QDate::fromString(trimmed, Qt::ISODate);
    return isoDate.isValid() ? QDateTime(isoDate, QTime(0, 0)) : QDateTime();
}
