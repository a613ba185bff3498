// The qualification state the database keeps, against the full computation from every trainee
// row: after each way trainee rows and events change (plain SQL, data sets with their cascade,
// the bulk enrolment, a batch insert, an import), after the options change, and when an older
// database gets it filled.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/BulkTrainingActions.h"
#include "domain/KeptQualifications.h"
#include "domain/QualificationQuery.h"
#include "domain/TTrainingDataModule.h"
#include "engine/BatchInserter.h"
#include "engine/DataSet.h"
#include "engine/Sql.h"
#include "exchange/ImportRun.h"
#include "i18n/BuiltInMessages.h"

#include <QtTest>
#include <functional>
#include <map>

namespace {
// Fixed reference date handed to every query, so each state and due date is worked out against the
// same day whatever the clock says when the test runs.
const QDate Today(2026, 6, 15);
using Source = QualificationQuery::Source;

// Wraps the date at midnight in a QDateTime, the form every event date column gets here; e.g.
// day(2025, 10, 1) gives 2025-10-01T00:00:00.
QVariant day(int year, int month, int dayOfMonth) {
    return QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0));
}
} // namespace

// Each slot and each data row runs against a database that init() builds afresh. The helpers write
// rows with plain SQL, and agreed() is the check that every test relies on.
class TestKeptQualifications : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    // Opened from testDb in init(); cleanup() resets it before testDb, the reverse of the order
    // they were made in.
    std::unique_ptr<TrainingDatabase> conn;
    // Message set handed to each TTrainingDataModule the changes build.
    MsgLangRes messages = BuiltInMessages::mainWindow();
    // Scripted answers for the module's questions; the cascade delete queues one true answer
    // before remove(), and init() resets the object so no answer is left over from an earlier row.
    ScriptedPrompt prompt;

    QSqlDatabase db() const { return conn->database(); }
    const SqlDialect& dialect() const { return conn->dialect(); }
    // Runs one statement with positional ? values; statements without values pass none.
    void exec(const QString& sql, std::initializer_list<QVariant> values = {}) {
        Sql::run(db(), sql, values);
    }
    // A fresh module on the test connection for a user T with the authority text Insert/Delete,
    // used by the data set, cascade, bulk enrolment and import changes.
    std::unique_ptr<TTrainingDataModule> module() {
        return std::make_unique<TTrainingDataModule>(
            db(), dialect(), userWith(QStringLiteral("T"), QStringLiteral("Insert/Delete")), messages,
            prompt);
    }
    // Instructor I1 comes from init(); scheduledStart is written as both scheduled start and
    // scheduled end, and V2 passes an empty QVariant as its actual end.
    void event(const QString& no, const QString& course, const QVariant& status, const QVariant& actualEnd,
               const QVariant& scheduledStart) {
        exec(QStringLiteral(
                 "INSERT INTO dbo.TrainingEvent (EventNo, CourseCode, InstructorCode, Status, "
                 "ScheduledStartDate, ScheduledEndDate, ActualEndDate) VALUES (?, ?, 'I1', ?, ?, ?, ?)"),
             {no, course, status, scheduledStart, scheduledStart, actualEnd});
    }
    // The score is left empty unless given, so only V1 and V5 rows carry scores.
    void trainee(const QString& eventNo, const QString& employeeNo, const QVariant& score = {}) {
        exec(QStringLiteral(
                 "INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee, FinalScore) VALUES (?, ?, ?)"),
             {eventNo, employeeNo, score});
    }

    // Every employee × course with state and dates, read one way.
    QStringList state(Source source, const QualificationOptions& options = {}) const {
        // Both sources are read with the same Today and ByEmployee order, so the kept and computed
        // lists can be compared line by line.
        const auto rows = QualificationQuery(dialect(), options)
                              .rows(db(), {}, Today, 60, {}, QualificationQuery::Order::ByEmployee, source);
        QStringList out;
        // Turns one cell into text: invalid or null values become "-", so each output line has
        // exactly six space-separated fields.
        const auto text = [&](int row, const char* column) {
            // Columns are looked up by name, so the two sources need not return them in the same
            // position.
            const QVariant v = rows->value(row, rows->columnIndex(QString::fromLatin1(column)));
            if (!v.isValid() || v.isNull())
                return QStringLiteral("-");
            // Date-times are cut to the ISO date, so a midnight value such as day(2026, 1, 5)
            // reads as 2026-01-05.
            return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date().toString(Qt::ISODate)
                                                      : v.toString();
        };
        // One line per row: employee, course, state, last completed, due and planned date.
        for (int row = 0; row < rows->rowCount(); ++row)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(text(row, "EmployeeNo"), text(row, "CourseCode"), text(row, "State"),
                            text(row, "LastCompleted"), text(row, "DueDate"), text(row, "PlannedDate"));
        return out;
    }
    // The kept state, which must be in force, equals the computed one; returns it.
    QStringList agreed(const QualificationOptions& options = {}) {
        // QVERIFY and QCOMPARE return from the function they sit in, and agreed() returns a list,
        // so each is wrapped in a lambda called at once; a failure marks the test failed and
        // agreed() carries on.
        [&] { QVERIFY(KeptQualifications(db(), dialect()).keepsFor(options)); }();
        // Kept and computed states are read with the same options, so a difference can only come
        // from the kept rows.
        const QStringList kept = state(Source::Kept, options);
        const QStringList computed = state(Source::Computed, options);
        [&] { QCOMPARE(kept, computed); }();
        // The kept list is returned, so a caller can compare the state before and after a change.
        return kept;
    }

    // The ways rows change, each expected to change some employee's state.
    std::map<QString, std::function<void()>> changes() {
        // Built anew on each call; the data function takes only the names, and the test finds its
        // change again with at(). Each change captures the test object, so it must run while that
        // object lives.
        return {
            {"insert trainee", [&] { trainee(QStringLiteral("V5"), QStringLiteral("E1")); }},
            {"delete trainee",
             [&] {
                 // E1 loses their only row on the completed C1 event V1.
                 exec(QStringLiteral(
                     "DELETE FROM dbo.TrainingEventTrainee WHERE EventNo = 'V1' AND Trainee = 'E1'"));
             }},
            {"trainee to another event",
             [&] {
                 // Moves both of E3's rows, on V3 and V6, onto V5.
                 exec(QStringLiteral(
                     "UPDATE dbo.TrainingEventTrainee SET EventNo = 'V5' WHERE Trainee = 'E3'"));
             }},
            {"trainee becomes another employee",
             [&] {
                 // E2's row on V1 now belongs to E4, so both employees' C1 state changes.
                 exec(QStringLiteral(
                     "UPDATE dbo.TrainingEventTrainee SET Trainee = 'E4' WHERE EventNo = 'V1' AND "
                     "Trainee = 'E2'"));
             }},
            {"event status canceled",
             [&] {
                 // V3, the Held C2 event, is called off.
                 exec(
                     QStringLiteral("UPDATE dbo.TrainingEvent SET Status = 'Canceled' WHERE EventNo = 'V3'"));
             }},
            {"event status to planned",
             [&] {
                 // V1 was Completed, so its trainees' C1 completion turns into a plan.
                 exec(QStringLiteral("UPDATE dbo.TrainingEvent SET Status = 'Planned' WHERE EventNo = 'V1'"));
             }},
            {"event status emptied",
             [&] {
                 // V4, the Canceled C3 event, loses its status.
                 exec(QStringLiteral("UPDATE dbo.TrainingEvent SET Status = NULL WHERE EventNo = 'V4'"));
             }},
            {"event end date",
             [&] {
                 // V1's end moves from 2025-10-01 back to 2024-01-10.
                 exec(QStringLiteral("UPDATE dbo.TrainingEvent SET ActualEndDate = ? WHERE EventNo = 'V1'"),
                      {day(2024, 1, 10)});
             }},
            {"event end date removed",
             [&] {
                 // V3 loses its end date of 2026-01-05.
                 exec(QStringLiteral(
                     "UPDATE dbo.TrainingEvent SET ActualEndDate = NULL WHERE EventNo = 'V3'"));
             }},
            {"planned start moves",
             [&] {
                 // The planned C1 event V2 moves from 2026-07-01 to 2026-08-20.
                 exec(QStringLiteral(
                          "UPDATE dbo.TrainingEvent SET ScheduledStartDate = ? WHERE EventNo = 'V2'"),
                      {day(2026, 8, 20)});
             }},
            {"event of another course",
             [&] {
                 // V1 leaves C1 for C3, so its trainees' rows for both courses change.
                 exec(QStringLiteral("UPDATE dbo.TrainingEvent SET CourseCode = 'C3' WHERE EventNo = 'V1'"));
             }},
            {"event deleted, trainee rows left",
             [&] { exec(QStringLiteral("DELETE FROM dbo.TrainingEvent WHERE EventNo = 'V1'")); }},
            {"event inserted after its trainee rows",
             [&] {
                 // The trainee row is written before V9 exists, so the state has to follow the
                 // event insert, not the trainee insert.
                 trainee(QStringLiteral("V9"), QStringLiteral("E3"));
                 event(QStringLiteral("V9"), QStringLiteral("C1"), QStringLiteral("Completed"),
                       day(2026, 5, 1), day(2026, 5, 1));
             }},
            {"event deleted with its cascade",
             [&] {
                 // Deletes V1 through the event data set, answering its single question with yes;
                 // the count then checks that its trainee rows went with it.
                 auto dm = module();
                 QVERIFY(dm->EventTable->locate(QStringLiteral("V1")));
                 prompt.answers = {true};
                 dm->EventTable->remove();
                 QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM dbo.TrainingEventTrainee "
                                                           "WHERE EventNo = 'V1'"))
                              .toInt(),
                          0);
             }},
            {"event status through its data set",
             [&] {
                 // Cancels V5 and clears its end date in one posted edit.
                 auto dm = module();
                 QVERIFY(dm->EventTable->locate(QStringLiteral("V5")));
                 dm->EventTable->setValue(QStringLiteral("Status"), QStringLiteral("Canceled"));
                 dm->EventTable->setValue(QStringLiteral("ActualEndDate"), QVariant());
                 dm->EventTable->post();
             }},
            {"bulk enrolment",
             [&] {
                 auto dm = module();
                 dm->EventTable->open();
                 // E4 already has a row on V2 from init(), so of E3 and E4 only E3 is added and
                 // created is 1.
                 const auto outcome = BulkTrainingActions(*dm).enrolInEvent(
                     QStringLiteral("V2"), {QStringLiteral("E3"), QStringLiteral("E4")});
                 QCOMPARE(outcome.created, 1);
             }},
            {"batch insert",
             [&] {
                 // Writes V3 rows for E1 to E4 through the batch path, with only the two key
                 // columns filled; flush() runs before agreed() reads the state.
                 BatchInserter batch(db(), dialect(), QStringLiteral("TrainingEventTrainee"),
                                     {QStringLiteral("EventNo"), QStringLiteral("Trainee")});
                 for (const char* employee : {"E1", "E2", "E3", "E4"})
                     batch.add({QStringLiteral("V3"), QString::fromLatin1(employee)});
                 batch.flush();
             }},
            {"import of events",
             [&] {
                 // E4 is put on V8 before V8 exists; the import then creates V8 as a Completed C2
                 // event.
                 trainee(QStringLiteral("V8"), QStringLiteral("E4"));
                 auto dm = module();
                 // Five target fields: four are filled from columns 0 to 3 of each input row and
                 // InstructorCode from the fixed value I1 with column -1; only the EventNo entry
                 // has its flag set true.
                 ImportRun import(*dm->EventTable,
                                  {{QStringLiteral("EventNo"), QStringLiteral("Event"), true},
                                   {QStringLiteral("CourseCode"), QStringLiteral("Course"), false},
                                   {QStringLiteral("InstructorCode"), QStringLiteral("Instructor"), false},
                                   {QStringLiteral("Status"), QStringLiteral("Status"), false},
                                   {QStringLiteral("ActualEndDate"), QStringLiteral("Ended"), false}},
                                  {{FieldSource::Kind::Column, 0, {}},
                                   {FieldSource::Kind::Column, 1, {}},
                                   {FieldSource::Kind::Fixed, -1, QStringLiteral("I1")},
                                   {FieldSource::Kind::Column, 2, {}},
                                   {FieldSource::Kind::Column, 3, {}}});
                 // A single input row numbered 1; if the import stops, its message shows in the
                 // failure.
                 const ImportRun::Outcome outcome =
                     import.run({{1,
                                  {QStringLiteral("V8"), QStringLiteral("C2"), QStringLiteral("Completed"),
                                   QStringLiteral("2026-03-01")}}});
                 QVERIFY2(outcome.complete, qPrintable(outcome.message));
             }},
        };
    }

