/*
 * Finds double bookings of classrooms and instructors among training events. read loads events
 * from TrainingEvent under an extra SQL condition. conflictsOf narrows the database to one event's
 * resource and days. all loads every event from a given day on and sweeps them by resource. Both
 * call conflict, which applies the final checks in C++ because the times are free text. describe
 * and toStore turn the results into message lines or result rows.
 */
#include "domain/BookingConflicts.h"

#include "domain/EventTimeText.h"
#include "engine/DataSet.h"
#include "engine/ResultStore.h"
#include "engine/Sql.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <map>

namespace {
// 1440 minutes: the end of a whole day in dailyMinutes.
constexpr int DayMinutes = 24 * 60;

// The order is fixed, because read takes the values back by position 0 to 8.
const char* const EventColumns[] = {"EventNo",          "EventTitle",  "Status",
                                    "InstructorCode",   "ClassroomID", "ScheduledStartDate",
                                    "ScheduledEndDate", "StartTime",   "EndTime"};

QString dateText(const QDate& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

// Gives "classroom", "instructor" or "classroom and instructor", which fills the "same %4" part of
// describe.
QString sharedText(const BookingConflict& c) {
    QStringList what;
    if (c.classroom)
        what << QStringLiteral("classroom");
    if (c.instructor)
        what << QStringLiteral("instructor");
    return what.join(QStringLiteral(" and "));
}

QString timesText(const Booking& b) {
    // Empty only when both times are empty. A single known time still shows, for example "09:00 -
    // ".
    return b.startTime.isEmpty() && b.endTime.isEmpty()
               ? QString()
               : QStringLiteral("%1 - %2").arg(b.startTime, b.endTime);
}
} // namespace

Booking Booking::fromDataSet(const DataSet& events) {
    // The text columns are trimmed; the classroom keeps its raw value, so it stays null when there
    // is no classroom.
    const auto text = [&](const char* column) { return events.text(QString::fromLatin1(column)).trimmed(); };
    Booking b;
    b.eventNo = text("EventNo");
    b.title = text("EventTitle");
    b.status = text("Status");
    b.instructor = text("InstructorCode");
    b.classroom = events.value(QStringLiteral("ClassroomID"));
    b.start = events.value(QStringLiteral("ScheduledStartDate")).toDateTime().date();
    b.end = events.value(QStringLiteral("ScheduledEndDate")).toDateTime().date();
    b.startTime = text("StartTime");
    b.endTime = text("EndTime");
    return b;
}

// Example: "09:00" to "12:30" gives {540, 750}. A missing end gives {540, 1440}. "14:00" to
// "10:00", or equal times, fall to b <= a and give the whole day {0, 1440}.
std::pair<int, int> Booking::dailyMinutes() const {
    const auto minutes = [](const QTime& t) { return t.hour() * 60 + t.minute(); };
    const std::optional<QTime> from = EventTimeText::read(startTime);
    const std::optional<QTime> to = EventTimeText::read(endTime);
    const int a = from ? minutes(*from) : 0;
    const int b = to ? minutes(*to) : DayMinutes;
    if (b <= a)
        return {0, DayMinutes};
    return {a, b};
}

BookingConflicts::BookingConflicts(const QSqlDatabase& db, const SqlDialect& dialect,
                                   QStringList canceledTexts)
    : db_(db), dialect_(dialect), canceledTexts_(std::move(canceledTexts)) {}

bool BookingConflicts::timesOverlap(const Booking& a, const Booking& b) {
    // An event without a start date books nothing. The day ranges are compared first, then the
    // daily minutes as half-open ranges. For example, 9-12 and 12-13 give 720 < 720, which is
    // false, so they do not overlap.
    if (!a.start.isValid() || !b.start.isValid())
        return false;
    if (a.start > b.lastDay() || b.start > a.lastDay())
        return false;
    const auto [aFrom, aTo] = a.dailyMinutes();
    const auto [bFrom, bTo] = b.dailyMinutes();
    return aFrom < bTo && bFrom < aTo;
}

bool BookingConflicts::isCanceled(const Booking& booking) const {
    return canceledTexts_.contains(booking.status.trimmed(), Qt::CaseInsensitive);
}

bool BookingConflicts::conflict(const Booking& a, const Booking& b, BookingConflict* found) const {
    // The same number is the same event. Without this check, an edited event would clash with its
    // own stored row.
    if (a.eventNo.compare(b.eventNo, Qt::CaseInsensitive) == 0 || isCanceled(a) || isCanceled(b))
        return false;
    // Classrooms are compared as ints, so the same id read as text or as a number still matches.
    const bool classroom =
        !a.classroom.isNull() && !b.classroom.isNull() && a.classroom.toInt() == b.classroom.toInt();
    const bool instructor =
        !a.instructor.isEmpty() && a.instructor.compare(b.instructor, Qt::CaseInsensitive) == 0;
    if (!(classroom || instructor) || !timesOverlap(a, b))
        return false;
    if (found)
        *found = {a, b, classroom, instructor};
    return true;
}

std::vector<Booking> BookingConflicts::read(const QString& condition, const QVariantList& values) const {
    QStringList columns;
    for (const char* c : EventColumns)
        columns << dialect_.quote(QString::fromLatin1(c));
    const QString start = dialect_.quote(QStringLiteral("ScheduledStartDate"));
    QSqlQuery query =
        Sql::prepare(db_, QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS NOT NULL AND %4")
                              .arg(columns.join(QStringLiteral(", ")),
                                   dialect_.table(QStringLiteral("TrainingEvent")), start, condition));
    query.setForwardOnly(true);
    for (const QVariant& v : values)
        query.addBindValue(v);
    Sql::exec(query);
    std::vector<Booking> bookings;
    while (query.next()) {
        Booking b;
        b.eventNo = query.value(0).toString().trimmed();
        b.title = query.value(1).toString().trimmed();
        b.status = query.value(2).toString().trimmed();
        b.instructor = query.value(3).toString().trimmed();
        // The classroom is normalised to int, so the sweep's toString() keys agree whatever type
        // the driver returns.
        b.classroom = query.value(4).isNull() ? QVariant() : QVariant(query.value(4).toInt());
        b.start = query.value(5).toDateTime().date();
        // Some drivers return dates as text. In that case the leading yyyy-MM-dd part, for example
        // of "yyyy-MM-dd hh:mm:ss", is parsed instead.
        if (!b.start.isValid())
            b.start = QDate::fromString(query.value(5).toString().left(10), Qt::ISODate);
        b.end = query.value(6).toDateTime().date();
        if (!b.end.isValid())
            b.end = QDate::fromString(query.value(6).toString().left(10), Qt::ISODate);
        b.startTime = query.value(7).toString().trimmed();
        b.endTime = query.value(8).toString().trimmed();
        bookings.push_back(std::move(b));
    }
    return bookings;
}

std::vector<BookingConflict> BookingConflicts::conflictsOf(const Booking& event) const {
    // An event that books nothing has nothing to clash with, so no query is run.
    if (!event.start.isValid() || isCanceled(event) ||
        (event.classroom.isNull() && event.instructor.isEmpty()))
        return {};
    const QString start = dialect_.quote(QStringLiteral("ScheduledStartDate"));
    const QString end = dialect_.quote(QStringLiteral("ScheduledEndDate"));
    // The database narrows by resource and days; times are free text, so they are compared here.
    const QString condition =
        QStringLiteral("%1 <> ? AND %2 < ? AND COALESCE(%3, %2) >= ? AND (%4 = ? OR %5 = ?)")
            .arg(dialect_.quote(QStringLiteral("EventNo")), start, end,
                 dialect_.quote(QStringLiteral("ClassroomID")),
                 dialect_.quote(QStringLiteral("InstructorCode")));
    // A missing resource is bound as a typed NULL. In SQL, "= NULL" is never true, so that column
    // matches nothing.
    const QVariant classroom =
        event.classroom.isNull() ? QVariant(QMetaType(QMetaType::Int)) : event.classroom;
    const QVariant instructor =
        event.instructor.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(event.instructor);
    std::vector<BookingConflict> conflicts;
    for (const Booking& other :
         read(condition, {event.eventNo, QDateTime(event.lastDay().addDays(1), QTime(0, 0)),
                          QDateTime(event.start, QTime(0, 0)), classroom, instructor})) {
        BookingConflict found;
        // conflict repeats the resource test in C++, so instructor case and classroom types follow
        // the same rules as in all().
        if (conflict(event, other, &found))
            conflicts.push_back(found);
    }
    return conflicts;
}

std::vector<BookingConflict> BookingConflicts::all(const QDate& from) const {
    // Keeps every event whose last stored day falls on or after `from`; events with no end date
    // are judged by their start date.
    const QString condition = QStringLiteral("COALESCE(%1, %2) >= ?")
                                  .arg(dialect_.quote(QStringLiteral("ScheduledEndDate")),
                                       dialect_.quote(QStringLiteral("ScheduledStartDate")));
    std::vector<Booking> events = read(condition, {QDateTime(from, QTime(0, 0))});
    std::erase_if(events, [this](const Booking& b) { return isCanceled(b); });
    // Sorting by start makes the inner loop's early stop correct, because every later entry starts
    // no earlier.
    std::sort(events.begin(), events.end(), [](const Booking& a, const Booking& b) {
        return a.start != b.start ? a.start < b.start : a.eventNo < b.eventNo;
    });
    // A sweep over the events in order of their start: each is compared only with those that
    // start before its last day is over.
    std::map<std::pair<QString, QString>, BookingConflict> found;
    // Each list keeps the sorted order. The j loop stops at the first event that starts after
    // list[i]'s last day, because no later one can overlap it.
    const auto sweep = [&](const auto& resourceOf) {
        std::map<QString, std::vector<const Booking*>> byResource;
        for (const Booking& b : events)
            if (const QString r = resourceOf(b); !r.isEmpty())
                byResource[r].push_back(&b);
        for (const auto& [resource, list] : byResource)
            for (size_t i = 0; i < list.size(); ++i)
                for (size_t j = i + 1; j < list.size() && list[j]->start <= list[i]->lastDay(); ++j) {
                    BookingConflict c;
                    if (!conflict(*list[i], *list[j], &c))
                        continue;
                    // The key is ordered so that a pair met by both sweeps lands on one entry.
                    // conflict sets both flags each time, so the overwrite loses nothing.
                    auto key = std::make_pair(c.event.eventNo, c.other.eventNo);
                    if (key.first > key.second) {
                        std::swap(key.first, key.second);
                        std::swap(c.event, c.other);
                    }
                    found.insert_or_assign(key, c);
                }
    };
    sweep([](const Booking& b) { return b.classroom.isNull() ? QString() : b.classroom.toString(); });
    // Uppercasing groups instructor codes without regard to case, as conflict compares them. Empty
    // codes give no group.
    sweep([](const Booking& b) { return b.instructor.toUpper(); });
    std::vector<BookingConflict> conflicts;
    for (auto& [key, c] : found)
        conflicts.push_back(c);
    // The results come out ordered by the first event's start, then by its number, whatever order
    // the map held them in.
    std::sort(conflicts.begin(), conflicts.end(), [](const BookingConflict& a, const BookingConflict& b) {
        return a.event.start != b.event.start ? a.event.start < b.event.start
                                              : a.event.eventNo < b.event.eventNo;
    });
    return conflicts;
}

QString BookingConflicts::describe(const std::vector<BookingConflict>& conflicts) {
    QStringList lines;
    for (const BookingConflict& c : conflicts) {
        const Booking& o = c.other;
        // Describes only the other event, for example `E2 "Safety" (d1 - d3, 09:00 - 12:00): same
        // classroom`. The date range is shortened to one date when the event lasts a single day.
        QString days = dateText(o.start);
        if (o.lastDay() != o.start)
            days += QStringLiteral(" - ") + dateText(o.lastDay());
        if (const QString times = timesText(o); !times.isEmpty())
            days += QStringLiteral(", ") + times;
        lines << QStringLiteral("%1 \"%2\" (%3): same %4").arg(o.eventNo, o.title, days, sharedText(c));
    }
    return lines.join(QLatin1Char('\n'));
}

std::shared_ptr<ResultStore> BookingConflicts::toStore(const std::vector<BookingConflict>& conflicts) {
    using K = ResultStore::Kind;
    std::vector<ResultStore::Column> columns;
    // Five columns per event: first without a prefix, then with "Other". The title column is named
    // OtherTitle rather than OtherEventTitle.
    for (const char* prefix : {"", "Other"}) {
        const QString p = QString::fromLatin1(prefix);
        columns.push_back({p + QStringLiteral("EventNo"), K::Text});
        columns.push_back(
            {p.isEmpty() ? QStringLiteral("EventTitle") : QStringLiteral("OtherTitle"), K::Text});
        columns.push_back({p + QStringLiteral("StartDate"), K::DateTime});
        columns.push_back({p + QStringLiteral("EndDate"), K::DateTime});
        columns.push_back({p + QStringLiteral("Times"), K::Text});
    }
    columns.push_back({QStringLiteral("Shared"), K::Text});
    auto store = std::make_shared<ResultStore>(std::move(columns));
    for (const BookingConflict& c : conflicts) {
        std::vector<QVariant> row;
        for (const Booking* b : {&c.event, &c.other})
            row.insert(row.end(), {b->eventNo, b->title, QDateTime(b->start, QTime(0, 0)),
                                   QDateTime(b->lastDay(), QTime(0, 0)), timesText(*b)});
        row.push_back(sharedText(c));
        store->appendRow(row);
    }
    return store;
}
