// The data layer on a real database of the run's backend: data sets, rules, rights,
// cascades and what happens when two workstations change the same row.
#include "OlderSchema.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/PasswordHasher.h"
#include "domain/ScreenKeys.h"
#include "domain/TTrainingDataModule.h"
#include "domain/UserAdministrationRules.h"
#include "domain/UserPasswords.h"
#include "engine/Abort.h"
#include "engine/Sql.h"
#include "engine/ValueError.h"
#include "i18n/BuiltInMessages.h"

#include <QSignalSpy>
#include <QtTest>

// Runs the training data module against a freshly installed schema and checks both what its data
// sets show and what reaches the database. Before each test function, init creates a new
// TestDatabase, opens the fixture connection and seeds a fixed set of rows; cleanup releases the
// connection and then the database. Tests get TTrainingDataModule instances from module(), passing
// a SignedInUser whose rights string decides which edits go through. They also pass the shared
// ScriptedPrompt, which records every shown message and supplies scripted confirmation answers.
// The exec and count helpers run parameterised SQL on the same connection. otherWorkstation opens
// a second connection and module for the tests where two workstations change the same row.
class TestDataModule : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    // The connection that every module, helper and direct SQL call goes through. It is rebuilt for
    // each test, and the time-zone test replaces it mid-test to start a new session.
    std::unique_ptr<TrainingDatabase> conn;
    // The message set that both the rights check and the prompts use; rights strings are compared
    // against its texts.
    MsgLangRes messages = BuiltInMessages::mainWindow();
    // The default rights string "Insert/Delete" is the only one in rightsDecideEachOperation that
    // allows edit, insert and delete together, so tests using this user are refused nothing by
    // rights.
    SignedInUser user = userWith(QStringLiteral("Tester"), QStringLiteral("Insert/Delete"));
    // Entries in shown carry a kind prefix ("message: ", "confirm: ", "warning: ") followed by the
    // text, and tests compare these strings exactly. answers holds the replies given to
    // confirmations.
    ScriptedPrompt prompt;

    // Valid only while conn is set; after cleanup or during the reconnect in the time-zone test,
    // calling it would dereference an empty pointer.
    QSqlDatabase db() const { return conn->database(); }

    // Values are bound to the ? placeholders in the order given, which lets keys with apostrophes
    // such as E'2 be passed without doubling the quote.
    void exec(const QString& sql, std::initializer_list<QVariant> values = {}) {
        Sql::run(db(), sql, values);
    }
    // Returns the first column of the first row as an int. It is also used for max(ID), not only
    // for count(*).
    int count(const QString& sql, std::initializer_list<QVariant> values = {}) {
        return Sql::scalar(db(), sql, values).toInt();
    }
    // Each call builds an independent module on the same connection. All of them share the
    // fixture's prompt and messages, so their prompts collect in one list.
    std::unique_ptr<TTrainingDataModule> module(const SignedInUser& who) {
        return std::make_unique<TTrainingDataModule>(db(), conn->dialect(), who, messages, prompt);
    }

    // Two events with trainees and resources, a course with resources and steps, an
    // employee with every kind of detail row, a position with requirements.
    void seed() {
        // The seeded rows fix the counts that later tests check. There are four event trainees
        // (three under E1, one under E'2), three event resources (two under E1, one under E'2) and
        // two events.
        exec(QStringLiteral(
            "INSERT INTO dbo.TrainingCourse (CourseCode, CourseName) VALUES ('C1', 'First aid')"));
        exec(QStringLiteral(
            "INSERT INTO dbo.TrainingInstructor (InstructorCode, InstructorName) VALUES ('I1', 'Ines')"));
        // The second event number contains an apostrophe; this lets tests check that keys are
        // quoted correctly in locate, detail links and cascades.
        for (const char* ev : {"E1", "E'2"})
            exec(QStringLiteral("INSERT INTO dbo.TrainingEvent (EventNo, CourseCode, InstructorCode, Status) "
                                "VALUES (?, 'C1', 'I1', 'Planned')"),
                 {QString::fromLatin1(ev)});
        // Inserted as T3, T1, T2 so that detailsFollowTheirMaster can tell a sorted list from
        // insertion order.
        for (const char* t : {"T3", "T1", "T2"})
            exec(QStringLiteral("INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee) VALUES ('E1', ?)"),
                 {QString::fromLatin1(t)});
        // Written as a literal, so the apostrophe in E'2 is doubled here, unlike the bound values
        // above.
        exec(QStringLiteral("INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee) VALUES ('E''2', 'T9')"));
        // Both E1 resources carry a cost of 5; only R1 gets a row in TrainingResource below, so R2
        // has no name to look up.
        for (const char* r : {"R1", "R2"})
            exec(QStringLiteral("INSERT INTO dbo.TrainingEventResource (EventNo, ResourceCode, Cost) VALUES "
                                "('E1', ?, 5)"),
                 {QString::fromLatin1(r)});
        exec(QStringLiteral(
            "INSERT INTO dbo.TrainingEventResource (EventNo, ResourceCode) VALUES ('E''2', 'R1')"));
        // R1 is the one resource that otherCascadesTakeWhatTheyOwn deletes, while its
        // event-resource rows are expected to stay.
        exec(QStringLiteral("INSERT INTO dbo.TrainingResource (ResourceCode, ResourceName, Cost, Unit) "
                            "VALUES ('R1', 'Projector', 12.5, 'day')"));
        // The single course-resource row, which the course cascade is expected to remove, while
        // the action step below is expected to stay.
        exec(QStringLiteral("INSERT INTO dbo.TrainingCourseResource (CourseCode, ResourceCode, Quantity) "
                            "VALUES ('C1', 'R1', 2)"));
        exec(QStringLiteral("INSERT INTO dbo.TrainingCourseActionSteps (CourseCode, No, ActionSteps) VALUES "
                            "('C1', 1, 'Prepare')"));
        // EMP1 is the employee whose name, Eve Miller, appears through lookups in trainee and
        // request rows, and whose detail rows the employee cascade removes.
        exec(QStringLiteral("INSERT INTO dbo.Employee (EmployeeNo, FullName) VALUES ('EMP1', 'Eve Miller')"));
        // Midnight on one day serves as the date of every dated detail row; position 1 therefore
        // starts on 2024-03-01, which fixes its place in the newest-first position order.
        const QDateTime day(QDate(2024, 3, 1), QTime(0, 0));
        exec(QStringLiteral("INSERT INTO dbo.EmployeeEducation (EmployeeNo, Education, Date1) VALUES "
                            "('EMP1', 'School', ?)"),
             {day});
        exec(QStringLiteral("INSERT INTO dbo.EmployeeExperiance (EmployeeNo, Experiance, Date1) VALUES "
                            "('EMP1', 'Shop', ?)"),
             {day});
        exec(QStringLiteral("INSERT INTO dbo.EmployeeFlexible (EmployeeNo, Field1) VALUES ('EMP1', 'x')"));
        // This position row is expected to survive the employee cascade, so its count stays 1.
        exec(
            QStringLiteral(
                "INSERT INTO dbo.EmployeePosition (EmployeeNo, PositionID, StartDate) VALUES ('EMP1', 1, ?)"),
            {day});
        exec(QStringLiteral(
            "INSERT INTO dbo.EmployeePositionTree (PositionCode, PositionName) VALUES ('P1', 'Nurse')"));
        // The position's ID is generated by the database, so it is read back with max(ID); only
        // one position exists at this point, so max returns it.
        const int position = count(QStringLiteral("SELECT max(ID) FROM dbo.EmployeePositionTree"));
        // Position P1 requires course C1. Deleting the position is expected to remove this row.
        exec(QStringLiteral(
                 "INSERT INTO dbo.TrainingPositionTrainingRequirements (ID, CourseCode) VALUES (?, 'C1')"),
             {position});
    }

    // A second workstation on the same database, signed in as the same user.
    struct Workstation {
        // Declared before module, so C++ destroys it after the module that uses it.
        std::unique_ptr<TrainingDatabase> connection;
        // Kept apart from the fixture's prompt, so messages shown on the other workstation never
        // appear in prompt.shown.
        ScriptedPrompt prompt;
        // Destroyed first among the members, before the prompt and connection it was built on.
        std::unique_ptr<TTrainingDataModule> module;
    };
    // The second workstation uses the same user and messages as the fixture but its own connection
    // and prompt, so its changes reach the database through a separate session.
    std::unique_ptr<Workstation> otherWorkstation() {
        auto other = std::make_unique<Workstation>();
        // Uses a different connection name from the fixture's TrainingDM.
        other->connection = testDb->connect(QStringLiteral("OtherWorkstation"));
        other->module = std::make_unique<TTrainingDataModule>(
            other->connection->database(), other->connection->dialect(), user, messages, other->prompt);
        return other;
    }

