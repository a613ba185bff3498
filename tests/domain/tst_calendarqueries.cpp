// The calendar's and the task list's queries and the move of an event, on a small fixture,
// without any window.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/EventCalendarQuery.h"
#include "domain/EventMove.h"
#include "domain/NewEvent.h"
#include "domain/TTrainingDataModule.h"
#include "domain/TaskListQuery.h"
#include "engine/Abort.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "i18n/RegionalDates.h"

#include <QtTest>

namespace {

// A fixed "today" for the task queries, so their due and upcoming windows do not depend on the
// clock.
const QDate Today(2026, 3, 10);

// One dbo.TrainingEvent row with defaults. Tests brace-initialise only the leading fields they
// need, in declaration order.
struct EventRow {
    const char* no;
    QDate first;
    QDate last; // invalid: no end
    const char* status = "Planned";
    const char* instructor = "I1";
    // An invalid QVariant here is written as a typed NULL integer.
    QVariant classroom = 1;
    const char* course = "C1";
    const char* type = "CLASS";
    // Empty start and end texts leave the event without times.
    const char* startTime = "";
    const char* endTime = "";
};

// Dates are stored as midnight date-times, and an invalid date becomes a typed NULL.
QVariant dateValue(const QDate& day) {
    return day.isValid() ? QVariant(QDateTime(day, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

// An empty C string becomes empty text, not NULL. The fixtures use "" for an instructor that the
// queries and rules must treat as missing.
QVariant textValue(const char* text) {
    return QVariant(QString::fromUtf8(text));
}

} // namespace

class TestCalendarQueries : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;
    MsgLangRes messages = BuiltInMessages::mainWindow();
    // Shared by every module a test builds. init re-creates it so that answers and shown messages
    // start empty.
    ScriptedPrompt prompt;

    QSqlDatabase db() const { return conn->database(); }
    void exec(const QString& sql, std::initializer_list<QVariant> values = {}) {
        Sql::run(db(), sql, values);
    }
    void addEvent(const EventRow& e) {
        exec(QStringLiteral(
                 "INSERT INTO dbo.TrainingEvent (EventNo, EventTitle, Status, InstructorCode, ClassroomID,"
                 " CourseCode, EventTypeCode, ScheduledStartDate, ScheduledEndDate, StartTime, EndTime)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {textValue(e.no), QStringLiteral("Title of %1").arg(QLatin1String(e.no)), textValue(e.status),
              textValue(e.instructor),
              e.classroom.isValid() ? e.classroom : QVariant(QMetaType(QMetaType::Int)), textValue(e.course),
              textValue(e.type), dateValue(e.first), dateValue(e.last), textValue(e.startTime),
              textValue(e.endTime)});
    }
    // Without a score, FinalScore is written as a typed NULL double.
    void addTrainee(const char* eventNo, const char* trainee, const char* department,
                    QVariant finalScore = {}) {
        exec(QStringLiteral(
                 "INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee, DepartmentCode, FinalScore)"
                 " VALUES (?, ?, ?, ?)"),
             {textValue(eventNo), textValue(trainee), textValue(department),
              finalScore.isValid() ? finalScore : QVariant(QMetaType(QMetaType::Double))});
    }
    // The id only sets the request date, to day id of January 2026. A null approval pointer gives
    // NULL, while "" gives an empty string.
    void addRequest(int id, const char* employee, const char* approval1, const char* approval2,
                    const QDate& start = {}) {
        const auto text = [](const char* t) {
            return t ? textValue(t) : QVariant(QMetaType(QMetaType::QString));
        };
        exec(
            QStringLiteral("INSERT INTO dbo.TrainingRequest (EmployeeNo, CourseCode, Instructor, RequestDate,"
                           " Approval1, Approval2, ScheduledStartDate) VALUES (?, 'C1', 'I1', ?, ?, ?, ?)"),
            {textValue(employee), dateValue(QDate(2026, 1, id)), text(approval1), text(approval2),
             dateValue(start)});
    }
    QStringList numbers(const std::vector<CalendarEvent>& events) {
        QStringList list;
        for (const CalendarEvent& e : events)
            list << e.eventNo;
        return list;
    }
    // February 2026 as the range. The range test shows both end days are included.
    std::vector<CalendarEvent> february(const CalendarFilter& filter = {}) {
        return EventCalendarQuery(db(), conn->dialect(), messages)
            .events(QDate(2026, 2, 1), QDate(2026, 2, 28), filter);
    }
    std::unique_ptr<TTrainingDataModule> module(const QString& level) {
        return std::make_unique<TTrainingDataModule>(db(), conn->dialect(),
                                                     userWith(QStringLiteral("T"), level), messages, prompt);
    }
    // The driver may return the column as a date-time or as ISO text, so both forms are tried.
    QDate storedStart(const char* eventNo) {
        const QVariant raw = Sql::scalar(db(),
                                         QStringLiteral("SELECT ScheduledStartDate FROM dbo.TrainingEvent"
                                                        " WHERE EventNo = ?"),
                                         {textValue(eventNo)});
        return raw.toDateTime().isValid() ? raw.toDateTime().date()
                                          : QDateTime::fromString(raw.toString(), Qt::ISODateWithMs).date();
    }

private slots:
    // Besides the schema, the fixture holds instructors I1 and I2 with names, two calendar
    // resources and course C1. A classroom id of 2 is expected to show as "Room B".
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("cal"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        prompt = ScriptedPrompt();
        exec(QStringLiteral(
            "INSERT INTO dbo.TrainingInstructor (InstructorCode, InstructorName) VALUES ('I1', 'Ines')"));
        exec(QStringLiteral(
            "INSERT INTO dbo.TrainingInstructor (InstructorCode, InstructorName) VALUES ('I2', 'Ivo')"));
        exec(QStringLiteral("INSERT INTO dbo.TrainingClndResources (Caption) VALUES ('Room A')"));
        exec(QStringLiteral("INSERT INTO dbo.TrainingClndResources (Caption) VALUES ('Room B')"));
        exec(QStringLiteral(
            "INSERT INTO dbo.TrainingCourse (CourseCode, CourseName) VALUES ('C1', 'First aid')"));
    }
    void cleanup() {
        conn.reset();
        testDb.reset();
    }

    // An event shows on every day from its start to its end; one without an end on its start.
    void eventsMeetingTheRange_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<bool>("shown");
        // Each row stores a single event E1 and asks whether it shows in February.
        QTest::newRow("spans into the month") << QDate(2026, 1, 30) << QDate(2026, 2, 2) << true;
        QTest::newRow("spans out of the month") << QDate(2026, 2, 27) << QDate(2026, 3, 3) << true;
        QTest::newRow("covers the month") << QDate(2026, 1, 1) << QDate(2026, 3, 31) << true;
        QTest::newRow("on its first day") << QDate(2026, 2, 1) << QDate(2026, 2, 1) << true;
        QTest::newRow("on its last day") << QDate(2026, 2, 28) << QDate(2026, 2, 28) << true;
        // With no end, the event occupies only its start day.
        QTest::newRow("without an end, inside") << QDate(2026, 2, 14) << QDate() << true;
        QTest::newRow("ends the day before") << QDate(2026, 1, 28) << QDate(2026, 1, 31) << false;
        QTest::newRow("starts the day after") << QDate(2026, 3, 1) << QDate(2026, 3, 2) << false;
        QTest::newRow("without an end, before") << QDate(2026, 1, 31) << QDate() << false;
    }
    void eventsMeetingTheRange() {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(bool, shown);
        addEvent({"E1", first, last});
        const std::vector<CalendarEvent> events = february();
        QCOMPARE(events.size(), size_t(shown ? 1 : 0));
        if (shown) {
            QCOMPARE(events[0].firstDay, first);
            // The calendar fills lastDay from the first day when no end is stored.
            QCOMPARE(events[0].lastDay, last.isValid() ? last : first);
        }
    }

    void eventsCarryNamesTimesAndStatus() {
        addEvent(
            {"E2", QDate(2026, 2, 3), QDate(2026, 2, 3), "Delayed", "I2", 2, "C1", "CLASS", "9.30", "2 PM"});
        addEvent(
            {"E1", QDate(2026, 2, 3), QDate(2026, 2, 4), "Odd", "I9", QVariant(), "C1", "CLASS", "soon", ""});
        const std::vector<CalendarEvent> events = february();
        // E1 comes first although it was inserted second, so the list is not in insertion order.
        QCOMPARE(numbers(events), (QStringList{"E1", "E2"}));
        const CalendarEvent& timed = events[1];
        QCOMPARE(timed.title, QStringLiteral("Title of E2"));
        QCOMPARE(timed.classroom, QStringLiteral("Room B"));
        QCOMPARE(timed.instructor, QStringLiteral("Ivo"));
        QCOMPARE(timed.statusKind, EventStatus::Kind::Delayed);
        QCOMPARE(timed.startTime.value_or(QTime()), QTime(9, 30));
        QCOMPARE(timed.endTime.value_or(QTime()), QTime(14, 0));
        QVERIFY(!timed.isWholeDay());
        const CalendarEvent& unreadable = events[0];
        // An unreadable start time makes the event whole-day, as in the conflict rules.
        QVERIFY(unreadable.isWholeDay());
        QCOMPARE(unreadable.classroom, QString());
        QCOMPARE(unreadable.instructor, QStringLiteral("I9")); // the code when no name is found
        // A status text that is not among the known ones maps to Other.
        QCOMPARE(unreadable.statusKind, EventStatus::Kind::Other);
    }

    void filtersNarrowTheEvents_data() {
        // member picks which CalendarFilter field the switch below sets: 0 classroom, 1
        // instructor, 2 course, 3 type, 4 department, anything else status.
        QTest::addColumn<int>("member");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("classroom") << 0 << QVariant(2) << QStringList{"E2"};
        QTest::newRow("instructor") << 1 << QVariant("I2") << QStringList{"E2", "E3"};
        QTest::newRow("course") << 2 << QVariant("C2") << QStringList{"E3"};
        QTest::newRow("event type") << 3 << QVariant("WEB") << QStringList{"E1"};
        // Department D2 trainees are in E1 (P2) and in E3 (P2 and P3).
        QTest::newRow("trainees' department") << 4 << QVariant("D2") << QStringList{"E1", "E3"};
        QTest::newRow("status") << 5 << QVariant("Completed") << QStringList{"E3"};
        QTest::newRow("nothing matches") << 4 << QVariant("D9") << QStringList{};
    }
    void filtersNarrowTheEvents() {
        QFETCH(int, member);
        QFETCH(QVariant, value);
        QFETCH(QStringList, expected);
        addEvent({"E1", QDate(2026, 2, 2), QDate(2026, 2, 2), "Planned", "I1", 1, "C1", "WEB"});
        addEvent({"E2", QDate(2026, 2, 3), QDate(2026, 2, 3), "Planned", "I2", 2, "C1", "CLASS"});
        addEvent({"E3", QDate(2026, 2, 4), QDate(2026, 2, 4), "Completed", "I2", 1, "C2", "CLASS"});
        addTrainee("E1", "P1", "D1");
        addTrainee("E1", "P2", "D2");
        addTrainee("E2", "P1", "D1");
        addTrainee("E3", "P2", "D2");
        addTrainee("E3", "P3", "D2"); // two of a department list the event once
        CalendarFilter filter;
        switch (member) {
        case 0:
            filter.classroomId = value;
            break;
        case 1:
            filter.instructorCode = value.toString();
            break;
        case 2:
            filter.courseCode = value.toString();
            break;
        case 3:
            filter.eventTypeCode = value.toString();
            break;
        case 4:
            filter.departmentCode = value.toString();
            break;
        default:
            filter.status = value.toString();
            break;
        }
        QCOMPARE(numbers(february(filter)), expected);
        // A default filter lists all three events, so each row's narrowing comes only from its own
        // field.
        QCOMPARE(numbers(february()), (QStringList{"E1", "E2", "E3"}));
    }

    // A move goes through the event data set: asked first, then the rights and the record
    // rules decide; a refusal leaves the stored event as it was.
    void moveGoesThroughTheRules_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("instructor");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("outcome"); // EventMove::Outcome, or -1 for a refusal
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("lastShown");
        // A move of 3 days takes E1 from 2 to 5 February. The %1 and %2 in lastShown are filled in
        // later with those dates in the short regional format.
        QTest::newRow("moved") << "Update"
                               << "I1" << true << int(EventMove::Outcome::Moved) << QDate(2026, 2, 5)
                               << "confirm: Move the event E1 \"Title of E1\" from %1 to %2?";
        QTest::newRow("declined") << "Update"
                                  << "I1" << false << int(EventMove::Outcome::Declined) << QDate(2026, 2, 2)
                                  << "confirm: Move the event E1 \"Title of E1\" from %1 to %2?";
        // A read-only user still sees the question and answers yes, then is denied, and the start
        // date stays on 2 February.
        QTest::newRow("no edit right")
            << "Read only"
            << "I1" << true << -1 << QDate(2026, 2, 2) << "message: Access denied!";
        // An empty instructor fails the required-field check, so the record rules refuse the post
        // after the question.
        QTest::newRow("refused by a rule")
            << "Update"
            << "" << true << -1 << QDate(2026, 2, 2) << "warning: You must enter all required fields";
    }
    void moveGoesThroughTheRules() {
        QFETCH(QString, level);
        QFETCH(QString, instructor);
        QFETCH(bool, answer);
        QFETCH(int, outcome);
        QFETCH(QDate, start);
        QFETCH(QString, lastShown);
        // Kept in a local because EventRow holds only a pointer to the bytes.
        const QByteArray code = instructor.toUtf8();
        // E0 is a bystander that must stay on 9 February whatever happens to E1.
        addEvent({"E0", QDate(2026, 2, 9), QDate(2026, 2, 9)});
        addEvent({"E1", QDate(2026, 2, 2), QDate(2026, 2, 4), "Planned", code.constData()});
        auto dm = module(level);
        dm->EventTable->open();
        prompt.answers = {answer};
        int result = -1;
        try {
            // Refusals surface as Abort, leaving result at -1.
            result = int(EventMove::moveBy(*dm, QStringLiteral("E1"), 3));
        } catch (const Abort&) {
        }
        QCOMPARE(result, outcome);
        QCOMPARE(storedStart("E1"), start);
        QCOMPARE(storedStart("E0"), QDate(2026, 2, 9));
        // Whatever the outcome, the data set must be left not editing and positioned on E1.
        QVERIFY(!dm->EventTable->isEditing());
        QCOMPARE(dm->EventTable->text(QStringLiteral("EventNo")), QStringLiteral("E1"));
        const QLocale locale;
        // Dates are formatted with the default locale and the regional short format, so the
        // expected text matches the question.
        const auto day = [&](const QDate& d) { return locale.toString(d, RegionalDates::shortDateFormat()); };
        QVERIFY(!prompt.shown.isEmpty());
        if (lastShown.contains(QLatin1String("%1")))
            lastShown = lastShown.arg(day(QDate(2026, 2, 2)), day(QDate(2026, 2, 5)));
        QVERIFY2(prompt.shown.last().startsWith(lastShown), qPrintable(prompt.shown.join(QLatin1Char('|'))));
        if (outcome == int(EventMove::Outcome::Moved)) {
            const QVariant end =
                Sql::scalar(db(), QStringLiteral("SELECT ScheduledEndDate FROM dbo.TrainingEvent"
                                                 " WHERE EventNo = 'E1'"));
            // Both ends move together: the end of 4 February plus 3 days gives 7 February, keeping
            // the three-day length.
            QCOMPARE(end.toDateTime().isValid()
                         ? end.toDateTime().date()
                         : QDateTime::fromString(end.toString(), Qt::ISODateWithMs).date(),
                     QDate(2026, 2, 7));
        }
    }

