// Dates typed into the search pages' date boxes, read in one of several regional formats. Any
// text either reads as no date or as one that, written in the short date format, reads back the
// same; and every date from year 1 to 9999 written in the format reads back as itself.
#include "FuzzCheck.h"

#include "i18n/RegionalDates.h"

#include <QLocale>

namespace {

const char* const localeNames[] = {"en_US", "en_GB", "de_DE", "fr_FR", "tr_TR", "ru_RU",
                                   "ja_JP", "nl_NL", "ar_EG", "fa_IR", "hi_IN", "ko_KR"};

QDate readBack(const QDate& date) {
    return RegionalDates::read(QLocale().toString(date, RegionalDates::shortDateFormat())).date();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const QLocale locale(QString::fromLatin1(localeNames[input.below(int(std::size(localeNames)))]));
    QLocale::setDefault(locale);
    const QDate first(1, 1, 1);
    const QDate date = first.addDays(input.below(int(first.daysTo(QDate(9999, 12, 31)) + 1)));
    FUZZ_CHECK(readBack(date) == date, QStringLiteral("%1 in %2 (%3) read back as %4")
                                           .arg(date.toString(Qt::ISODate), locale.name(),
                                                QLocale().toString(date, RegionalDates::shortDateFormat()),
                                                readBack(date).toString(Qt::ISODate)));

    const QString typed = QString::fromUtf8(input.rest());
    const QDateTime read = RegionalDates::read(typed);
    if (read.isValid() && read.date().year() >= 1 && read.date().year() <= 9999)
        FUZZ_CHECK(
            readBack(read.date()) == read.date(),
            QStringLiteral("%1 read as %2 in %3").arg(typed, read.toString(Qt::ISODate), locale.name()));
    return 0;
}
