// The qualification rule and what is built on it, on a real database of the run's backend: the
// state of one employee and course on a table of cases, the matrix and the due list on a small
// fixture, the reminder's count, the options, and the bulk request and enrolment actions.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/BulkTrainingActions.h"
#include "domain/DatabaseProperties.h"
#include "domain/ExpiringQualifications.h"
#include "domain/QualificationQuery.h"
#include "domain/QualificationReminder.h"
#include "domain/ScreenKeys.h"
#include "domain/TTrainingDataModule.h"
#include "domain/TaskListQuery.h"
#include "domain/TrainingMatrix.h"
#include "engine/Abort.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"

#include <QtTest>

namespace {
// Every query below takes this fixed day as the reference, so the expected states and due dates
// hold on whatever day the run happens; with 60 expiring days, dues from 2026-06-15 to 2026-08-14
// read as Expiring.
const QDate Today(2026, 6, 15);
using S = QualificationState;
} // namespace

// Each test slot works on a database made fresh in init and dropped in cleanup, filling it with
// plain SQL through the small helpers below before it asks the domain classes anything.
class TestQualifications : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    // Opened on testDb under the name TrainingDM; every helper reads its database and dialect
    // through it, so they only work between init and cleanup.
    std::unique_ptr<TrainingDatabase> conn;
    // Handed both to the data module and to the task list, so their texts come from the same
    // built-in set.
    MsgLangRes messages = BuiltInMessages::mainWindow();
    // Records what was shown to the user; tests compare prompt.shown, and init resets it so no
    // message carries over from one slot to the next.
    ScriptedPrompt prompt;

    QSqlDatabase db() const { return conn->database(); }
    const SqlDialect& dialect() const { return conn->dialect(); }
    // Runs one statement with positional ? values and ignores any result.
    void exec(const QString& sql, std::initializer_list<QVariant> values = {}) {
        Sql::run(db(), sql, values);
    }
    // Reads the first value of the result as an int, as a COUNT(*) needs.
    int count(const QString& sql, std::initializer_list<QVariant> values = {}) {
        return Sql::scalar(db(), sql, values).toInt();
    }
    // A new data module each call, for user T at the given rights level, wired to this test's
    // prompt so refusals can be checked in prompt.shown.
    std::unique_ptr<TTrainingDataModule> module(const QString& level) {
        return std::make_unique<TTrainingDataModule>(db(), dialect(), userWith(QStringLiteral("T"), level),
                                                     messages, prompt);
    }

    // A recertification of 0 is what the case table calls "no recertification": such a row has no
    // due date and shows "-".
    void course(const QString& code, int recertification) {
        exec(QStringLiteral("INSERT INTO dbo.TrainingCourse (CourseCode, CourseName, Recertification) "
                            "VALUES (?, ?, ?)"),
             {code, QStringLiteral("Course ") + code, recertification});
    }
    // The position code is P plus the id, so id 2 gives P2; each listed course becomes one
    // requirement row, and a course listed twice gives two rows.
    void position(int id, const QString& name, const QStringList& courses) {
        exec(QStringLiteral(
                 "INSERT INTO dbo.EmployeePositionTree (ID, PositionCode, PositionName) VALUES (?, ?, ?)"),
             {id, QStringLiteral("P%1").arg(id), name});
        for (const QString& c : courses)
            require(id, c);
    }
    // Nothing stops a duplicate here; currentPositionDecides relies on that to store the same
    // requirement twice.
    void require(int positionId, const QString& courseCode) {
        exec(QStringLiteral(
                 "INSERT INTO dbo.TrainingPositionTrainingRequirements (ID, CourseCode) VALUES (?, ?)"),
             {positionId, courseCode});
    }
    // GroupCode is fixed at G1, which is why the matrix rows carry G1; an invalid hireEnd stores
    // NULL, a valid one midnight of that day.
    void employee(const QString& no, const QString& name, const QString& department, int positionId,
                  const QVariant& hireEnd = {}) {
        exec(QStringLiteral(
                 "INSERT INTO dbo.Employee (EmployeeNo, FullName, DepartmentCode, CurrentPositionID, "
                 "GroupCode, HireEndDate) VALUES (?, ?, ?, ?, 'G1', ?)"),
             {no, name, department, positionId,
              hireEnd.isValid() ? QVariant(QDateTime(hireEnd.toDate(), QTime(0, 0))) : QVariant()});
    }
    // An event of the course; invalid dates are stored as NULL.
    void event(const QString& no, const QString& courseCode, const QString& status, const QDate& actualEnd,
               const QDate& scheduledEnd = {}) {
        // Turns a date into midnight of that day, or into a NULL value when the date is invalid.
        const auto day = [](const QDate& d) {
            return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
        };
        // The scheduled end is bound to both the start and the end column, an empty status is
        // bound as NULL, and InstructorCode I1 needs the instructor row made in init.
        exec(QStringLiteral(
                 "INSERT INTO dbo.TrainingEvent (EventNo, CourseCode, InstructorCode, Status, "
                 "ScheduledStartDate, ScheduledEndDate, ActualEndDate) VALUES (?, ?, 'I1', ?, ?, ?, ?)"),
             {no, courseCode, status.isEmpty() ? QVariant() : QVariant(status), day(scheduledEnd),
              day(scheduledEnd), day(actualEnd)});
    }
    // With the default finalScore the score is stored as NULL, which is what the pass-mark cases
    // test.
    void trainee(const QString& eventNo, const QString& employeeNo, const QVariant& finalScore = {}) {
        exec(QStringLiteral(
                 "INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee, FinalScore) VALUES (?, ?, ?)"),
             {eventNo, employeeNo, finalScore});
    }
    // Default options unless given, so tests that pass none run on the stock statuses and expiring
    // days.
    QualificationQuery query(const QualificationOptions& options = {}) const {
        return QualificationQuery(dialect(), options);
    }
    // "employee course state [last] [due]" per row, dates as ISO days.
    static QStringList lines(const ResultStore& rows) {
        QStringList out;
        // A NULL date becomes "-", which is how a Missing row reads "Missing - -".
        const auto day = [&](int row, const char* column) {
            const QVariant v = rows.value(row, rows.columnIndex(QString::fromLatin1(column)));
            return v.isValid() ? v.toDateTime().date().toString(Qt::ISODate) : QStringLiteral("-");
        };
        // One line per row in the order the query returns them, for example "E1 C1 Current
        // 2026-02-01 2027-02-01".
        for (int row = 0; row < rows.rowCount(); ++row)
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(rows.text(row, rows.columnIndex(QStringLiteral("EmployeeNo"))),
                            rows.text(row, rows.columnIndex(QStringLiteral("CourseCode"))),
                            rows.text(row, rows.columnIndex(QStringLiteral("State"))),
                            day(row, "LastCompleted"), day(row, "DueDate"));
        return out;
    }