    void moveOfAnEventGoneSaysSo() {
        auto dm = module(QStringLiteral("Update"));
        dm->EventTable->open();
        QCOMPARE(EventMove::moveBy(*dm, QStringLiteral("E404"), 1), EventMove::Outcome::Gone);
        // An unknown event number yields Gone with one message and no question.
        QCOMPARE(prompt.shown, (QStringList{"message: The event E404 is no longer in the database."}));
    }

    void newEventStartsOnItsDay() {
        auto dm = module(QStringLiteral("Insert"));
        dm->EventTable->open();
        // Leaves the data set inserting a new record with its start and end both set to the given
        // day.
        NewEvent::start(*dm, QDate(2026, 4, 7));
        QCOMPARE(dm->EventTable->state(), DataSet::State::Insert);
        QCOMPARE(dm->EventTable->value(QStringLiteral("ScheduledStartDate")).toDateTime().date(),
                 QDate(2026, 4, 7));
        QCOMPARE(dm->EventTable->value(QStringLiteral("ScheduledEndDate")).toDateTime().date(),
                 QDate(2026, 4, 7));
        dm->EventTable->cancel();
        auto readOnly = module(QStringLiteral("Read only"));
        readOnly->EventTable->open();
        // Without an insert right the start throws Abort, and the data set is not left editing.
        QVERIFY_THROWS_EXCEPTION(Abort, NewEvent::start(*readOnly, QDate(2026, 4, 7)));
        QVERIFY(!readOnly->EventTable->isEditing());
    }

