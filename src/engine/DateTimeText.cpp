/*
 * Turns a date or date-time text into wall-clock milliseconds through ResultStore::wallClockMs.
 * Texts with dashes at offsets 4 and 7 are cut by fixed offsets without building a QString; any
 * other text goes through QDateTime's ISO parser.
 */
#include "engine/DateTimeText.h"

#include "engine/ResultStore.h"

#include <QDateTime>

namespace {

// Reads `count` digits from `at` as a number, or -1 on any non-digit, so a bad month, day or time
// field yields an invalid QDate or QTime.
int digits(const char* text, int at, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The milliseconds of a fraction that starts after the '.' at `at`: "5" is 500, "123456" is 123.
int milliseconds(const char* text, int at, int size) {
    int ms = 0;
    int scale = 100;
    for (int i = at; i < size && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
        ms += (text[i] - '0') * scale;
    return ms;
}

} // namespace

bool DateTimeText::read(const char* text, int size, std::int64_t* wallClockMs) {
    QDate date;
    QTime time(0, 0);
    if (size >= 10 && text[4] == '-' && text[7] == '-') {
        date = QDate(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
        // Needs at least "YYYY-MM-DD hh:mm" (16 characters); a bare date keeps the midnight time
        // set above.
        if (size >= 16 && (text[10] == 'T' || text[10] == ' ')) {
            const int seconds = size >= 19 ? digits(text, 17, 2) : 0;
            const int ms = size >= 21 && text[19] == '.' ? milliseconds(text, 20, size) : 0;
            time = QTime(digits(text, 11, 2), digits(text, 14, 2), seconds, ms);
        }
    } else {
        const QDateTime parsed = QDateTime::fromString(QString::fromUtf8(text, size), Qt::ISODate);
        date = parsed.date();
        time = parsed.time();
    }
    if (!date.isValid() || !time.isValid())
        return false;
    *wallClockMs = ResultStore::wallClockMs(date, time);
    return true;
}