private slots:
    // The backend check comes first; then each slot gets a new database named qual with the
    // schema, the instructor I1 that every event and request refers to, and the departments D1 and
    // D2.
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("qual"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        // A fresh ScriptedPrompt, so shown starts empty in every slot.
        prompt = ScriptedPrompt();
        exec(QStringLiteral(
            "INSERT INTO dbo.TrainingInstructor (InstructorCode, InstructorName) VALUES ('I1', 'Ines')"));
        exec(QStringLiteral(
            "INSERT INTO dbo.Department (DepartmentNo, DepartmentName) VALUES ('D1', 'Plant')"));
        exec(QStringLiteral(
            "INSERT INTO dbo.Department (DepartmentNo, DepartmentName) VALUES ('D2', 'Office')"));
    }
    // The connection goes before the test database it was opened on.
    void cleanup() {
        conn.reset();
        testDb.reset();
    }

    // One employee, one required course, one event: the state the rule gives and the dates.
    void ruleOnOneCase_data() {
        QTest::addColumn<int>("recertification");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDate>("actualEnd");
        QTest::addColumn<QDate>("scheduledEnd");
        QTest::addColumn<QVariant>("finalScore");
        QTest::addColumn<QVariant>("passMark"); // invalid: none required
        QTest::addColumn<QString>("expected");  // state, last, due

        // One invalid value serves both as "no score" and as "no pass mark"; the test turns an
        // invalid pass mark into passMarkRequired false.
        const QVariant none;
        // Today is 2026-06-15; 60 days ahead is 2026-08-14.
        QTest::newRow("completed, no recertification")
            << 0 << "Completed" << QDate(2020, 1, 10) << QDate(2020, 1, 10) << none << none
            << "Current 2020-01-10 -";
        // With no actual end date the scheduled end 2026-01-01 counts as the completion, and 365
        // days on gives the due date 2027-01-01.
        QTest::newRow("completed without end date dates from the schedule")
            << 365 << "Completed" << QDate() << QDate(2026, 1, 1) << none << none
            << "Current 2026-01-01 2027-01-01";
        // The empty status is stored as NULL; the actual end date alone is enough to count the
        // event.
        QTest::newRow("actual end date without a status counts")
            << 365 << "" << QDate(2026, 3, 1) << QDate(2026, 3, 1) << none << none
            << "Current 2026-03-01 2027-03-01";
        // A Canceled status keeps the event from counting even with an actual end date, and with
        // no other event the course is Missing.
        QTest::newRow("canceled with an end date does not count")
            << 365 << "Canceled" << QDate(2026, 5, 1) << QDate(2026, 5, 1) << none << none << "Missing - -";
        // Delayed counts as a planned status by default, so the course is Planned, with neither
        // date shown.
        QTest::newRow("delayed event is planned")
            << 365 << "Delayed" << QDate() << QDate(2026, 7, 1) << none << none << "Planned - -";
        QTest::newRow("planned event is planned")
            << 0 << "Planned" << QDate() << QDate(2026, 9, 1) << none << none << "Planned - -";
        // Due 2026-06-14 is one day before Today, so the qualification has Expired.
        QTest::newRow("recertification 365, due yesterday")
            << 365 << "Completed" << QDate(2025, 6, 14) << QDate(2025, 6, 14) << none << none
            << "Expired 2025-06-14 2026-06-14";
        // A due date equal to Today is still Expiring, not Expired.
        QTest::newRow("due today is expiring")
            << 365 << "Completed" << QDate(2025, 6, 15) << QDate(2025, 6, 15) << none << none
            << "Expiring 2025-06-15 2026-06-15";
        // 2026-08-14 is Today plus 60 days, the last day of the window, and still Expiring.
        QTest::newRow("due on the last expiring day")
            << 365 << "Completed" << QDate(2025, 8, 14) << QDate(2025, 8, 14) << none << none
            << "Expiring 2025-08-14 2026-08-14";
        // 2026-08-15 is Today plus 61 days, outside the window, so the state is Current.
        QTest::newRow("due the day after is current")
            << 365 << "Completed" << QDate(2025, 8, 15) << QDate(2025, 8, 15) << none << none
            << "Current 2025-08-15 2026-08-15";
        // 65 is below the mark of 70, so the event does not count and the course is Missing.
        QTest::newRow("score under the pass mark does not count")
            << 0 << "Completed" << QDate(2026, 1, 5) << QDate(2026, 1, 5) << QVariant(65.0) << QVariant(70.0)
            << "Missing - -";
        // A score equal to the mark passes: the comparison includes the mark itself.
        QTest::newRow("score at the pass mark counts")
            << 0 << "Completed" << QDate(2026, 1, 5) << QDate(2026, 1, 5) << QVariant(70.0) << QVariant(70.0)
            << "Current 2026-01-05 -";
        // A NULL score fails when a pass mark is required.
        QTest::newRow("no score where a pass mark is needed")
            << 0 << "Completed" << QDate(2026, 1, 5) << QDate(2026, 1, 5) << none << QVariant(70.0)
            << "Missing - -";
        QTest::newRow("no pass mark: no score needed")
            << 0 << "Completed" << QDate(2026, 1, 5) << QDate(2026, 1, 5) << none << none
            << "Current 2026-01-05 -";
    }
    // Builds one course, one position requiring it, one employee in that position, one event and
    // the employee's attendance from the row, then expects exactly one result line.
    void ruleOnOneCase() {
        QFETCH(int, recertification);
        QFETCH(QString, status);
        QFETCH(QDate, actualEnd);
        QFETCH(QDate, scheduledEnd);
        QFETCH(QVariant, finalScore);
        QFETCH(QVariant, passMark);
        QFETCH(QString, expected);
        course(QStringLiteral("C1"), recertification);
        position(1, QStringLiteral("Operator"), {QStringLiteral("C1")});
        employee(QStringLiteral("E1"), QStringLiteral("Ann"), QStringLiteral("D1"), 1);
        event(QStringLiteral("V1"), QStringLiteral("C1"), status, actualEnd, scheduledEnd);
        trainee(QStringLiteral("V1"), QStringLiteral("E1"), finalScore);
        QualificationOptions options;
        options.passMarkRequired = passMark.isValid();
        // An invalid pass mark gives 0.0 here; passMarkRequired, set just above, is what tells
        // whether a mark applies.
        options.passMark = passMark.toDouble();
        // No filter, Today as the reference and 60 expiring days, with no state list, so every
        // state comes back.
        const auto rows = query(options).rows(db(), {}, Today, 60);
        QCOMPARE(lines(*rows), QStringList{QStringLiteral("E1 C1 ") + expected});
    }

    // The latest qualifying event counts; an older expired one does not pull it back.
    void latestCompletionCounts() {
        course(QStringLiteral("C1"), 365);
        position(1, QStringLiteral("Operator"), {QStringLiteral("C1")});
        employee(QStringLiteral("E1"), QStringLiteral("Ann"), QStringLiteral("D1"), 1);
        // V1 alone would have left the course expired by Today; V2 is later and decides.
        event(QStringLiteral("V1"), QStringLiteral("C1"), QStringLiteral("Completed"), QDate(2024, 1, 1));
        event(QStringLiteral("V2"), QStringLiteral("C1"), QStringLiteral("Completed"), QDate(2026, 2, 1));
        // A planned event next to a completed one does not turn the state into Planned.
        event(QStringLiteral("V3"), QStringLiteral("C1"), QStringLiteral("Planned"), QDate(),
              QDate(2026, 9, 1));
        for (const char* no : {"V1", "V2", "V3"})
            trainee(QString::fromLatin1(no), QStringLiteral("E1"));
        // The last completion 2026-02-01 plus 365 days gives the due date 2027-02-01.
        QCOMPARE(lines(*query().rows(db(), {}, Today, 60)),
                 QStringList{"E1 C1 Current 2026-02-01 2027-02-01"});
    }

    // Only the current position's courses are required; a course taken off the position's list
    // leaves the matrix, whatever was attended; a duplicated requirement counts once.
    void currentPositionDecides() {
        course(QStringLiteral("C1"), 0);
        course(QStringLiteral("C2"), 0);
        course(QStringLiteral("C3"), 0);
        position(1, QStringLiteral("Operator"), {QStringLiteral("C1")});
        // C3 is required twice here, yet the result below holds one C3 line.
        position(2, QStringLiteral("Driver"),
                 {QStringLiteral("C2"), QStringLiteral("C3"), QStringLiteral("C3")});
        // E1's current position is 2, the Driver, which requires C2 and C3.
        employee(QStringLiteral("E1"), QStringLiteral("Ann"), QStringLiteral("D1"), 2);
        // A past assignment to position 1 does not make C1 required.
        exec(QStringLiteral(
                 "INSERT INTO dbo.EmployeePosition (EmployeeNo, PositionID, StartDate) VALUES ('E1', 1, ?)"),
             {QDateTime(QDate(2020, 1, 1), QTime(0, 0))});
        // E1 completed C1, yet C1 never appears, since position 2 does not require it.
        event(QStringLiteral("V1"), QStringLiteral("C1"), QStringLiteral("Completed"), QDate(2021, 1, 1));
        event(QStringLiteral("V2"), QStringLiteral("C2"), QStringLiteral("Completed"), QDate(2021, 1, 1));
        trainee(QStringLiteral("V1"), QStringLiteral("E1"));
        trainee(QStringLiteral("V2"), QStringLiteral("E1"));
        // Lines come ordered by course: C2, completed and with no recertification, then C3, never
        // attended.
        QCOMPARE(lines(*query().rows(db(), {}, Today, 60)),
                 (QStringList{"E1 C2 Current 2021-01-01 -", "E1 C3 Missing - -"}));

        // With the requirement gone, C2 leaves the result although E1 completed it.
        exec(QStringLiteral("DELETE FROM dbo.TrainingPositionTrainingRequirements WHERE CourseCode = 'C2'"));
        QCOMPARE(lines(*query().rows(db(), {}, Today, 60)), QStringList{"E1 C3 Missing - -"});
    }

    // Statuses counted as held come from the options; a left employee is out.
    void optionsAndLeavers() {
        course(QStringLiteral("C1"), 0);
        position(1, QStringLiteral("Operator"), {QStringLiteral("C1")});
        employee(QStringLiteral("E1"), QStringLiteral("Ann"), QStringLiteral("D1"), 1);
        // Bob's hire ended the day before Today, so he is left out of the result.
        employee(QStringLiteral("E2"), QStringLiteral("Bob"), QStringLiteral("D1"), 1, QDate(2026, 6, 14));
        // Cid's hire ends on Today itself, so he is still listed.
        employee(QStringLiteral("E3"), QStringLiteral("Cid"), QStringLiteral("D1"), 1, QDate(2026, 6, 15));
        // Closed is not a completed status by default, and there is no actual end date, so by
        // default this event does not count.
        event(QStringLiteral("V1"), QStringLiteral("C1"), QStringLiteral("Closed"), QDate(),
              QDate(2026, 1, 1));
        trainee(QStringLiteral("V1"), QStringLiteral("E1"));
        // E1 is Missing because Closed does not count yet; E2 is gone as a leaver.
        QCOMPARE(lines(*query().rows(db(), {}, Today, 60)),
                 (QStringList{"E1 C1 Missing - -", "E3 C1 Missing - -"}));

        // The options are stored as database properties, so they survive into a later load.
        const DatabaseProperties properties(db(), dialect());
        QualificationOptions changed;
        // parseList trims each entry and drops the empty ones, so " Completed, Closed ,," becomes
        // Completed and Closed.
        changed.completedStatuses = QualificationOptions::parseList(QStringLiteral(" Completed, Closed ,,"));
        changed.expiringDays = 30;
        changed.save(properties);
        // With Closed counted, E1 turns Current through the scheduled end 2026-01-01 and no
        // recertification, so only E3 is Missing.
        const QualificationOptions read = QualificationOptions::load(properties);
        QCOMPARE(read.completedStatuses, (QStringList{"Completed", "Closed"}));
        QCOMPARE(read.expiringDays, 30);
        // plannedStatuses was not set in changed, and it still reads back as Planned and Delayed.
        QCOMPARE(read.plannedStatuses, (QStringList{"Planned", "Delayed"}));
        // Closed, without an actual end date: held once the options count it.
        QCOMPARE(query(read).count(db(), {}, Today, 30, {S::Missing}), 1);
    }

    // The matrix over a department: letters per cell, totals per line and per course.
    void matrixOfADepartment() {
        course(QStringLiteral("C1"), 365);
        course(QStringLiteral("C2"), 0);
        // C9 is required only by position 3, whose only employee is in D2, so the D1 filter keeps
        // two courses.
        course(QStringLiteral("C9"), 0);
        position(1, QStringLiteral("Operator"), {QStringLiteral("C1"), QStringLiteral("C2")});
        position(2, QStringLiteral("Clerk"), {QStringLiteral("C2")});
        position(3, QStringLiteral("Driver"), {QStringLiteral("C9")});
        employee(QStringLiteral("E1"), QStringLiteral("Ann"), QStringLiteral("D1"), 1);
        employee(QStringLiteral("E2"), QStringLiteral("Bob"), QStringLiteral("D1"), 2);
        employee(QStringLiteral("E3"), QStringLiteral("Cid"), QStringLiteral("D2"), 3);
        // Due 2026-07-01 falls within the 60 days, so Ann's C1 cell shows E.
        event(QStringLiteral("V1"), QStringLiteral("C1"), QStringLiteral("Completed"), QDate(2025, 7, 1));
        // No recertification, so Bob's C2 completion stays Current and shows C.
        event(QStringLiteral("V2"), QStringLiteral("C2"), QStringLiteral("Completed"), QDate(2025, 1, 1));
        trainee(QStringLiteral("V1"), QStringLiteral("E1"));
        trainee(QStringLiteral("V2"), QStringLiteral("E2"));
        QualificationFilter filter;
        filter.departments = QStringList{QStringLiteral("D1")};
        // The matrix is built from the query rows alone, filtered to D1.
        const TrainingMatrix matrix = TrainingMatrix::fromRows(*query().rows(db(), filter, Today, 60));

        QCOMPARE(int(matrix.courses().size()), 2);
        // C1 comes first among the columns.
        QCOMPARE(matrix.courses()[0].code, QStringLiteral("C1"));
        const auto store = matrix.toStore();
        QStringList read;
        // Each row is read cell by cell with the department name column skipped, joined with '|'.
        for (int row = 0; row < store->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < store->columnCount(); ++column)
                if (column != store->columnIndex(QStringLiteral("DepartmentName")))
                    cells << store->value(row, column).toString();
            read << cells.join(QLatin1Char('|'));
        }
        // Ann has E for C1 and M for C2, so 1 of 2 held is 50; Bob's C1 cell is empty, C2 shows C,
        // so 1 of 1 is 100.
        QCOMPARE(read, (QStringList{"E1|Ann|D1|Operator|G1|E|M|1|2|50", "E2|Bob|D1|Clerk|G1||C|1|1|100"}));
        // An Expiring cell counts as compliant, so C1 has 1 of 1.
        QCOMPARE(matrix.courses()[0].compliant, 1);
        QCOMPARE(matrix.courses()[0].required, 1);
        QCOMPARE(matrix.courses()[1].compliant, 1);
        // C2 is required by both positions but held only by Bob, so 1 of 2.
        QCOMPARE(matrix.courses()[1].required, 2);
        QCOMPARE(TrainingMatrix::percent(1, 2), 50);
        QVERIFY(matrix.cell(1, 0) == nullptr); // Bob's position does not ask for C1
        // Ann's C1 completion 2025-07-01 plus 365 days gives 2026-07-01.
        QCOMPARE(matrix.cell(0, 0)->dueDate.toDateTime().date(), QDate(2026, 7, 1));
    }

    // The due list holds the gaps only, and the reminder counts the expiring ones of the
    // departments a user looks after.
    void dueListAndReminder() {
        course(QStringLiteral("C1"), 365);
        position(1, QStringLiteral("Operator"), {QStringLiteral("C1")});
        employee(QStringLiteral("E1"), QStringLiteral("Ann"), QStringLiteral("D1"), 1);
        employee(QStringLiteral("E2"), QStringLiteral("Bob"), QStringLiteral("D1"), 1);
        employee(QStringLiteral("E3"), QStringLiteral("Cid"), QStringLiteral("D2"), 1);
        employee(QStringLiteral("E4"), QStringLiteral("Dan"), QStringLiteral("D2"), 1);
        employee(QStringLiteral("E5"), QStringLiteral("Eve"), QStringLiteral("D2"), 1);
        event(QStringLiteral("V1"), QStringLiteral("C1"), QStringLiteral("Completed"), QDate(2025, 7, 1));
        event(QStringLiteral("V2"), QStringLiteral("C1"), QStringLiteral("Completed"), QDate(2026, 3, 1));
        event(QStringLiteral("V3"), QStringLiteral("C1"), QStringLiteral("Completed"), QDate(2025, 1, 1));
        trainee(QStringLiteral("V1"), QStringLiteral("E1")); // expiring
        trainee(QStringLiteral("V2"), QStringLiteral("E2")); // current
        trainee(QStringLiteral("V1"), QStringLiteral("E3")); // expiring
        trainee(QStringLiteral("V3"), QStringLiteral("E4")); // expired; E5 missing
        // Current is not in the list, so Bob, who completed on 2026-03-01, drops out of the due
        // list.
        const std::vector<S> gaps = {S::Expiring, S::Expired, S::Missing, S::Planned};
        // E1 and E3 come due on 2026-07-01, 16 days after Today; with only 10 days ahead in the
        // count that follows, they read as Current and leave the expired E4 and the missing E5.
        QCOMPARE(lines(*query().rows(db(), {}, Today, 60, gaps)),
                 (QStringList{"E1 C1 Expiring 2025-07-01 2026-07-01", "E3 C1 Expiring 2025-07-01 2026-07-01",
                              "E4 C1 Expired 2025-01-01 2026-01-01", "E5 C1 Missing - -"}));
        // 10 days ahead, July 1st is not yet near.
        QCOMPARE(query().count(db(), {}, Today, 10, gaps), 2);

        // Counts across all departments give E1 and E3; D2 alone gives E3; D1 alone lists only E1.
        const ExpiringQualifications expiring(db(), dialect());
        QCOMPARE(expiring.count({}, Today), 2);
        QCOMPARE(expiring.count({QStringLiteral("D2")}, Today), 1);
        QCOMPARE(expiring.rows({QStringLiteral("D1")}, Today)->rowCount(), 1);

        const QualificationReminder reminder(db(), dialect());
        QVERIFY(reminder.message(QStringLiteral("Kim"), Today).isEmpty()); // looks after nothing
        // The space before D2 is dropped on storing, as the read back just after it shows.
        reminder.setDepartments(QStringLiteral("Kim"), {QStringLiteral("D1"), QStringLiteral(" D2")});
        QCOMPARE(reminder.departments(QStringLiteral("Kim")), (QStringList{"D1", "D2"}));
        // Both departments together hold two expiring qualifications, hence the plural text.
        QVERIFY(reminder.message(QStringLiteral("Kim"), Today)
                    .startsWith(QStringLiteral("2 qualifications expire")));
        // Setting the departments again replaces the list, so only E3 in D2 remains and the text
        // turns singular.
        reminder.setDepartments(QStringLiteral("Kim"), {QStringLiteral("D2")});
        QVERIFY(reminder.message(QStringLiteral("Kim"), Today)
                    .startsWith(QStringLiteral("1 qualification expires")));
        QVERIFY(reminder.message(QStringLiteral("Kim"), QDate(2025, 3, 1)).isEmpty()); // none near then
    }

    // The task list counts and lists the expiring qualifications of the departments given, next
    // to the kinds it counts itself; who may not see the matrix does not see them there either.
    void expiringQualificationsInTheTaskList() {
        course(QStringLiteral("C1"), 365);
        position(1, QStringLiteral("Operator"), {QStringLiteral("C1")});
        employee(QStringLiteral("E1"), QStringLiteral("Ann"), QStringLiteral("D1"), 1);
        employee(QStringLiteral("E3"), QStringLiteral("Cid"), QStringLiteral("D2"), 1);
        employee(QStringLiteral("E4"), QStringLiteral("Dan"), QStringLiteral("D2"), 1);
        event(QStringLiteral("V1"), QStringLiteral("C1"), QStringLiteral("Completed"), QDate(2025, 7, 1));
        // V2's due date is 2026-06-20, before E3's 2026-07-01, so E4 is the first row of the list.
        event(QStringLiteral("V2"), QStringLiteral("C1"), QStringLiteral("Completed"), QDate(2025, 6, 20));
        // The one delayed event in this fixture, which the DelayedEvents count below finds.
        event(QStringLiteral("V9"), QStringLiteral("C1"), QStringLiteral("Delayed"), {}, QDate(2026, 9, 1));
        trainee(QStringLiteral("V1"), QStringLiteral("E1"));
        // E1 is in D1, outside the departments given to the task list, so only E3 and E4 count.
        trainee(QStringLiteral("V1"), QStringLiteral("E3"));
        trainee(QStringLiteral("V2"), QStringLiteral("E4"));

        TaskListQuery tasks(db(), dialect(), messages);
        tasks.setQualificationDepartments({QStringLiteral("D2")});
        using K = TaskKind::Kind;
        const std::vector<K> kinds{K::ExpiringQualifications, K::DelayedEvents};
        // The counts come back in the order the kinds were asked for.
        QCOMPARE(tasks.counts(kinds, Today), (std::vector<int>{2, 1}));
        const std::vector<TaskRow> rows = tasks.rows(K::ExpiringQualifications, Today, 10);
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0].key.toString(), QStringLiteral("E4")); // due first
        QCOMPARE(rows[0].date, QDate(2026, 6, 20));
        QVERIFY(rows[1].text.startsWith(QStringLiteral("E3 Cid: C1")));
        // The limit of 1 cuts the list to one row.
        QCOMPARE(int(tasks.rows(K::ExpiringQualifications, Today, 1).size()), 1);

        // Builds a read-only user whose Courses right alone is changed, and checks whether
        // ExpiringQualifications is among the kinds shown to that user.
        const auto listed = [&](const QString& coursesRight) {
            SignedInUser user = userWith(QStringLiteral("T"), QStringLiteral("Read only"));
            user.rights[ScreenKeys::Courses] = coursesRight;
            const std::vector<K> visible = TaskKind::visibleTo(user, messages);
            return std::find(visible.begin(), visible.end(), K::ExpiringQualifications) != visible.end();
        };
        QVERIFY(listed(QStringLiteral("Read only")));
        QVERIFY(!listed(QStringLiteral("None")));
    }

    // Requests in bulk: duplicates skipped, a row the rules refuse left out, the rest stored.
    void bulkRequests_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("summary");
        // Of the four rows, E1 and E2 are stored, the second E1 is a duplicate, and the
        // 12-character number is refused for the 10-character EmployeeNo field.
        QTest::newRow("insert right") << "Insert/Delete" << 2
                                      << "2 requests created. 1 skipped: already there. 1 refused:\n"
                                         "E12345678901: Field 'EmployeeNo' holds at most 10 characters.";
        // An empty summary selects the path where the action must throw Abort.
        QTest::newRow("read only") << "Read only" << 0 << "";
    }
    void bulkRequests() {
        QFETCH(QString, level);
        QFETCH(int, stored);
        QFETCH(QString, summary);
        course(QStringLiteral("C1"), 0);
        auto dm = module(level);
        BulkTrainingActions actions(*dm);
        const std::vector<BulkTrainingActions::EmployeeCourse> rows = {
            {QStringLiteral("E1"), QStringLiteral("C1")},
            {QStringLiteral("E12345678901"), QStringLiteral("C1")},
            {QStringLiteral("E1"), QStringLiteral("C1")},
            {QStringLiteral("E2"), QStringLiteral("C1")}};
        // Read only gives an empty summary: the action must stop with one Access denied message
        // and store nothing.
        if (summary.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(Abort, actions.createRequests(rows, QStringLiteral("I1")));
            QCOMPARE(prompt.shown, QStringList{"message: Access denied!"}); // once, not per row
        } else {
            const auto outcome = actions.createRequests(rows, QStringLiteral("I1"));
            QCOMPARE(outcome.summary(QStringLiteral("requests")), summary);
            QVERIFY(prompt.shown.isEmpty());
            // After the bulk action the request table is not left in editing.
            QVERIFY(!dm->RequestTable->isEditing());
        }
        // Counts only requests stored with C1, instructor I1 and a request date: 2 with the right
        // to insert, 0 without.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM dbo.TrainingRequest WHERE CourseCode = 'C1' "
                                      "AND Instructor = 'I1' AND RequestDate IS NOT NULL")),
                 stored);
    }

    // Enrolment: department and position come with each trainee, those already there are
    // skipped and counted, a missing right writes nothing.
    void bulkEnrolment_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("trainees"); // after the action
        // E1 was enrolled before; E2 and E3 are added with their own department and position, so
        // Cid gets D2 and 2.
        QTest::newRow("insert right") << "Insert/Delete"
                                      << "E1|D1|1 E2|D1|1 E3|D2|2";
        QTest::newRow("read only") << "Read only"
                                   << "E1|D1|1";
    }
    void bulkEnrolment() {
        QFETCH(QString, level);
        QFETCH(QString, trainees);
        course(QStringLiteral("C1"), 0);
        // Positions with no requirements, made only so the employees have a PositionID to take
        // along.
        position(1, QStringLiteral("Operator"), {});
        position(2, QStringLiteral("Clerk"), {});
        employee(QStringLiteral("E1"), QStringLiteral("Ann"), QStringLiteral("D1"), 1);
        employee(QStringLiteral("E2"), QStringLiteral("Bob"), QStringLiteral("D1"), 1);
        employee(QStringLiteral("E3"), QStringLiteral("Cid"), QStringLiteral("D2"), 2);
        event(QStringLiteral("V1"), QStringLiteral("C1"), QStringLiteral("Planned"), QDate(),
              QDate(2026, 9, 1));
        // E1 is put into V1 directly, so the action meets him as already there.
        exec(QStringLiteral(
            "INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee, DepartmentCode, PositionID) "
            "VALUES ('V1', 'E1', 'D1', 1)"));
        auto dm = module(level);
        // The event table is opened before the action runs.
        dm->EventTable->open();
        BulkTrainingActions actions(*dm);
        // E1 already enrolled and E2 listed twice give the two duplicates; E2 and E3 the two
        // created.
        const QStringList chosen = {QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"),
                                    QStringLiteral("E2")};
        if (level == QLatin1String("Read only")) {
            QVERIFY_THROWS_EXCEPTION(Abort, actions.enrolInEvent(QStringLiteral("V1"), chosen));
            QCOMPARE(prompt.shown, QStringList{"message: Access denied!"});
        } else {
            const auto outcome = actions.enrolInEvent(QStringLiteral("V1"), chosen);
            QCOMPARE(outcome.created, 2);
            QCOMPARE(outcome.duplicates, 2);
            QVERIFY(outcome.refused.isEmpty());
            QVERIFY(prompt.shown.isEmpty());
        }
        // Ordered by Trainee so the joined text is compared in a fixed order.
        QSqlQuery rows =
            Sql::run(db(), QStringLiteral("SELECT Trainee, DepartmentCode, PositionID FROM "
                                          "dbo.TrainingEventTrainee WHERE EventNo = 'V1' ORDER BY Trainee"));
        QStringList read;
        while (rows.next())
            read << QStringLiteral("%1|%2|%3")
                        .arg(rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString());
        QCOMPARE(read.join(QLatin1Char(' ')), trainees);
    }

    // An event gone meanwhile, or one being edited, stops the enrolment with one message.
    void enrolmentRefusedWhole() {
        auto dm = module(QStringLiteral("Insert/Delete"));
        dm->EventTable->open();
        BulkTrainingActions actions(*dm);
        // No event NONE exists, so the action stops with the warning below.
        QVERIFY_THROWS_EXCEPTION(Abort, actions.enrolInEvent(QStringLiteral("NONE"), {QStringLiteral("E1")}));
        QCOMPARE(prompt.shown, QStringList{"warning: The event NONE is not there any more."});
        // Cleared so the next comparison sees only the message of the next call.
        prompt.shown.clear();
        // Puts the event table into editing, which the next call must refuse.
        dm->EventTable->insert();
        // No V1 is inserted in this test, yet the warning is about the edit, so the edit is
        // checked ahead of whether the event exists.
        QVERIFY_THROWS_EXCEPTION(Abort, actions.enrolInEvent(QStringLiteral("V1"), {QStringLiteral("E1")}));
        QCOMPARE(prompt.shown, QStringList{"warning: Save or cancel the event being edited first."});
        QVERIFY(dm->EventTable->isEditing()); // what was typed stays
    }
};

// Runs the slots without creating a GUI application.
QTEST_GUILESS_MAIN(TestQualifications)
#include "tst_qualifications.moc"