    // Each kind of task on one fixture, counted by the database and listed with its records.
    void taskKindsCountTheirRecords_data() {
        // kind is the TaskKind::Kind value as an int. keys lists the expected record keys in the
        // order rows() returns them.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("keys");
        using K = TaskKind::Kind;
        // Request 1 has no approvals and request 2 only a blank first one, so both await the first
        // approval. Requests 3 and 4 have only the first approval.
        QTest::newRow("first approval") << int(K::RequestsAwaitingFirstApproval) << QStringList{"1", "2"};
        QTest::newRow("second approval") << int(K::RequestsAwaitingSecondApproval) << QStringList{"3", "4"};
        // These are approved requests whose employee has no non-canceled event of the course and
        // whose start is due. Request 5 drops out because P1 is in E3. Request 8's start lies one
        // day beyond the overdue window. Requests 6 and 7 have no start and are still listed.
        // Request 9, exactly at the limit, is listed, and so is request 10, which lies ahead.
        QTest::newRow("approved without event")
            << int(K::ApprovedRequestsWithoutEvent) << QStringList{"6", "7", "9", "10"};
        QTest::newRow("delayed") << int(K::DelayedEvents) << QStringList{"E1"};
        // E1 ended on 2 March and E10 on 9 March; a Delayed status still counts as not completed.
        // E11 ends today, and the completed and canceled events are excluded.
        QTest::newRow("past end") << int(K::EventsPastEndNotCompleted) << QStringList{"E1", "E10"};
        // E2 has a trainee with no final score; every trainee of E3 has one.
        QTest::newRow("without final scores")
            << int(K::CompletedEventsWithoutFinalScores) << QStringList{"E2"};
        // E7, which starts UpcomingDays after today, is in none of the three upcoming lists. E9 is
        // canceled, and E5 and E8 have trainees.
        QTest::newRow("upcoming without trainees")
            << int(K::UpcomingEventsWithoutTrainees) << QStringList{"E6"};
        QTest::newRow("upcoming without instructor")
            << int(K::UpcomingEventsWithoutInstructor) << QStringList{"E6"};
        // E8 starts today, so it counts as upcoming, and it comes ahead of E6.
        QTest::newRow("upcoming without classroom")
            << int(K::UpcomingEventsWithoutClassroom) << QStringList{"E8", "E6"};
    }
    void taskKindsCountTheirRecords() {
        QFETCH(int, kind);
        QFETCH(QStringList, keys);
        addRequest(1, "P1", nullptr, nullptr);
        addRequest(2, "P1", "", "bob"); // a blank first approval is none
        addRequest(3, "P1", "ann", nullptr);
        addRequest(4, "P1", "ann", "");
        addRequest(5, "P1", "ann", "bob"); // P1 is a trainee of E3, of the course
        addRequest(6, "P4", "ann", "bob"); // P4 is in no event
        addRequest(7, "P3", "ann", "bob"); // P3 only in a canceled one
        // Due: a course start not more than the overdue days past, or ahead.
        addRequest(8, "P5", "ann", "bob", Today.addDays(-TaskKind::ApprovedOverdueDays - 1));
        addRequest(9, "P6", "ann", "bob", Today.addDays(-TaskKind::ApprovedOverdueDays));
        addRequest(10, "P7", "ann", "bob", Today.addDays(40));
        addEvent({"E1", QDate(2026, 3, 1), QDate(2026, 3, 2), "Delayed"});
        addEvent({"E2", QDate(2026, 2, 1), QDate(2026, 2, 2), "Completed"});
        addEvent({"E3", QDate(2026, 2, 3), QDate(2026, 2, 3), "Completed"});
        addEvent({"E4", QDate(2026, 2, 4), QDate(2026, 2, 4), "Canceled"});
        addEvent({"E5", QDate(2026, 3, 12), QDate(2026, 3, 12)});
        addEvent({"E6", QDate(2026, 3, 15), QDate(2026, 3, 16), "Planned", "", QVariant()});
        addEvent({"E7", Today.addDays(TaskKind::UpcomingDays), QDate(), "Planned", "", QVariant()});
        addEvent({"E8", Today, Today, "Planned", "I1", QVariant()});
        addEvent({"E9", QDate(2026, 3, 11), QDate(2026, 3, 11), "Canceled", "", QVariant()});
        addEvent({"E10", QDate(2026, 3, 5), QDate(2026, 3, 9)});
        addEvent({"E11", QDate(2026, 3, 9), QDate(2026, 3, 10)}); // ends today: not past
        addTrainee("E2", "P1", "D1", 70);
        addTrainee("E2", "P2", "D1");
        addTrainee("E3", "P1", "D1", 80);
        addTrainee("E4", "P3", "D1");
        // These events get a scored trainee so that they stay out of the without-trainees and
        // without-scores lists.
        for (const char* no : {"E1", "E5", "E8", "E10", "E11"})
            addTrainee(no, "P1", "D1", 50);

        const TaskListQuery query(db(), conn->dialect(), messages);
        const auto k = TaskKind::Kind(kind);
        // One count for each listable kind, in the order of listable(). The tested kind's count is
        // found by its position in that order.
        const std::vector<int> counts = query.counts(TaskKind::listable(), Today);
        const std::vector<TaskKind::Kind> kinds = TaskKind::listable();
        const auto position = std::find(kinds.begin(), kinds.end(), k);
        QCOMPARE(counts.size(), kinds.size());
        QCOMPARE(counts[size_t(position - kinds.begin())], int(keys.size()));
        QStringList read;
        for (const TaskRow& row : query.rows(k, Today, 50))
            read << row.key.toString();
        QCOMPARE(read, keys);
        // The row limit caps the list: a limit of 1 gives one row, or none when the kind has no
        // records.
        QCOMPARE(query.rows(k, Today, 1).size(), size_t(std::min<qsizetype>(1, keys.size())));
    }