private slots:
    // Qt Test runs this before every test function, so each test starts from the same freshly
    // seeded database no matter what the previous one deleted or dropped.
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("dm"));
        // The schema has to be installed before the connection is opened and before seed inserts
        // its rows.
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        // Clears the messages and unused answers left over from the previous test, because tests
        // compare the whole shown list.
        prompt = ScriptedPrompt();
        seed();
    }
    // Runs after every test function. The connection is released before the database object it
    // came from.
    void cleanup() {
        conn.reset();
        testDb.reset();
    }

    // Rights are cumulative and must match exactly. Update allows only edit, Insert adds insert,
    // and Insert/Delete adds delete; an empty string, a different letter case or a trailing blank
    // allows nothing.
    void rightsDecideEachOperation_data() {
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<bool>("remove");
        QTest::newRow("None") << "None" << false << false << false;
        QTest::newRow("Read only") << "Read only" << false << false << false;
        QTest::newRow("Update") << "Update" << true << false << false;
        QTest::newRow("Insert") << "Insert" << true << true << false;
        QTest::newRow("Insert/Delete") << "Insert/Delete" << true << true << true;
        QTest::newRow("empty") << "" << false << false << false;
        QTest::newRow("other letter case") << "insert/delete" << false << false << false;
        QTest::newRow("trailing blank") << "Update " << false << false << false;
    }
    // Each row checks all three operations, so a right that allows one operation too many or too
    // few fails.
    void rightsDecideEachOperation() {
        QFETCH(QString, right);
        QFETCH(bool, edit);
        QFETCH(bool, insert);
        QFETCH(bool, remove);
        using Op = AccessRights::Operation;
        QCOMPARE(AccessRights::allows(Op::Edit, right, messages), edit);
        QCOMPARE(AccessRights::allows(Op::Insert, right, messages), insert);
        QCOMPARE(AccessRights::allows(Op::Delete, right, messages), remove);
    }

    // Under Read only, the refused edit throws Abort and leaves the event in Browse with its old
    // title. The refused insert also throws. Each refusal shows exactly one "Access denied!"
    // message and no confirmation.
    void refusedRightsChangeNothing() {
        auto dm = module(userWith(QStringLiteral("Tester"), QStringLiteral("Read only")));
        DataSet& events = *dm->EventTable;
        // Captured before the attempt so it can be compared after the refused setValue.
        const QString title = events.text(QStringLiteral("EventTitle"));
        QVERIFY_THROWS_EXCEPTION(Abort,
                                 events.setValue(QStringLiteral("EventTitle"), QStringLiteral("typed")));
        QCOMPARE(events.state(), DataSet::State::Browse);
        QCOMPARE(events.text(QStringLiteral("EventTitle")), title);
        QVERIFY_THROWS_EXCEPTION(Abort, dm->EventTraineeTable->insert());
        QCOMPARE(prompt.shown, (QStringList{"message: Access denied!", "message: Access denied!"}));

        // Insert right: the question comes first, then the refusal; nothing is deleted.
        prompt.shown.clear();
        // With Insert but not delete, the confirmation is asked before rights are checked, and the
        // refusal follows it. All four seeded trainee rows are still there afterwards.
        auto inserter = module(userWith(QStringLiteral("Tester"), QStringLiteral("Insert")));
        QVERIFY_THROWS_EXCEPTION(Abort, inserter->EventTraineeTable->remove());
        QCOMPARE(prompt.shown, (QStringList{"confirm: This record will be deleted, are you sure?",
                                            "message: Access denied!"}));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee")), 4);
    }

    // Messages are compared character for character, braces and semicolons included, so any change
    // to how the missing captions are joined breaks these rows. Captions such as "Employee No"
    // appear, not column names.
    void requiredColumnsAreNamedByCaption_data() {
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QStringList>("filled"); // column=value
        QTest::addColumn<QString>("message");
        QTest::newRow("request, all empty")
            << "RequestTable" << QStringList{}
            << "You must enter all required fields ? --> {Employee No;Course Code;Instructor}";
        QTest::newRow("request, course code empty")
            << "RequestTable" << QStringList{"EmployeeNo=EMP1", "Instructor=I1"}
            << "You must enter all required fields ? --> {Course Code;}";
        QTest::newRow("request, instructor empty")
            << "RequestTable" << QStringList{"EmployeeNo=EMP1", "CourseCode=C1"}
            << "You must enter all required fields ? --> {Instructor}";
        QTest::newRow("event, number and instructor empty")
            << "EventTable" << QStringList{"CourseCode=C1"}
            << "You must enter all required fields ? --> {Event No;Instructor}";
    }
    // The failed post throws Abort, and the last shown entry is the warning. The row stays in
    // Insert and every typed value is still there, so the user can complete it and post again.
    void requiredColumnsAreNamedByCaption() {
        QFETCH(QString, dataSet);
        QFETCH(QStringList, filled);
        QFETCH(QString, message);
        auto dm = module(user);
        DataSet& d = *dm->dataSet(dataSet);
        d.insert();
        for (const QString& pair : filled)
            d.setValue(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        QVERIFY_THROWS_EXCEPTION(Abort, d.post());
        QCOMPARE(prompt.shown.last(), QStringLiteral("warning: ") + message);
        QCOMPARE(d.state(), DataSet::State::Insert);
        for (const QString& pair : filled)
            QCOMPARE(d.text(pair.section(QLatin1Char('='), 0, 0)), pair.section(QLatin1Char('='), 1));
    }

    // Checks that refused posts leave the typed row in place. A missing Point is refused by the
    // data set with a warning that names the field. A too-wide value is refused as it is typed. A
    // duplicate key is refused by the database. A too-large smallint is refused before any SQL
    // runs.
    void refusedPostsKeepTheTypedRow() {
        auto dm = module(user);
        // A column the data set marks: the data layer's message names it.
        DataSet& answers = *dm->AnswersTable;
        // The quiz is posted first, because the question and its answers take their QuizID from
        // the quiz above them.
        dm->QuizTable->insert();
        dm->QuizTable->setValue(QStringLiteral("QuizID"), 7);
        dm->QuizTable->setValue(QStringLiteral("QuizName"), QStringLiteral("Safety"));
        dm->QuizTable->post();
        // After the post the row shows values the user never typed: Rights is 10000, and
        // QuizPassPercent's display text reads "50%".
        QCOMPARE(dm->QuizTable->value(QStringLiteral("Rights")).toInt(), 10000);
        QCOMPARE(dm->QuizTable->text(QStringLiteral("QuizPassPercent")), QStringLiteral("50%"));
        dm->QuestionTable->insert();
        // A new question takes QuizID 7 from the posted quiz and starts with a QuestionTime of 40.
        QCOMPARE(dm->QuestionTable->value(QStringLiteral("QuizID")).toInt(), 7);
        QCOMPARE(dm->QuestionTable->value(QStringLiteral("QuestionTime")).toInt(), 40);
        dm->QuestionTable->setValue(QStringLiteral("QuestionID"), 1);
        dm->QuestionTable->setValue(QStringLiteral("Question"), QStringLiteral("Where is the exit?"));
        dm->QuestionTable->post();
        answers.insert();
        answers.setValue(QStringLiteral("AnswerID"), 1);
        answers.setValue(QStringLiteral("Answer"), QStringLiteral("Left"));
        answers.setValue(QStringLiteral("AnswerTrueFalse"), true);
        // Answer, ID and true/false are set but Point is not, so the post is refused with an Abort
        // and the row stays in Insert.
        QVERIFY_THROWS_EXCEPTION(Abort, answers.post());
        QCOMPARE(prompt.shown.last(), QStringLiteral("warning: Field 'Point' must have a value"));
        QCOMPARE(answers.state(), DataSet::State::Insert);
        answers.setValue(QStringLiteral("Point"), 5);
        answers.post();
        // After Point is set, exactly one answer row is stored under quiz 7, the link coming from
        // the quiz and question above it.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingAnswers WHERE QuizID = 7")), 1);

        // Over the width: refused at entry, nothing changes.
        DataSet& events = *dm->EventTable;
        events.insert();
        // The value has eleven characters, one more than the event number is allowed to hold.
        // setValue throws ValueError and the field stays null rather than being cut.
        QVERIFY_THROWS_EXCEPTION(ValueError,
                                 events.setValue(QStringLiteral("EventNo"), QStringLiteral("12345678901")));
        QVERIFY(events.value(QStringLiteral("EventNo")).isNull());
        // A duplicate key: the database refuses, the row keeps its state and values.
        events.setValue(QStringLiteral("EventNo"), QStringLiteral("E1"));
        events.setValue(QStringLiteral("CourseCode"), QStringLiteral("C1"));
        events.setValue(QStringLiteral("InstructorCode"), QStringLiteral("I1"));
        events.setValue(QStringLiteral("EventTitle"), QStringLiteral("Typed title"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, events.post());
        QCOMPARE(events.state(), DataSet::State::Insert);
        QCOMPARE(events.text(QStringLiteral("EventTitle")), QStringLiteral("Typed title"));
        // A position id out of the smallint range is refused before the database.
        QVERIFY_THROWS_EXCEPTION(ValueError,
                                 dm->EmployeePositionTable->assignValue(QStringLiteral("PositionID"), 32768));
    }

    // When the event changes, the trainee and resource lists change with it. A trainee inserted
    // under the current event gets the event number and shows the looked-up employee name once
    // posted.
    void detailsFollowTheirMaster() {
        auto dm = module(user);
        DataSet& events = *dm->EventTable;
        DataSet& trainees = *dm->EventTraineeTable;
        QVERIFY(events.locate(QStringLiteral("E1")));
        QStringList seen;
        for (trainees.first(); !trainees.eof(); trainees.next())
            seen << trainees.text(QStringLiteral("Trainee"));
        // The expected order T1, T2, T3 differs from the insertion order T3, T1, T2, so the list
        // is sorted and does not follow insertion order.
        QCOMPARE(seen, (QStringList{"T1", "T2", "T3"}));
        QCOMPARE(dm->EventResourceTable->recordCount(), 2);
        // Locating a key with an apostrophe moves the details to E'2, whose one seeded trainee is
        // T9.
        QVERIFY(events.locate(QStringLiteral("E'2")));
        QCOMPARE(trainees.recordCount(), 1);
        QCOMPARE(trainees.text(QStringLiteral("Trainee")), QStringLiteral("T9"));
        trainees.insert();
        // The new detail row takes the master's key as it is, apostrophe included.
        QCOMPARE(trainees.text(QStringLiteral("EventNo")), QStringLiteral("E'2"));
        trainees.setValue(QStringLiteral("Trainee"), QStringLiteral("EMP1"));
        trainees.post();
        QCOMPARE(trainees.recordCount(), 2);
        // TraineeName is looked up from the Employee table after the post: EMP1 gives Eve Miller.
        QCOMPARE(trainees.text(QStringLiteral("TraineeName")), QStringLiteral("Eve Miller"));
        QCOMPARE(
            count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee WHERE EventNo = 'E''2'")), 2);
    }

    // Posting the event also stores the edited trainee row beneath it. The trainee list goes back
    // to Browse, and the database shows Score1 85 for that trainee under E1.
    void storingARecordStoresItsEditedDetailRows() {
        auto dm = module(user);
        QVERIFY(dm->EventTable->locate(QStringLiteral("E1")));
        dm->EventTable->setValue(QStringLiteral("EventTitle"), QStringLiteral("With scores"));
        dm->EventTraineeTable->first();
        const QString trainee = dm->EventTraineeTable->text(QStringLiteral("Trainee"));
        // While a row is inserted elsewhere, the held rows keep showing their own values.
        dm->EventTraineeTable->setValue(QStringLiteral("Score1"), 85);
        dm->EventTable->post();
        QCOMPARE(dm->EventTraineeTable->state(), DataSet::State::Browse);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee WHERE EventNo = 'E1' "
                                      "AND Trainee = ? AND Score1 = 85"),
                       {trainee}),
                 1);
        // After the check, cancel discards the blank inserted row so nothing stays pending when
        // the module is destroyed.
        dm->EventTraineeTable->insert();
        QCOMPARE(
            dm->EventTraineeTable->valueAt(dm->EventTraineeTable->currentIndex(), QStringLiteral("Trainee"))
                .toString(),
            trainee);
        dm->EventTraineeTable->cancel();
    }

    // ClassroomTable is not seeded, so it starts empty. After two posts the cursor is on the last
    // posted row, and prior and next move between the two rows.
    void anEmptyTableCanBeWalkedAfterInserts() {
        auto dm = module(user);
        DataSet& rooms = *dm->ClassroomTable;
        QVERIFY(rooms.isEmpty());
        for (const char* name : {"Room A", "Room B"}) {
            rooms.insert();
            rooms.setValue(QStringLiteral("Caption"), QString::fromLatin1(name));
            rooms.post();
        }
        QCOMPARE(rooms.text(QStringLiteral("Caption")), QStringLiteral("Room B"));
        QVERIFY(!rooms.bof());
        rooms.prior();
        QCOMPARE(rooms.text(QStringLiteral("Caption")), QStringLiteral("Room A"));
        rooms.next();
        QCOMPARE(rooms.text(QStringLiteral("Caption")), QStringLiteral("Room B"));
        // Moving past the last row sets eof, but the current row stays Room B instead of becoming
        // empty.
        rooms.next();
        QVERIFY(rooms.eof());
        QCOMPARE(rooms.text(QStringLiteral("Caption")), QStringLiteral("Room B"));
    }

    // Checks that looked-up display columns read the source table and are cut only where the data
    // set does so. The event's CourseName shows the first 80 characters, while the request's
    // CourseName shows the full 100. A missing employee or a missing code gives an empty text.
    void displayColumnsLookUpAndCut() {
        // 60 'a' plus 40 'b' make 100 characters, so the cut at 80 keeps every 'a' and 20 'b'.
        const QString longName = QString(60, QLatin1Char('a')) + QString(40, QLatin1Char('b'));
        exec(QStringLiteral("UPDATE dbo.TrainingCourse SET CourseName = ?"), {longName});
        // Inserted by SQL so that a request can exist for the employee NOBODY, which has no
        // Employee row.
        exec(QStringLiteral("INSERT INTO dbo.TrainingRequest (EmployeeNo, CourseCode, Instructor) VALUES "
                            "('NOBODY', 'C1', 'I1')"));
        auto dm = module(user);
        QVERIFY(dm->EventTable->locate(QStringLiteral("E1")));
        QCOMPARE(dm->EventTable->text(QStringLiteral("CourseName")), longName.left(80));
        QCOMPARE(dm->RequestTable->text(QStringLiteral("CourseName")), longName);
        QCOMPARE(dm->RequestTable->text(QStringLiteral("EmployeeName")), QString());
        QCOMPARE(dm->EventTable->text(QStringLiteral("EventTypeName")), QString()); // no code at all
        // A name changed through a data set shows at once elsewhere.
        QVERIFY(dm->CourseTable->locate(QStringLiteral("C1")));
        dm->CourseTable->setValue(QStringLiteral("CourseName"), QStringLiteral("Renamed"));
        dm->CourseTable->post();
        QCOMPARE(dm->EventTable->text(QStringLiteral("CourseName")), QStringLiteral("Renamed"));
    }

    // RequestID is null while the row is being inserted and is filled from the database after the
    // post. RequestDate already holds a valid date when the insert starts.
    void identityIsShownAfterPost() {
        auto dm = module(user);
        DataSet& requests = *dm->RequestTable;
        QVariantList ids;
        for (int i = 0; i < 2; ++i) {
            requests.insert();
            QVERIFY(requests.value(QStringLiteral("RequestID")).isNull());
            QVERIFY(requests.value(QStringLiteral("RequestDate")).toDateTime().isValid());
            requests.setValue(QStringLiteral("EmployeeNo"), QStringLiteral("EMP1"));
            requests.setValue(QStringLiteral("CourseCode"), QStringLiteral("C1"));
            requests.setValue(QStringLiteral("Instructor"), QStringLiteral("I1"));
            requests.post();
            ids << requests.value(QStringLiteral("RequestID"));
        }
        QVERIFY(ids[0].toInt() > 0);
        // On the fresh database the two posted requests get consecutive identities, the second one
        // higher by one.
        QCOMPARE(ids[1].toInt(), ids[0].toInt() + 1);
        QCOMPARE(requests.text(QStringLiteral("EmployeeName")), QStringLiteral("Eve Miller"));
        // The same holds for positions: the generated ID shows after the post, and the typed name
        // is kept.
        dm->PositionsTable->insert();
        dm->PositionsTable->setValue(QStringLiteral("PositionName"), QStringLiteral("Chief"));
        dm->PositionsTable->post();
        QVERIFY(dm->PositionsTable->value(QStringLiteral("ID")).toInt() > 0);
        QCOMPARE(dm->PositionsTable->text(QStringLiteral("PositionName")), QStringLiteral("Chief"));
    }

    // The seed has 4 trainees, 3 resources and 2 events. Deleting E1 removes 3, 2 and 1, leaving
    // 1, 1, 1. Deleting E'2 removes 1, 1 and 1, leaving 3, 2, 1. Answering no, or having only the
    // Insert right, leaves 4, 3, 2.
    void eventCascade_data() {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("traineesLeft");
        QTest::addColumn<int>("resourcesLeft");
        QTest::addColumn<int>("eventsLeft");
        QTest::newRow("yes with right") << "E1" << true << "Insert/Delete" << 1 << 1 << 1;
        QTest::newRow("apostrophe in key") << "E'2" << true << "Insert/Delete" << 3 << 2 << 1;
        QTest::newRow("answered no") << "E1" << false << "Insert/Delete" << 4 << 3 << 2;
        QTest::newRow("right refused") << "E1" << true << "Insert" << 4 << 3 << 2;
    }
    // remove throws Abort when the answer is no or the right is refused. It is caught and ignored
    // so that every row reaches the same count checks.
    void eventCascade() {
        QFETCH(QString, event);
        QFETCH(bool, answer);
        QFETCH(QString, right);
        QFETCH(int, traineesLeft);
        QFETCH(int, resourcesLeft);
        QFETCH(int, eventsLeft);
        auto dm = module(userWith(QStringLiteral("Tester"), right));
        QVERIFY(dm->EventTable->locate(event));
        // The scripted reply to the delete confirmation.
        prompt.answers = {answer};
        try {
            dm->EventTable->remove();
        } catch (const Abort&) {
        }
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee")), traineesLeft);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventResource")), resourcesLeft);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEvent")), eventsLeft);
    }

    // The cascade runs as one unit. With the resource table dropped, the remove throws
    // DatabaseError, the three E1 trainees and both events are still counted, and the cursor stays
    // on E1.
    void failingCascadeRemovesNothing() {
        auto dm = module(user);
        QVERIFY(dm->EventTable->locate(QStringLiteral("E1")));
        Sql::execDirect(db(),
                        QStringLiteral("DROP TABLE dbo.TrainingEventResource")); // the second step fails
        QVERIFY_THROWS_EXCEPTION(DatabaseError, dm->EventTable->remove());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee WHERE EventNo = 'E1'")),
                 3);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEvent")), 2);
        QCOMPARE(dm->EventTable->text(QStringLiteral("EventNo")), QStringLiteral("E1"));
    }

    // Each cascade removes only its own detail tables. The course takes its resources but not its
    // action steps, and the employee takes education, experience, flexible rows and itself but not
    // its position. The position takes its training requirements, and the resource leaves the
    // three event-resource rows in place.
    void otherCascadesTakeWhatTheyOwn() {
        auto dm = module(user);
        QVERIFY(dm->CourseTable->locate(QStringLiteral("C1")));
        dm->CourseTable->remove();
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingCourseResource")), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingCourseActionSteps")), 1);

        QVERIFY(dm->EmployeeTable->locate(QStringLiteral("EMP1")));
        dm->EmployeeTable->remove();
        for (const char* table : {"EmployeeEducation", "EmployeeExperiance", "EmployeeFlexible", "Employee"})
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.%1").arg(QLatin1String(table))), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.EmployeePosition")), 1);

        // Only P1 is seeded, so the first row is the position that C1 is required for.
        dm->PositionsTable->first();
        dm->PositionsTable->remove();
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingPositionTrainingRequirements")), 0);

        QVERIFY(dm->ResourcesTable->locate(QStringLiteral("R1")));
        dm->ResourcesTable->remove();
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingResource")), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventResource")), 3);
    }

    // Inserting a detail under an employee that is still being inserted first posts the employee.
    // The employee returns to Browse, the detail gets EMP2, and editingEnded fires once.
    void newEmployeeIsStoredBeforeItsDetails() {
        auto dm = module(user);
        DataSet& employees = *dm->EmployeeTable;
        employees.insert();
        employees.setValue(QStringLiteral("EmployeeNo"), QStringLiteral("EMP2"));
        employees.setValue(QStringLiteral("FullName"), QStringLiteral("Sam"));
        // The spy is attached after the typing, so it counts only the signal caused by the detail
        // insert.
        QSignalSpy ended(dm.get(), &TTrainingDataModule::editingEnded);
        dm->EducationTable->insert();
        QCOMPARE(employees.state(), DataSet::State::Browse);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.Employee WHERE EmployeeNo = 'EMP2'")), 1);
        QCOMPARE(dm->EducationTable->text(QStringLiteral("EmployeeNo")), QStringLiteral("EMP2"));
        QCOMPARE(ended.count(), 1);
        dm->EducationTable->cancel();

        // The same with a number that exists: the database says no, nothing is started.
        employees.insert();
        employees.setValue(QStringLiteral("EmployeeNo"), QStringLiteral("EMP1"));
        QVERIFY_THROWS_EXCEPTION(Abort, dm->EducationTable->insert());
        QCOMPARE(employees.state(), DataSet::State::Insert);
        QCOMPARE(dm->EducationTable->state(), DataSet::State::Browse);
        QVERIFY(prompt.shown.last().startsWith(QStringLiteral("warning: ")));
    }

    // Checks the editingStarted and editingEnded signals. A request insert starts editing on the
    // Requests page, and cancelling it ends editing. Editing the event starts editing again, while
    // trainee inserts and cancels send nothing. Posting a requirement ends editing on the
    // Positions page even though the position itself stays in Edit.
    void editingNotificationsFollowTheMasters() {
        auto dm = module(user);
        QSignalSpy started(dm.get(), &TTrainingDataModule::editingStarted);
        QSignalSpy ended(dm.get(), &TTrainingDataModule::editingEnded);
        dm->RequestTable->insert();
        QCOMPARE(started.count(), 1);
        // QSignalSpy keeps signal arguments as QVariants, so Page must be a registered metatype
        // for this conversion to give back the enum.
        QCOMPARE(started.last().at(0).value<TTrainingDataModule::Page>(),
                 TTrainingDataModule::Page::Requests);
        dm->RequestTable->cancel();
        QCOMPARE(ended.count(), 1);
        // Detail lists other than the requirements send nothing.
        QVERIFY(dm->EventTable->locate(QStringLiteral("E1")));
        dm->EventTable->edit();
        dm->EventTraineeTable->insert();
        dm->EventTraineeTable->cancel();
        QCOMPARE(started.count(), 2);
        QCOMPARE(ended.count(), 1);
        dm->EventTable->cancel();
        // A requirement ends the position page's editing although the position is still edited.
        dm->PositionsTable->first();
        dm->PositionsTable->edit();
        dm->TrainingRequirementsTable->insert();
        dm->TrainingRequirementsTable->setValue(QStringLiteral("CourseCode"), QStringLiteral("C1"));
        dm->TrainingRequirementsTable->post();
        QCOMPARE(ended.last().at(0).value<TTrainingDataModule::Page>(), TTrainingDataModule::Page::Positions);
        QCOMPARE(dm->PositionsTable->state(), DataSet::State::Edit);
    }

    // Both workstations edit E1, and the other one posts first. Posting here is refused with a
    // DatabaseError naming another user, and the row keeps "Mine" in Edit. Only after refresh
    // loads "Theirs" does a new edit post.
    void anotherUsersChangeIsNeverOverwritten() {
        auto mine = module(user);
        const auto other = otherWorkstation();
        TTrainingDataModule& theirs = *other->module;

        QVERIFY(mine->EventTable->locate(QStringLiteral("E1")));
        QVERIFY(theirs.EventTable->locate(QStringLiteral("E1")));
        mine->EventTable->setValue(QStringLiteral("EventTitle"), QStringLiteral("Mine"));
        theirs.EventTable->setValue(QStringLiteral("EventTitle"), QStringLiteral("Theirs"));
        theirs.EventTable->post();

        try {
            mine->EventTable->post();
            // Reached only if the post succeeded. QFAIL ends the test there.
            QFAIL("overwrote another user's change");
        } catch (const DatabaseError& e) {
            QVERIFY(e.text().contains(QStringLiteral("changed by another user")));
        }
        QCOMPARE(mine->EventTable->state(), DataSet::State::Edit);
        QCOMPARE(mine->EventTable->text(QStringLiteral("EventTitle")), QStringLiteral("Mine"));
        mine->EventTable->refresh();
        QCOMPARE(mine->EventTable->text(QStringLiteral("EventTitle")), QStringLiteral("Theirs"));
        mine->EventTable->setValue(QStringLiteral("EventTitle"), QStringLiteral("Mine again"));
        mine->EventTable->post();
        QCOMPARE(
            count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEvent WHERE EventTitle = 'Mine again'")),
            1);

        // A detail row without a key, changed elsewhere, is not deleted either.
        QVERIFY(theirs.EventTable->locate(QStringLiteral("E1")));
        // Both trainee lists come from the same module code over the same rows, so first lands on
        // the same trainee row on both workstations.
        theirs.EventTraineeTable->first();
        mine->EventTraineeTable->first();
        theirs.EventTraineeTable->setValue(QStringLiteral("FinalScore"), 88);
        theirs.EventTraineeTable->post();
        // That trainee row has no key of its own, and the other workstation changed its
        // FinalScore, so the delete here is refused and all three E1 trainees remain.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, mine->EventTraineeTable->remove());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee WHERE EventNo = 'E1'")),
                 3);
    }

    // What another user deleted takes no new rows: a detail row typed under it is refused and
    // kept on screen, and a user deleted meanwhile gets no default rights.
    void nothingIsAddedToARowDeletedElsewhere() {
        // The other workstation deletes E1 while this one still shows it. A trainee typed under E1
        // is then refused with the data set's concurrency text, stays on screen in Insert with T7,
        // and leaves nothing under E1.
        auto mine = module(user);
        const auto other = otherWorkstation();
        TTrainingDataModule& theirs = *other->module;
        QVERIFY(mine->EventTable->locate(QStringLiteral("E1")));
        QVERIFY(theirs.EventTable->locate(QStringLiteral("E1")));
        theirs.EventTable->remove();

        DataSet& trainees = *mine->EventTraineeTable;
        trainees.insert();
        trainees.setValue(QStringLiteral("Trainee"), QStringLiteral("T7"));
        try {
            trainees.post();
            QFAIL("stored a trainee of a deleted event");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.text(), DataSet::concurrencyRefusal());
        }
        QCOMPARE(trainees.state(), DataSet::State::Insert);
        QCOMPARE(trainees.text(QStringLiteral("Trainee")), QStringLiteral("T7"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee WHERE EventNo = 'E1'")),
                 0);
        trainees.cancel();

        // A trainee of an event that is still there goes in as always.
        QVERIFY(mine->EventTable->locate(QStringLiteral("E'2")));
        trainees.insert();
        trainees.setValue(QStringLiteral("Trainee"), QStringLiteral("T7"));
        trainees.post();
        QCOMPARE(
            count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee WHERE EventNo = 'E''2'")), 2);

        // The user table's name comes from the dialect, unlike the other tables, which are written
        // as dbo. names.
        const QString users = conn->dialect().table(QStringLiteral("User"));
        exec(QStringLiteral("INSERT INTO %1 (UserName) VALUES ('Gone'), ('Here')").arg(users));
        exec(QStringLiteral("DELETE FROM %1 WHERE UserName = 'Gone'").arg(users));
        // Gone no longer exists when default rights are added, so it gets none; Here gets five,
        // one per default screen.
        for (const char* name : {"Gone", "Here"})
            UserAdministrationRules::addDefaultRights(*mine, QString::fromLatin1(name));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingAuthority WHERE UserName = 'Gone'")),
                 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingAuthority WHERE UserName = 'Here'")),
                 5);
    }

    // A second, identical (E1, T1) row makes the first trainee row ambiguous. The post changes
    // only one of them, leaving one T1 row with Score1 50 and two T1 rows in all.
    void duplicateDetailRowsChangeOneAtATime() {
        exec(QStringLiteral("INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee) VALUES ('E1', 'T1')"));
        auto dm = module(user);
        QVERIFY(dm->EventTable->locate(QStringLiteral("E1")));
        dm->EventTraineeTable->first();
        dm->EventTraineeTable->setValue(QStringLiteral("Score1"), 50);
        dm->EventTraineeTable->post();
        QCOMPARE(count(QStringLiteral(
                     "SELECT count(*) FROM dbo.TrainingEventTrainee WHERE Trainee = 'T1' AND Score1 = 50")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee WHERE Trainee = 'T1'")),
                 2);
    }

    // Today is passed in rather than read from the clock, so the result does not depend on the run
    // date. Only events with status exactly "Planned" and a start date before today become
    // Delayed. A start earlier on the same day, no date, a different status, or lower-case
    // "planned" stay as they are.
    void overdueEventsBecomeDelayed() {
        // All seeded events are removed first, so only the six cases below are counted.
        exec(QStringLiteral("DELETE FROM dbo.TrainingEvent"));
        const QDate today(2026, 12, 16);
        const struct {
            const char* no;
            const char* status;
            QDate start;
            const char* expected;
        } cases[] = {
            {"TODAY", "Planned", today, "Planned"},
            {"YESTERDAY", "Planned", today.addDays(-1), "Delayed"},
            {"LASTYEAR", "Planned", today.addYears(-1), "Delayed"},
            {"NODATE", "Planned", QDate(), "Planned"},
            {"DONE", "Completed", today.addDays(-3), "Completed"},
            {"HANDTYPED", "planned", today.addDays(-3), "planned"},
        };
        for (const auto& c : cases)
            exec(QStringLiteral(
                     "INSERT INTO dbo.TrainingEvent (EventNo, Status, ScheduledStartDate) VALUES (?, ?, ?)"),
                 {QString::fromLatin1(c.no), QString::fromLatin1(c.status),
                  c.start.isValid() ? QVariant(QDateTime(c.start, QTime(9, 30)))
                                    : QVariant(QMetaType(QMetaType::QDateTime))});
        auto dm = module(user);
        dm->markOverdueEventsDelayed(today);
        for (const auto& c : cases)
            QCOMPARE(Sql::scalar(db(),
                                 QStringLiteral("SELECT Status FROM dbo.TrainingEvent WHERE EventNo = ?"),
                                 {QString::fromLatin1(c.no)})
                         .toString(),
                     QString::fromLatin1(c.expected));
    }

    // Runs only on PostgreSQL. The database's time zone is set to Tokyo before a new session
    // opens, and a 09:30 start posted and read back through a new module must come back as 09:30.
    void dateTimesSurviveAServerInAnotherTimeZone() {
        if (TestDatabase::backend() != Backend::PostgreSql)
            QSKIP("server time zones only");
        const QString database = Sql::scalar(db(), QStringLiteral("SELECT current_database()")).toString();
        // The database name from current_database() is put into the statement as it is.
        Sql::execDirect(db(), QStringLiteral("ALTER DATABASE %1 SET TimeZone = 'Asia/Tokyo'").arg(database));
        conn.reset(); // a new session picks the database's time zone up
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        const QDateTime start(QDate(2026, 5, 4), QTime(9, 30));
        {
            // The block destroys this module before the second one opens, so the value checked
            // below is read from the database, not from this module's held row.
            auto dm = module(user);
            QVERIFY(dm->EventTable->locate(QStringLiteral("E1")));
            dm->EventTable->setValue(QStringLiteral("ScheduledStartDate"), start);
            dm->EventTable->post();
        }
        auto again = module(user);
        QVERIFY(again->EventTable->locate(QStringLiteral("E1")));
        QCOMPARE(again->EventTable->value(QStringLiteral("ScheduledStartDate")).toDateTime(), start);
        QCOMPARE(again->EventTable->value(QStringLiteral("ScheduledStartDate")).toDateTime().time(),
                 QTime(9, 30));
    }

    // Checks the rights rows that come with users. Default rights are added when a user is
    // selected or posted as new, not when the data set opens. Selecting again adds nothing twice.
    // A rename leaves the old rows behind, and deleting a user removes its rows unless the user is
    // exactly "Admin".
    void usersGetDefaultRightsAndLoseThemWithTheUser() {
        // Returns "Screen=Authority" entries sorted by screen name, which is the order the
        // defaults list below is written in.
        const auto rightsOf = [&](const QString& name) {
            QStringList rows;
            QSqlQuery q = Sql::run(db(),
                                   QStringLiteral("SELECT ScreenName, Authority FROM dbo.TrainingAuthority "
                                                  "WHERE UserName = ? ORDER BY ScreenName"),
                                   {name});
            while (q.next())
                rows << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
            return rows;
        };
        const QStringList defaults{"Courses=Read only", "Descriptions=Read only", "Employee=Read only",
                                   "Training Events=Read only", "Training Requests=Read only"};
        // "Admin" and "admin" differ only by letter case, and "O'Neil" checks that quoting works
        // in the delete cascade.
        for (const char* name : {"Admin", "Bare", "O'Neil", "admin"})
            Sql::run(
                db(),
                QStringLiteral("INSERT INTO %1 (UserName) VALUES (?)").arg(conn->dialect().table("User")),
                {QString::fromLatin1(name)});
        auto dm = module(user);
        DataSet& users = *dm->AuthorityTable;
        QCOMPARE(users.text(QStringLiteral("UserName")),
                 QStringLiteral("Admin")); // opened: no rows added yet
        QVERIFY(rightsOf(QStringLiteral("Admin")).isEmpty());
        // Selecting Bare adds the five Read only rows, and the detail table shows all five.
        QVERIFY(users.locate(QStringLiteral("Bare")));
        QCOMPARE(rightsOf(QStringLiteral("Bare")), defaults);
        QCOMPARE(dm->TMAuthorityDetailTable->rowCount(), 5);
        // Moving away and back to Bare must not add the defaults a second time.
        users.first();
        QVERIFY(users.locate(QStringLiteral("Bare")));
        QCOMPARE(rightsOf(QStringLiteral("Bare")).size(), 5); // nothing added twice

        // A new user and its rows are stored together; without a name, neither.
        users.insert();
        QVERIFY_THROWS_EXCEPTION(Abort, users.post());
        QCOMPARE(prompt.shown.last(), QStringLiteral("warning: Field 'UserName' must have a value"));
        users.setValue(QStringLiteral("UserName"), QStringLiteral("Newcomer"));
        users.post();
        QCOMPARE(rightsOf(QStringLiteral("Newcomer")), defaults);
        users.insert();
        // The duplicate post fails in the database, and Bare still has exactly five rows, so no
        // rights were written for the refused user.
        users.setValue(QStringLiteral("UserName"), QStringLiteral("Bare")); // taken
        QVERIFY_THROWS_EXCEPTION(DatabaseError, users.post());
        users.cancel();
        QCOMPARE(rightsOf(QStringLiteral("Bare")).size(), 5);
        users.insert();
        // The 30-character user is stored, but it gets no rights rows.
        users.setValue(QStringLiteral("UserName"),
                       QString(30, QLatin1Char('L'))); // longer than the rights table holds
        users.post();
        QVERIFY(rightsOf(QString(30, QLatin1Char('L'))).isEmpty());

        // Renaming leaves the rows under the old name; the new name gets its defaults when it
        // is next selected, not while the rename is stored.
        QVERIFY(users.locate(QStringLiteral("Newcomer")));
        users.setValue(QStringLiteral("UserName"), QStringLiteral("Renamed"));
        users.post();
        QCOMPARE(users.text(QStringLiteral("UserName")), QStringLiteral("Renamed"));
        QCOMPARE(rightsOf(QStringLiteral("Newcomer")).size(), 5);
        QVERIFY(rightsOf(QStringLiteral("Renamed")).isEmpty());
        QCOMPARE(dm->TMAuthorityDetailTable->rowCount(), 0);
        users.first();
        QVERIFY(users.locate(QStringLiteral("Renamed")));
        QCOMPARE(rightsOf(QStringLiteral("Renamed")), defaults);

        // Deleting: No keeps everything; "Admin" stays silently; others go with their rows.
        QVERIFY(users.locate(QStringLiteral("O'Neil")));
        QCOMPARE(rightsOf(QStringLiteral("O'Neil")).size(), 5);
        prompt.shown.clear();
        prompt.answers = {false};
        QVERIFY_THROWS_EXCEPTION(Abort, users.remove());
        QCOMPARE(rightsOf(QStringLiteral("O'Neil")).size(), 5);
        users.remove();
        QVERIFY(rightsOf(QStringLiteral("O'Neil")).isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1 WHERE UserName = 'O''Neil'")
                           .arg(conn->dialect().table("User"))),
                 0);
        // Deleting Admin shows only the confirmation, then throws Abort with no further message,
        // and the user row remains.
        QVERIFY(users.locate(QStringLiteral("Admin")));
        prompt.shown.clear();
        QVERIFY_THROWS_EXCEPTION(Abort, users.remove());
        QCOMPARE(prompt.shown,
                 QStringList{QStringLiteral("confirm: This record will be deleted, are you sure?")});
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1 WHERE UserName = 'Admin'")
                           .arg(conn->dialect().table("User"))),
                 1);
        // The protection is case-sensitive: lower-case admin is deleted like any other user.
        QVERIFY(users.locate(QStringLiteral("admin")));
        users.remove();
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1 WHERE UserName = 'admin'")
                           .arg(conn->dialect().table("User"))),
                 0);
    }

    // Checks how new passwords are stored. A typed password puts the row in Edit at once. Cancel
    // drops it, and a later post without a pending password keeps the old value. A stored password
    // goes in as a hash that matches the typed text. New users get theirs with the new row. None
    // of this shows a prompt.
    void newPasswordsAreStoredHashedWithTheirRow() {
        PasswordHasher::useCheapestLimitsForTests();
        const auto storedPassword = [&](const char* name) {
            return Sql::scalar(db(),
                               QStringLiteral("SELECT Password FROM %1 WHERE UserName = ?")
                                   .arg(conn->dialect().table("User")),
                               {QString::fromLatin1(name)})
                .toString();
        };
        // Both users start with the plain text 'old', so the checks below can tell an unchanged
        // password from a hashed one.
        for (const char* name : {"Yara", "Zed"})
            Sql::run(db(),
                     QStringLiteral("INSERT INTO %1 (UserName, Password) VALUES (?, 'old')")
                         .arg(conn->dialect().table("User")),
                     {QString::fromLatin1(name)});
        auto dm = module(user);
        DataSet& users = *dm->AuthorityTable;
        UserPasswords& passwords = dm->userPasswords();
        QVERIFY(passwords.canStoreHashes());

        // Typed, then cancelled or left unstored for another row: the stored one stays.
        QVERIFY(users.locate(QStringLiteral("Zed")));
        passwords.setPending(QStringLiteral("N3w'pw"));
        QCOMPARE(users.state(), DataSet::State::Edit); // changed from the first keystroke
        users.cancel();
        QVERIFY(!passwords.hasPending());
        users.edit();
        users.post();
        QCOMPARE(storedPassword("Zed"), QStringLiteral("old"));

        // Typed and stored: the hash goes in, never the text.
        passwords.setPending(QStringLiteral("N3w'pw"));
        users.post();
        QVERIFY(PasswordHasher::isHashed(storedPassword("Zed")));
        QVERIFY(PasswordHasher::matches(storedPassword("Zed"), QStringLiteral("N3w'pw")));
        // Only the row being posted is touched: Yara's password is still 'old'.
        QCOMPARE(storedPassword("Yara"), QStringLiteral("old"));

        // A new user's password is stored with the new row.
        users.insert();
        users.setValue(QStringLiteral("UserName"), QStringLiteral("Xena"));
        passwords.setPending(QStringLiteral("x1"));
        users.post();
        QVERIFY(PasswordHasher::matches(storedPassword("Xena"), QStringLiteral("x1")));
        QVERIFY(prompt.shown.isEmpty());
    }

    // Checks a Password column only 10 characters wide, which cannot hold a hash. A non-empty
    // pending password is refused with an Abort and one warning naming the width, and the row
    // stays in Browse with nothing pending. An empty pending password is accepted, and posting
    // leaves 'old' in place.
    void narrowPasswordColumnRefusesNewPasswordsAndSaysWhy() {
        // The user table is rebuilt with its Password column 10 characters wide.
        recreateWithNarrowColumn(db(), conn->dialect(), QStringLiteral("User"), QStringLiteral("Password"),
                                 10);
        Sql::run(db(), QStringLiteral("INSERT INTO %1 (UserName, Password) VALUES ('Zed', 'old')")
                           .arg(conn->dialect().table("User")));
        auto dm = module(user);
        UserPasswords& passwords = dm->userPasswords();
        QVERIFY(!passwords.canStoreHashes());
        QVERIFY(dm->AuthorityTable->locate(QStringLiteral("Zed")));
        QVERIFY_THROWS_EXCEPTION(Abort, passwords.setPending(QStringLiteral("N3w")));
        QCOMPARE(prompt.shown,
                 QStringList{QStringLiteral("warning: ") + UserPasswords::narrowColumnMessage(10)});
        QVERIFY(prompt.shown.first().contains(QStringLiteral("only 10 characters")));
        QCOMPARE(dm->AuthorityTable->state(), DataSet::State::Browse);
        QVERIFY(!passwords.hasPending());
        // The rest of the row can still be changed.
        passwords.setPending(QString());
        dm->AuthorityTable->post();
        QCOMPARE(
            Sql::scalar(db(), QStringLiteral("SELECT Password FROM %1").arg(conn->dialect().table("User")))
                .toString(),
            QStringLiteral("old"));
    }

    // Memo columns name the row as well: a change by another workstation to any column,
    // memo or not, refuses the post; without one, the row with its memo is stored.
    void memoColumnsNameTheRowToo_data() {
        QTest::addColumn<QString>("theirColumn");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nobody else") << "" << false;
        QTest::newRow("their title") << "EventTitle" << true;
        QTest::newRow("their memo") << "Explanation" << true;
    }
    // The memo is filled before the module reads E1, so the held row includes it. Any other column
    // changed by SQL after the read makes the post fail with a DatabaseError, keeping the row in
    // Edit with "Mine" typed. With no change, the memo is stored.
    void memoColumnsNameTheRowToo() {
        QFETCH(QString, theirColumn);
        QFETCH(bool, refused);
        exec(QStringLiteral("UPDATE dbo.TrainingEvent SET Explanation = 'Read first' WHERE EventNo = 'E1'"));
        auto dm = module(user);
        DataSet& events = *dm->EventTable;
        QVERIFY(events.locate(QStringLiteral("E1")));
        if (!theirColumn.isEmpty())
            exec(QStringLiteral("UPDATE dbo.TrainingEvent SET %1 = 'Theirs' WHERE EventNo = 'E1'")
                     .arg(theirColumn));
        events.setValue(QStringLiteral("Explanation"), QStringLiteral("Mine"));
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(DatabaseError, events.post());
            QCOMPARE(events.state(), DataSet::State::Edit);
            QCOMPARE(events.text(QStringLiteral("Explanation")), QStringLiteral("Mine"));
        } else {
            events.post();
        }
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEvent WHERE Explanation = 'Mine'")),
                 refused ? 0 : 1);
    }

    // Every E1 trainee gets the memo 'Careful'. Changing Score1 on the first row updates exactly
    // one row and keeps its memo, and removing that row leaves two of the three E1 trainees.
    void keylessRowsWithAMemoChangeAndGo() {
        exec(QStringLiteral("UPDATE dbo.TrainingEventTrainee SET Comment = 'Careful' WHERE EventNo = 'E1'"));
        auto dm = module(user);
        QVERIFY(dm->EventTable->locate(QStringLiteral("E1")));
        DataSet& trainees = *dm->EventTraineeTable;
        trainees.first();
        trainees.setValue(QStringLiteral("Score1"), 70);
        trainees.post();
        QCOMPARE(
            count(QStringLiteral(
                "SELECT count(*) FROM dbo.TrainingEventTrainee WHERE Score1 = 70 AND Comment = 'Careful'")),
            1);
        trainees.remove();
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee WHERE EventNo = 'E1'")),
                 2);
    }

    // Post with nothing typed: the database's own answer, never a statement it cannot read.
    void nothingTypedStillReachesTheDatabase_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("refusedColumn"); // empty: stored
        QTest::newRow("all columns may be empty") << "EmployeeFlexibleFieldLabel"
                                                  << "";
        QTest::newRow("key left empty") << "TrainingInstructor"
                                        << "InstructorCode";
    }
    // Builds a bare DataSet from the table catalogue without the module. Posting an untouched new
    // row either stores it, when every column may be empty, or fails in the database with a
    // message naming the key column, and the row stays in Insert.
    void nothingTypedStillReachesTheDatabase() {
        QFETCH(QString, table);
        QFETCH(QString, refusedColumn);
        DataSet dataSet(table, TableCatalogue::get(table), db(), conn->dialect());
        dataSet.open();
        dataSet.insert();
        if (refusedColumn.isEmpty()) {
            dataSet.post();
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.%1").arg(table)), 1);
            return;
        }
        try {
            dataSet.post();
            QFAIL("stored a row without its key");
        } catch (const DatabaseError& e) {
            // QVERIFY2 prints the database's full text if the column name is missing from it.
            QVERIFY2(e.text().contains(refusedColumn, Qt::CaseInsensitive), qPrintable(e.text()));
        }
        QCOMPARE(dataSet.state(), DataSet::State::Insert);
    }

    // Typing a new event number moves the trainee list to that number: what was typed into a
    // trainee row is stored first, under the old number, or the typing is refused.
    void typingAMastersLinkStoresTheDetailRowFirst() {
        // Typing a new event number stores the edited trainee row first, under the old number. If
        // that store fails, the number change is refused as well.
        auto dm = module(user);
        DataSet& events = *dm->EventTable;
        DataSet& trainees = *dm->EventTraineeTable;
        QVERIFY(events.locate(QStringLiteral("E1")));
        trainees.first();
        const QString trainee = trainees.text(QStringLiteral("Trainee"));

        // Changed meanwhile elsewhere: the trainee row cannot be stored, so the number stays.
        exec(QStringLiteral("UPDATE dbo.TrainingEventTrainee SET Score2 = 1 WHERE Trainee = ?"), {trainee});
        trainees.setValue(QStringLiteral("Score1"), 60);
        // The refusal throws DatabaseError from the master's setValue. The event number stays E1,
        // and the trainee row stays in Edit with 60.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 events.setValue(QStringLiteral("EventNo"), QStringLiteral("E8")));
        QCOMPARE(events.text(QStringLiteral("EventNo")), QStringLiteral("E1"));
        QCOMPARE(trainees.state(), DataSet::State::Edit);
        QCOMPARE(trainees.value(QStringLiteral("Score1")).toInt(), 60);
        // Reloading drops the typed 60 and picks up the outside change, so the next post of this
        // row is not refused.
        trainees.refresh();

        trainees.first();
        QCOMPARE(trainees.text(QStringLiteral("Trainee")), trainee);
        trainees.setValue(QStringLiteral("Score1"), 77);
        // The trainee is stored under E1 with 77 before the list follows the new number, which no
        // rows are filed under yet.
        events.setValue(QStringLiteral("EventNo"), QStringLiteral("E7"));
        QCOMPARE(trainees.state(), DataSet::State::Browse);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee WHERE EventNo = 'E1' "
                                      "AND Trainee = ? AND Score1 = 77"),
                       {trainee}),
                 1);
        QCOMPARE(trainees.rowCount(), 0); // nothing is filed under E7 yet
    }

    // Detail lists come in the order their pages show; a refresh and a new row keep it.
    void detailListsComeInPageOrder_data() {
        // Worked orders: names Zoe (T1), adam (T2), Mia (T3) and Bea (T4) sort without regard to
        // case, giving T2, T3, T1 and then T2, T4, T3, T1. Resources sort by name: Flipchart (R2)
        // before Projector (R1), with Easel (R3) first. Courses sort as Archery (C2), Diving (C4),
        // First aid (C1), Knots (C3). Position start dates run newest first: 2025 (3), 2024 (1),
        // 2023 (4), 2022 (2).
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("masterKey"); // empty: the first row
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("newRow"); // column=value
        QTest::addColumn<QStringList>("expectedWithNewRow");
        QTest::newRow("trainees by name") << "EventTable"
                                          << "E1"
                                          << "EventTraineeTable"
                                          << "Trainee" << QStringList{"T2", "T3", "T1"}
                                          << QStringList{"Trainee=T4"} << QStringList{"T2", "T4", "T3", "T1"};
        QTest::newRow("resources by name") << "EventTable"
                                           << "E1"
                                           << "EventResourceTable"
                                           << "ResourceCode" << QStringList{"R2", "R1"}
                                           << QStringList{"ResourceCode=R3"} << QStringList{"R3", "R2", "R1"};
        QTest::newRow("requirements by course name")
            << "PositionsTable"
            << ""
            << "TrainingRequirementsTable"
            << "CourseCode" << QStringList{"C2", "C1", "C3"} << QStringList{"CourseCode=C4"}
            << QStringList{"C2", "C4", "C1", "C3"};
        QTest::newRow("positions newest first")
            << "EmployeeTable"
            << "EMP1"
            << "EmployeePositionTable"
            << "PositionID" << QStringList{"3", "1", "2"}
            << QStringList{"PositionID=4", "StartDate=2023-01-01"} << QStringList{"3", "1", "4", "2"};
    }
    void detailListsComeInPageOrder() {
        QFETCH(QString, master);
        QFETCH(QString, masterKey);
        QFETCH(QString, detail);
        QFETCH(QString, shown);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, newRow);
        QFETCH(QStringList, expectedWithNewRow);
        // Names that sort otherwise than the codes.
        for (const auto& [no, name] : {std::pair{"T1", "Zoe"}, {"T2", "adam"}, {"T3", "Mia"}, {"T4", "Bea"}})
            exec(QStringLiteral("INSERT INTO dbo.Employee (EmployeeNo, FullName) VALUES (?, ?)"),
                 {QString::fromLatin1(no), QString::fromLatin1(name)});
        // At this point R1 is the only resource row, so this sets its name.
        exec(QStringLiteral("UPDATE dbo.TrainingResource SET ResourceName = 'Projector'"));
        for (const auto& [code, name] : {std::pair{"R2", "Flipchart"}, {"R3", "Easel"}})
            exec(
                QStringLiteral("INSERT INTO dbo.TrainingResource (ResourceCode, ResourceName) VALUES (?, ?)"),
                {QString::fromLatin1(code), QString::fromLatin1(name)});
        for (const auto& [code, name] : {std::pair{"C2", "Archery"}, {"C3", "Knots"}, {"C4", "Diving"}})
            exec(QStringLiteral("INSERT INTO dbo.TrainingCourse (CourseCode, CourseName) VALUES (?, ?)"),
                 {QString::fromLatin1(code), QString::fromLatin1(name)});
        // Still the single seeded position, which already requires C1; C3 and C2 are added to it
        // in reverse of their expected order.
        const int position = count(QStringLiteral("SELECT max(ID) FROM dbo.EmployeePositionTree"));
        for (const char* course : {"C3", "C2"})
            exec(QStringLiteral(
                     "INSERT INTO dbo.TrainingPositionTrainingRequirements (ID, CourseCode) VALUES (?, ?)"),
                 {position, QString::fromLatin1(course)});
        for (const auto& [id, day] : {std::pair{2, QDate(2022, 1, 1)}, {3, QDate(2025, 6, 1)}})
            exec(QStringLiteral("INSERT INTO dbo.EmployeePosition (EmployeeNo, PositionID, StartDate) VALUES "
                                "('EMP1', ?, ?)"),
                 {id, QDateTime(day, QTime(0, 0))});

        auto dm = module(user);
        DataSet& m = *dm->dataSet(master);
        DataSet& d = *dm->dataSet(detail);
        if (masterKey.isEmpty())
            m.first();
        else
            QVERIFY(m.locate(masterKey));
        // Reads the rows the data set holds by index up to rowCount, so it shows the held order
        // without moving the cursor.
        const auto held = [&] {
            QStringList rows;
            for (int i = 0; i < d.rowCount(); ++i)
                rows << d.valueAt(i, shown).toString();
            return rows;
        };
        QCOMPARE(held(), expected);
        // A refresh must keep the same order, not fall back to the database's row order.
        d.refresh();
        QCOMPARE(held(), expected);
        d.insert();
        for (const QString& pair : newRow)
            d.setValue(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        d.post();
        QCOMPARE(held(), expectedWithNewRow);
        // After the post, the current row is the new one, at its sorted place in the list.
        QCOMPARE(d.valueAt(d.currentIndex(), shown).toString(), newRow.first().section(QLatin1Char('='), 1));
    }

    // 150 departments, D000 to D149, are walked forwards and backwards. Both walks give the same
    // full list in key order, and recordCount is 150. Locate finds D100 and next moves to D101. A
    // failed locate returns false and leaves the cursor where it was.
    void mastersWalkTheWholeTableInKeyOrder() {
        for (int i = 0; i < 150; ++i)
            exec(QStringLiteral("INSERT INTO dbo.Department (DepartmentNo) VALUES (?)"),
                 {QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0'))});
        auto dm = module(user);
        DataSet& departments = *dm->DepartmentTable;
        QStringList forward;
        for (departments.first(); !departments.eof(); departments.next())
            forward << departments.text(QStringLiteral("DepartmentNo"));
        QCOMPARE(forward.size(), 150);
        QCOMPARE(forward.first(), QStringLiteral("D000"));
        QStringList sorted = forward;
        sorted.sort();
        QCOMPARE(forward, sorted);
        QStringList backward;
        for (departments.last(); !departments.bof(); departments.prior())
            backward.prepend(departments.text(QStringLiteral("DepartmentNo")));
        QCOMPARE(backward, forward);
        QCOMPARE(departments.recordCount(), 150);
        QVERIFY(departments.locate(QStringLiteral("D100")));
        departments.next();
        QCOMPARE(departments.text(QStringLiteral("DepartmentNo")), QStringLiteral("D101"));
        QVERIFY(!departments.locate(QStringLiteral("nope")));
        QCOMPARE(departments.text(QStringLiteral("DepartmentNo")), QStringLiteral("D101"));
    }
};

// Creates a main function with a QCoreApplication and no GUI. The moc include that follows is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
