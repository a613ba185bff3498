// Booking conflicts: the overlap of two events' days and times (a table of cases), the check
// against stored events, and the question the rule asks when an event is stored.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/BookingConflictRules.h"
#include "domain/BookingConflicts.h"
#include "domain/EventTimeText.h"
#include "domain/TTrainingDataModule.h"
#include "engine/Abort.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"

#include <QtTest>

namespace {
// "2024-05-06 9:00-12:00 R1 I1": start date, optional end date, times, classroom, instructor.
Booking booking(const QString& no, const QString& start, const QString& end, const QString& from,
                const QString& to, const QVariant& classroom = 1,
                const QString& instructor = QStringLiteral("I1"),
                const QString& status = QStringLiteral("Planned")) {
    // Builds a Booking from ISO date text. An empty end string gives an invalid QDate, and store()
    // writes that as a NULL end date. Times stay as the typed text, so reading them is left
    // entirely to the code under test.
    Booking b;
    b.eventNo = no;
    b.title = QStringLiteral("Event ") + no;
    b.status = status;
    b.instructor = instructor;
    b.classroom = classroom;
    // An empty or malformed start string yields an invalid date; the "no start date" row relies on
    // this to expect no conflict at all.
    b.start = QDate::fromString(start, Qt::ISODate);
    b.end = QDate::fromString(end, Qt::ISODate);
    b.startTime = from;
    b.endTime = to;
    return b;
}
} // namespace

// Registers Booking with the meta-type system so it can be a QTest data column in overlaps_data
// and be read back with QFETCH.
Q_DECLARE_METATYPE(Booking)

class TestBookingConflicts : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    // Created in init and released in cleanup, so db() and checker() are usable only inside a test
    // function.
    std::unique_ptr<TrainingDatabase> conn;

    QSqlDatabase db() const { return conn->database(); }
    BookingConflicts checker() const {
        // Bookings whose status is listed here are left out of every conflict. The rows show the
        // match ignores case: a status of "canceled" still counts.
        return BookingConflicts(db(), conn->dialect(), {QStringLiteral("Canceled")});
    }
    void store(const Booking& b) {
        // Inserts the fixture row with a plain INSERT rather than through a data set. An empty
        // instructor, a null classroom and an invalid end are written as typed NULLs. Dates are
        // stored as midnight date-times.
        Sql::run(db(),
                 QStringLiteral("INSERT INTO dbo.TrainingEvent (EventNo, EventTitle, Status, InstructorCode, "
                                "ClassroomID, ScheduledStartDate, ScheduledEndDate, StartTime, EndTime) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {b.eventNo, b.title, b.status,
                  b.instructor.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : b.instructor,
                  b.classroom.isNull() ? QVariant(QMetaType(QMetaType::Int)) : b.classroom,
                  QDateTime(b.start, QTime(0, 0)),
                  b.end.isValid() ? QVariant(QDateTime(b.end, QTime(0, 0)))
                                  : QVariant(QMetaType(QMetaType::QDateTime)),
                  b.startTime, b.endTime});
    }