    // The users here may see the courses: the expiring qualifications are always among the kinds.
    void rightsDecideTheListedKinds_data() {
        // Rights per screen; the user's own level is "Update".
        QTest::addColumn<QString>("requests");
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("listed");
        QTest::addColumn<bool>("firstIsRequest");
        QTest::newRow("both") << "Read only"
                              << "Update" << 10 << true;
        // An empty right string is treated like a granted one, so all ten kinds stay listed.
        QTest::newRow("empty right hides nothing") << ""
                                                   << "" << 10 << true;
        // Without requests, the three request kinds drop, 10 to 7. Without events, six event kinds
        // drop, 10 to 4. With neither right, only the expiring qualifications remain.
        QTest::newRow("no requests") << "None"
                                     << "Update" << 7 << false;
        QTest::newRow("no events") << "Insert"
                                   << "None" << 4 << true;
        QTest::newRow("neither") << "None"
                                 << "None" << 1 << false;
    }
    void rightsDecideTheListedKinds() {
        QFETCH(QString, requests);
        QFETCH(QString, events);
        QFETCH(int, listed);
        QFETCH(bool, firstIsRequest);
        const SignedInUser user =
            userWith(QStringLiteral("U"), QStringLiteral("Update"),
                     {{ScreenKeys::TrainingRequests, requests}, {ScreenKeys::TrainingEvents, events}});
        const std::vector<TaskKind::Kind> kinds = TaskKind::visibleTo(user, messages);
        QCOMPARE(int(kinds.size()), listed);
        QCOMPARE(TaskKind::record(kinds.front()) == TaskKind::Record::Request, firstIsRequest);
        // Expiring qualifications are always the last kind in the list.
        QCOMPARE(kinds.back(), TaskKind::Kind::ExpiringQualifications);
    }
};

// Runs the test object under a full application object, unlike QTEST_GUILESS_MAIN.
QTEST_MAIN(TestCalendarQueries)
#include "tst_calendarqueries.moc"
