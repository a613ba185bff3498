#pragma once

#include "engine/SqlDialect.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class DataSet;
class ResultStore;

// Where and when an event takes place, as far as bookings go. An event runs on every day from
// its scheduled start to its scheduled end date, each day from its start to its end time; a
// missing or unreadable time stands for the start or the end of the day, and times that end
// before they start for the whole day.
struct Booking {
    QString eventNo;
    QString title;
    QString status;
    QString instructor;
    QVariant classroom; // the classroom's id; null: none
    QDate start;
    QDate end; // invalid: the start date
    QString startTime;
    QString endTime;

    // The event row current in a data set over TrainingEvent (its edit buffer while edited).
    static Booking fromDataSet(const DataSet& events);
    QDate lastDay() const { return end.isValid() && end > start ? end : start; }
    // Minutes of the day [from, to) the event takes on each of its days.
    std::pair<int, int> dailyMinutes() const;
};

// Two events that book the same classroom or instructor at overlapping times.
struct BookingConflict {
    Booking event;
    Booking other;
    bool classroom = false;
    bool instructor = false;
};

// Finds events that book a classroom or an instructor twice. Canceled events book nothing, nor
// do events without a scheduled start date.
class BookingConflicts {
public:
    // `canceledTexts`: the status texts that mean Canceled (every language's word).
    BookingConflicts(const QSqlDatabase& db, const SqlDialect& dialect, QStringList canceledTexts);

    // Whether two events' days and times overlap (an end touching a start is no overlap).
    static bool timesOverlap(const Booking& a, const Booking& b);
    // The conflict between two events, if any: both book something the other does too at an
    // overlapping time, and neither is canceled.
    bool conflict(const Booking& a, const Booking& b, BookingConflict* found) const;

    // The conflicts the event would have with the stored events once stored as it is now.
    std::vector<BookingConflict> conflictsOf(const Booking& event) const;
    // Every conflict among stored events that have a day on or after `from`, each pair once.
    std::vector<BookingConflict> all(const QDate& from) const;

    // The conflicts as result rows: EventNo, EventTitle, StartDate, EndDate, Times, OtherEventNo,
    // OtherTitle, OtherStartDate, OtherEndDate, OtherTimes, Shared.
    static std::shared_ptr<ResultStore> toStore(const std::vector<BookingConflict>& conflicts);

    // The lines that name the other events of conflicts: number, title, dates, what is shared.
    static QString describe(const std::vector<BookingConflict>& conflicts);

private:
    bool isCanceled(const Booking& booking) const;
    std::vector<Booking> read(const QString& condition, const QVariantList& values) const;

    QSqlDatabase db_;
    const SqlDialect& dialect_;
    QStringList canceledTexts_;
};