private slots:
    // Each row pairs free text with the time EventTimeText::read must give, as "HH:mm", or an
    // empty string when the text must not be read as a time.
    void timeTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("time"); // empty: no time
        QTest::newRow("h:mm") << "9:00"
                              << "09:00";
        QTest::newRow("hh:mm") << "09:30"
                               << "09:30";
        QTest::newRow("dot") << "9.30"
                             << "09:30";
        QTest::newRow("PM") << "2 PM"
                            << "14:00";
        QTest::newRow("pm with minutes") << "2:30 pm"
                                         << "14:30";
        // 12 PM stays 12 (noon) and 12 AM becomes 0, while other PM hours add 12: 2 PM gives
        // 14:00.
        QTest::newRow("noon") << "12:00 PM"
                              << "12:00";
        QTest::newRow("midnight AM") << "12 AM"
                                     << "00:00";
        QTest::newRow("four digits") << "1400"
                                     << "14:00";
        QTest::newRow("h") << "14h"
                           << "14:00";
        QTest::newRow("blanks") << "  8:15 "
                                << "08:15";
        QTest::newRow("midnight with minutes") << "12:15 AM"
                                               << "00:15";
        QTest::newRow("a.m. with dots") << "11 a.m."
                                        << "11:00";
        QTest::newRow("h and minutes") << "14h15"
                                       << "14:15";
        // A bare number is taken as the hour, so "9" reads as 09:00.
        QTest::newRow("bare hour") << "9"
                                   << "09:00";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("words") << "morning"
                               << "";
        // Out-of-range hours, and a PM suffix on an hour already past 12, are rejected rather than
        // wrapped around.
        QTest::newRow("hour too big") << "25:00"
                                      << "";
        QTest::newRow("13 PM") << "13 PM"
                               << "";
    }
    void timeTexts() {
        QFETCH(QString, text);
        QFETCH(QString, time);
        const std::optional<QTime> read = EventTimeText::read(text);
        // A missing result compares as an empty string, which matches the rows whose expected time
        // is empty.
        QCOMPARE(read ? read->toString(QStringLiteral("HH:mm")) : QString(), time);
    }

    // Each row gives two bookings, whether they conflict, and, when they do, whether the classroom
    // and the instructor are the shared resources. Unless a row says otherwise, both bookings use
    // classroom 1 and instructor I1 on day d.
    void overlaps_data() {
        QTest::addColumn<Booking>("a");
        QTest::addColumn<Booking>("b");
        QTest::addColumn<bool>("conflict");
        QTest::addColumn<bool>("classroom");
        QTest::addColumn<bool>("instructor");
        const QString d = QStringLiteral("2024-05-06");
        QTest::newRow("same day, overlapping times")
            << booking("A", d, {}, "9:00", "12:00") << booking("B", d, {}, "11:00", "13:00") << true << true
            << true;
        QTest::newRow("same day, apart") << booking("A", d, {}, "9:00", "11:00")
                                         << booking("B", d, {}, "13:00", "15:00") << false << false << false;
        // Time ranges are half-open. One event ending at 12:00 and another starting at 12:00 do
        // not overlap, while an end of 12:01 does.
        QTest::newRow("touching ends") << booking("A", d, {}, "9:00", "12:00")
                                       << booking("B", d, {}, "12:00", "14:00") << false << false << false;
        QTest::newRow("one minute over") << booking("A", d, {}, "9:00", "12:01")
                                         << booking("B", d, {}, "12:00", "14:00") << true << true << true;
        QTest::newRow("different days")
            << booking("A", d, {}, "9:00", "12:00") << booking("B", "2024-05-07", {}, "9:00", "12:00")
            << false << false << false;
        // A multi-day event holds its hours on each day from start to end. B at 10–11 on the 8th
        // therefore falls within A's 9–17 on that day.
        QTest::newRow("inside a multi-day event")
            << booking("A", d, "2024-05-10", "9:00", "17:00")
            << booking("B", "2024-05-08", {}, "10:00", "11:00") << true << true << true;
        QTest::newRow("multi-day, other hours")
            << booking("A", d, "2024-05-10", "9:00", "12:00")
            << booking("B", "2024-05-08", {}, "13:00", "15:00") << false << false << false;
        // Day ranges include both ends, so A's last day (the 8th) meeting B's first day is enough.
        QTest::newRow("multi-day events meeting on the last day")
            << booking("A", d, "2024-05-08", "", "") << booking("B", "2024-05-08", "2024-05-09", "", "")
            << true << true << true;
        // Missing, unreadable or reversed times make a booking take the whole day, so it collides
        // with any time that day. This holds for this row and the next two.
        QTest::newRow("no times: whole day")
            << booking("A", d, {}, "", "") << booking("B", d, {}, "20:00", "21:00") << true << true << true;
        QTest::newRow("unreadable time: whole day")
            << booking("A", d, {}, "after lunch", "late") << booking("B", d, {}, "7:00", "8:00") << true
            << true << true;
        QTest::newRow("end before start: whole day")
            << booking("A", d, {}, "15:00", "9:00") << booking("B", d, {}, "7:00", "8:00") << true << true
            << true;
        // "9.30" to "2 PM" reads as 9:30–14:00, which overlaps 13:00–15:00.
        QTest::newRow("free text times") << booking("A", d, {}, "9.30", "2 PM")
                                         << booking("B", d, {}, "13:00", "3 PM") << true << true << true;
        // Same classroom 1 with a different instructor, I2: a conflict carried only by the
        // classroom flag.
        QTest::newRow("only the classroom")
            << booking("A", d, {}, "9:00", "12:00") << booking("B", d, {}, "10:00", "11:00", 1, "I2") << true
            << true << false;
        QTest::newRow("only the instructor")
            << booking("A", d, {}, "9:00", "12:00") << booking("B", d, {}, "10:00", "11:00", 2) << true
            << false << true;
        QTest::newRow("nothing shared")
            << booking("A", d, {}, "9:00", "12:00") << booking("B", d, {}, "10:00", "11:00", 2, "I2") << false
            << false << false;
        // Two null classrooms are not taken as the same classroom.
        QTest::newRow("no classroom on either, other instructors")
            << booking("A", d, {}, "", "", QVariant(), "I1") << booking("B", d, {}, "", "", QVariant(), "I2")
            << false << false << false;
        // Instructor codes compare without case, so "I1" and "i1" are the same person.
        QTest::newRow("no classroom, same instructor")
            << booking("A", d, {}, "", "", QVariant(), "I1") << booking("B", d, {}, "", "", QVariant(), "i1")
            << true << false << true;
        // A listed status on either side removes the conflict, whatever its case.
        QTest::newRow("other canceled")
            << booking("A", d, {}, "", "") << booking("B", d, {}, "", "", 1, "I1", "Canceled") << false
            << false << false;
        QTest::newRow("this one canceled") << booking("A", d, {}, "", "", 1, "I1", "canceled")
                                           << booking("B", d, {}, "", "") << false << false << false;
        QTest::newRow("no start date")
            << booking("A", {}, {}, "", "") << booking("B", d, {}, "", "") << false << false << false;
    }
    void overlaps() {
        QFETCH(Booking, a);
        QFETCH(Booking, b);
        QFETCH(bool, conflict);
        QFETCH(bool, classroom);
        QFETCH(bool, instructor);
        // The pairwise check is given a default-constructed QSqlDatabase and the SQLite dialect
        // rather than the test connection.
        const BookingConflicts check(QSqlDatabase(), SqlDialect::of(Backend::Sqlite),
                                     {QStringLiteral("Canceled")});
        BookingConflict found;
        QCOMPARE(check.conflict(a, b, &found), conflict);
        BookingConflict reverse;
        // Swapping the arguments must give the same verdict. Only the a-first result has its flags
        // checked, and its other must be the second argument.
        QCOMPARE(check.conflict(b, a, &reverse), conflict); // the same either way round
        if (conflict) {
            QCOMPARE(found.classroom, classroom);
            QCOMPARE(found.instructor, instructor);
            QCOMPARE(found.other.eventNo, b.eventNo);
        }
    }

    // QtTest calls init before every test function, including the table-driven ones. Each test
    // therefore starts from a fresh schema with four stored events. E1 is in classroom 1 with I1
    // on 6 May, 9–12. E2 is in classroom 2 with I2 over 6–8 May, 13–17. E3 is canceled and takes
    // the whole day. E4 is alone on 7 May.
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("bk"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        const QString d = QStringLiteral("2024-05-06");
        store(booking("E1", d, {}, "9:00", "12:00"));
        store(booking("E2", d, "2024-05-08", "13:00", "17:00", 2, "I2"));
        store(booking("E3", d, {}, "", "", 1, "I1", "Canceled"));
        store(booking("E4", "2024-05-07", {}, "9:00", "10:00", 3, "I3"));
    }
    void cleanup() {
        // The connection is dropped before the test database that created it.
        conn.reset();
        testDb.reset();
    }

    void conflictsOfAnEventAsItWouldBeStored() {
        // Same classroom as E1 in the morning, same instructor as E2 in the afternoon of its 2nd day.
        const std::vector<BookingConflict> morning =
            checker().conflictsOf(booking("NEW", "2024-05-06", {}, "11:00", "11:30", 1, "I9"));
        // The new booking overlaps E1 (11:00–11:30 falls inside 9–12, in classroom 1). It also
        // overlaps the canceled whole-day E3, but only E1 is reported. Its instructor I9 is shared
        // with no one.
        QCOMPARE(morning.size(), size_t(1));
        QCOMPARE(morning[0].other.eventNo, QStringLiteral("E1")); // not the canceled E3
        QCOMPARE(morning[0].other.title, QStringLiteral("Event E1"));
        QCOMPARE(morning[0].other.start, QDate(2024, 5, 6));
        QVERIFY(morning[0].classroom);
        const std::vector<BookingConflict> afternoon =
            checker().conflictsOf(booking("NEW", "2024-05-07", {}, "2 PM", "3 PM", 9, "I2"));
        QCOMPARE(afternoon.size(), size_t(1));
        QCOMPARE(afternoon[0].other.eventNo, QStringLiteral("E2"));
        QVERIFY(afternoon[0].instructor);
        // An event is no conflict with its own stored row.
        QVERIFY(checker().conflictsOf(booking("E1", "2024-05-06", {}, "9:00", "12:00")).empty());
        // With neither a classroom nor an instructor, this booking has nothing to share with E1 or
        // E2, even across the whole day.
        QVERIFY(checker().conflictsOf(booking("NEW", "2024-05-06", {}, "", "", QVariant(), "")).empty());
        // describe writes each conflict as the event number followed by the quoted title.
        QVERIFY(BookingConflicts::describe(morning).contains(QStringLiteral("E1 \"Event E1\"")));
    }

    void allCurrentConflicts() {
        // E5 runs 9:30–11 in classroom 3, overlapping E4's 9–10 on 7 May.
        store(booking("E5", "2024-05-07", {}, "9:30", "11:00", 3, "I5"));  // E4's classroom
        // E6 runs 16–18 with I2 on 8 May, overlapping the 13–17 of E2's last day.
        store(booking("E6", "2024-05-08", {}, "16:00", "18:00", 8, "I2")); // E2's instructor, last day
        // E7 runs 8–18 on 6 May in classroom 1 with I2. It clashes with E1 through the classroom
        // and with E2 through the instructor; E3 is canceled.
        store(
            booking("E7", "2024-05-06", {}, "8:00", "18:00", 1, "I2")); // E1's classroom and E2's instructor
        // Each clashing pair appears once in all(), with the event on the left as expected below.
        // Sorting fixes only the list order, not which event comes first within a pair.
        const std::vector<BookingConflict> all = checker().all(QDate(2024, 5, 1));
        QStringList pairs;
        for (const BookingConflict& c : all)
            pairs << c.event.eventNo + QLatin1Char('-') + c.other.eventNo;
        pairs.sort();
        QCOMPARE(pairs, (QStringList{"E1-E7", "E2-E6", "E2-E7", "E4-E5"}));
        // From a later day on only the events still running count.
        QStringList later;
        // From 8 May only E2 (ending that day) and E6 are still on; E1, E4, E5 and E7 lie before
        // it.
        for (const BookingConflict& c : checker().all(QDate(2024, 5, 8)))
            later << c.event.eventNo + QLatin1Char('-') + c.other.eventNo;
        QCOMPARE(later, QStringList{"E2-E6"});
    }

    void storingAnEventAsksAndGoesBack() {
        MsgLangRes messages = BuiltInMessages::mainWindow();
        ScriptedPrompt prompt;
        // prompt answers questions from its scripted list in order and records every message
        // shown.
        TTrainingDataModule dm(db(), conn->dialect(),
                               userWith(QStringLiteral("Tester"), QStringLiteral("Insert/Delete")), messages,
                               prompt);
        DataSet& events = *dm.EventTable;
        events.insert();
        events.setValue(QStringLiteral("EventNo"), QStringLiteral("NEW"));
        events.setValue(QStringLiteral("CourseCode"), QStringLiteral("C1"));
        events.setValue(QStringLiteral("InstructorCode"), QStringLiteral("I9"));
        events.setValue(QStringLiteral("ClassroomID"), 1);
        events.setValue(QStringLiteral("ScheduledStartDate"), QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
        events.setValue(QStringLiteral("StartTime"), QStringLiteral("10:00"));
        events.setValue(QStringLiteral("EndTime"), QStringLiteral("11:00"));
        // Answering no makes post throw Abort instead of writing the row.
        prompt.answers = {false}; // go back
        QVERIFY_THROWS_EXCEPTION(Abort, events.post());
        QCOMPARE(events.state(), DataSet::State::Insert); // what was typed stays
        QCOMPARE(prompt.shown.size(), 1);
        // The question names E1, which overlaps 10–11 in classroom 1.
        QVERIFY2(prompt.shown[0].startsWith(QStringLiteral("confirm: ")), qPrintable(prompt.shown[0]));
        QVERIFY(prompt.shown[0].contains(QStringLiteral("E1 \"Event E1\"")));
        QCOMPARE(
            Sql::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM dbo.TrainingEvent WHERE EventNo = 'NEW'"))
                .toInt(),
            0);

        // 12:00–13:00 only touches E1's 12:00 end, so this post stores the row without asking.
        events.setValue(QStringLiteral("StartTime"), QStringLiteral("12:00")); // after E1: no conflict
        events.setValue(QStringLiteral("EndTime"), QStringLiteral("13:00"));
        events.post();
        QCOMPARE(prompt.shown.size(), 1);

        // 11:00–13:00 overlaps E1 again, so the rule asks a second time.
        events.setValue(QStringLiteral("StartTime"), QStringLiteral("11:00"));
        prompt.answers = {true}; // store anyway
        events.post();
        QCOMPARE(prompt.shown.size(), 2);
        QCOMPARE(
            Sql::scalar(db(), QStringLiteral("SELECT StartTime FROM dbo.TrainingEvent WHERE EventNo = 'NEW'"))
                .toString(),
            QStringLiteral("11:00"));

        // A change of something else does not ask again about the conflict that was accepted.
        events.setValue(QStringLiteral("EventTitle"), QStringLiteral("Renamed"));
        events.post();
        QCOMPARE(prompt.shown.size(), 2);
    }
};

// Runs the test object without a GUI application object.
QTEST_GUILESS_MAIN(TestBookingConflicts)
#include "tst_bookingconflicts.moc"