private slots:
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        // A database named kept, built for each slot and each data row.
        testDb = std::make_unique<TestDatabase>(QStringLiteral("kept"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        // Clears answers left from the previous row.
        prompt = ScriptedPrompt();
        // Instructor, department and position rows that the events and employees below refer to.
        exec(QStringLiteral(
            "INSERT INTO dbo.TrainingInstructor (InstructorCode, InstructorName) VALUES ('I1', 'Ines')"));
        exec(QStringLiteral(
            "INSERT INTO dbo.Department (DepartmentNo, DepartmentName) VALUES ('D1', 'Plant')"));
        exec(QStringLiteral("INSERT INTO dbo.EmployeePositionTree (ID, PositionCode, PositionName) VALUES "
                            "(1, 'P1', 'Fitter')"));
        // Courses C1, C2 and C3 with Recertification 365, 0 and 30, each listed as a requirement
        // of position 1.
        for (const auto& [code, recertification] : {std::pair{"C1", 365}, {"C2", 0}, {"C3", 30}}) {
            exec(QStringLiteral("INSERT INTO dbo.TrainingCourse (CourseCode, CourseName, Recertification) "
                                "VALUES (?, ?, ?)"),
                 {QString::fromLatin1(code), QStringLiteral("Course ") + QString::fromLatin1(code),
                  recertification});
            exec(QStringLiteral(
                     "INSERT INTO dbo.TrainingPositionTrainingRequirements (ID, CourseCode) VALUES (1, ?)"),
                 {QString::fromLatin1(code)});
        }
        // Four employees, all in D1 and all holding position 1.
        for (const char* no : {"E1", "E2", "E3", "E4"})
            exec(QStringLiteral(
                     "INSERT INTO dbo.Employee (EmployeeNo, FullName, DepartmentCode, CurrentPositionID) "
                     "VALUES (?, ?, 'D1', 1)"),
                 {QString::fromLatin1(no), QStringLiteral("Name ") + QString::fromLatin1(no)});
        // V1: C1, Completed, scheduled 2025-09-30, ended 2025-10-01.
        event(QStringLiteral("V1"), QStringLiteral("C1"), QStringLiteral("Completed"), day(2025, 10, 1),
              day(2025, 9, 30));
        // V2: planned C1 event starting 2026-07-01, after Today, with no actual end.
        event(QStringLiteral("V2"), QStringLiteral("C1"), QStringLiteral("Planned"), {}, day(2026, 7, 1));
        // V3 to V6 give C2 and C3 the statuses Held, Canceled and Completed, with end dates before
        // Today.
        event(QStringLiteral("V3"), QStringLiteral("C2"), QStringLiteral("Held"), day(2026, 1, 5),
              day(2026, 1, 5));
        event(QStringLiteral("V4"), QStringLiteral("C3"), QStringLiteral("Canceled"), day(2026, 6, 1),
              day(2026, 6, 1));
        event(QStringLiteral("V5"), QStringLiteral("C3"), QStringLiteral("Completed"), day(2026, 6, 10),
              day(2026, 6, 10));
        event(QStringLiteral("V6"), QStringLiteral("C3"), QStringLiteral("Completed"), day(2026, 1, 1),
              day(2026, 1, 1));
        // Scores 80 and 40 fall on either side of the pass mark of 50 that followsTheOptions sets.
        trainee(QStringLiteral("V1"), QStringLiteral("E1"), 80);
        trainee(QStringLiteral("V1"), QStringLiteral("E2"), 40);
        trainee(QStringLiteral("V2"), QStringLiteral("E1"));
        trainee(QStringLiteral("V2"), QStringLiteral("E2"));
        trainee(QStringLiteral("V3"), QStringLiteral("E3"));
        trainee(QStringLiteral("V4"), QStringLiteral("E2"));
        // E4's 90 on V5 is later lowered to 45 in followsTheOptions.
        trainee(QStringLiteral("V5"), QStringLiteral("E4"), 90);
        trainee(QStringLiteral("V2"), QStringLiteral("E4"));
        trainee(QStringLiteral("V6"), QStringLiteral("E3"));
    }
    void cleanup() {
        // The connection goes before the database it was opened on.
        conn.reset();
        testDb.reset();
    }

    // A database with rows but no kept state reads the computation until it is filled, once.
    void fillsOnceAndOnlyThenIsRead() {
        // Right after init() the rows exist but nothing is kept, so keepsFor({}) is false.
        const KeptQualifications kept(db(), dialect());
        QVERIFY(!kept.keepsFor({}));
        const QualificationQuery query(dialect(), {});
        // Asked for the best source, the query falls back to the computation while nothing is
        // kept.
        QCOMPARE(query.resolved(db(), Source::Best), Source::Computed);
        // The first keep() fills the state and returns true; the second finds it already filled
        // and returns false.
        QVERIFY(kept.keep({}));
        QVERIFY(!kept.keep({}));
        // Once filled, the best source is the kept state.
        QCOMPARE(query.resolved(db(), Source::Best), Source::Kept);
        const QStringList state = agreed();
        // The fixture holds every state, so the comparison covers each of them.
        for (const char* name : {"Current", "Expiring", "Expired", "Missing", "Planned"})
            QVERIFY2(state.join(QLatin1Char('\n'))
                         .contains(QLatin1Char(' ') + QString::fromLatin1(name) + QLatin1Char(' ')),
                     name);
    }

    void followsEveryChange_data() {
        QTest::addColumn<QString>("change");
        for (const auto& [name, change] : changes())
            QTest::newRow(qPrintable(name)) << name;
    }
    void followsEveryChange() {
        // Each data row names one change from changes().
        QFETCH(QString, change);
        // Fills the kept state with default options before the change; the return value is not
        // checked here.
        KeptQualifications(db(), dialect()).keep({});
        const QStringList before = agreed();
        // Runs the change named by the data row; at() throws if no change has that name.
        changes().at(change)();
        // A change's own QVERIFY or QCOMPARE only returns from its lambda, so the test stops here
        // instead of checking a state after a failed step.
        if (QTest::currentTestFailed())
            return;
        const QStringList after = agreed();
        // A change that left every line the same would prove nothing about following it.
        QVERIFY2(after != before, "the change should have moved some state");
    }

    // New options fill the state anew; the state is read only for the options it follows.
    void followsTheOptions_data() {
        QTest::addColumn<bool>("passMark");
        QTest::addColumn<QStringList>("completed");
        QTest::addColumn<QStringList>("canceled");
        // Pass mark required, with only Completed counted as done and Canceled as called off.
        QTest::newRow("pass mark") << true << QStringList{"Completed"} << QStringList{"Canceled"};
        // Planned events count as completed.
        QTest::newRow("planned counts as completed")
            << false << QStringList{"Completed", "Planned"} << QStringList{"Canceled"};
        // No status counts as called off.
        QTest::newRow("nothing called off") << false << QStringList{"Completed"} << QStringList{};
        // Both status lists are empty.
        QTest::newRow("no lists") << false << QStringList{} << QStringList{};
    }
    void followsTheOptions() {
        QFETCH(bool, passMark);
        QFETCH(QStringList, completed);
        QFETCH(QStringList, canceled);
        // The state is first filled with default options.
        const KeptQualifications kept(db(), dialect());
        kept.keep({});
        QualificationOptions options;
        options.passMarkRequired = passMark;
        // Pass mark 50: of V1's scores, 80 is above it and 40 below.
        options.passMark = 50;
        options.completedStatuses = completed;
        options.canceledStatuses = canceled;
        // The state was filled for default options, so it does not serve the new ones until
        // refilled.
        QVERIFY(!kept.keepsFor(options));
        // Refilling for new options returns true.
        QVERIFY(kept.keep(options));
        // After refilling for new options, the state no longer serves default options; a default
        // query falls back to the computation.
        QVERIFY(!kept.keepsFor({}));
        QCOMPARE(QualificationQuery(dialect(), {}).resolved(db(), Source::Best), Source::Computed);
        const QStringList before = agreed(options);
        // Each row's options must change some state, or the refill would not be tested.
        QVERIFY(before != state(Source::Computed));
        // The triggers follow the stored options too.
        exec(QStringLiteral("UPDATE dbo.TrainingEventTrainee SET FinalScore = 45 WHERE Trainee = 'E4'"));
        // V4 goes from Canceled to Held.
        exec(QStringLiteral("UPDATE dbo.TrainingEvent SET Status = 'Held' WHERE EventNo = 'V4'"));
        agreed(options);
    }
};

// Test main without a GUI application; the .moc include follows because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestKeptQualifications)
#include "tst_keptqualifications.moc"
