// Domain operations and queries the windows call, driven without any window: the lookup
// query behind the lookup dialogs and drop-downs, and "Create resources".
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/CourseResourceCopy.h"
#include "domain/DatabaseProperties.h"
#include "domain/LookupQuery.h"
#include "domain/TTrainingDataModule.h"
#include "domain/TraineeRow.h"
#include "engine/Abort.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"

#include <QtTest>
#include <stdexcept>

// Tests the domain operations and queries the windows call, run against a fresh database with no
// window involved. init gives every test its own database and connection, seeded with courses C1
// and C2, instructor I1, events E1 and E2, resources R1 and R2 and two course resources for C1,
// and cleanup releases them again. Each test builds a LookupQuery, DatabaseProperties or
// TTrainingDataModule over that connection and checks the outcome with plain SQL through the exec
// and count helpers. The shared ScriptedPrompt records every message shown, so tests can assert
// how many messages a refused operation produced.
class TestDomainQueries : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;
    MsgLangRes messages = BuiltInMessages::mainWindow();
    ScriptedPrompt prompt;

    // The connection exists only between init and cleanup; calling this outside a test function
    // dereferences an empty pointer.
    QSqlDatabase db() const { return conn->database(); }
    // Values bind in order to the ? placeholders in sql, as the UPDATE in
    // lookupStoreTypesEachColumn does with its date.
    void exec(const QString& sql, std::initializer_list<QVariant> values = {}) {
        Sql::run(db(), sql, values);
    }
    // Takes the first column of the first row as an integer, meant for COUNT(*) queries.
    int count(const QString& sql, std::initializer_list<QVariant> values = {}) {
        return Sql::scalar(db(), sql, values).toInt();
    }
    // Each call builds a new data module on the shared connection, prompt and messages for user T
    // at the given permission level; the level decides what the module permits, so "Update" is
    // refused Create resources while "Insert/Delete" is allowed.
    std::unique_ptr<TTrainingDataModule> module(const QString& level) {
        return std::make_unique<TTrainingDataModule>(db(), conn->dialect(),
                                                     userWith(QStringLiteral("T"), level), messages, prompt);
    }

private slots:
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("dq"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        // Resetting the prompt clears the messages recorded by the previous test, so the checks on
        // prompt.shown count only this test's messages.
        prompt = ScriptedPrompt();
        exec(QStringLiteral(
            "INSERT INTO dbo.TrainingCourse (CourseCode, CourseName) VALUES ('C1', 'First aid')"));
        exec(QStringLiteral("INSERT INTO dbo.TrainingCourse (CourseCode, CourseName) VALUES ('C2', 'Bare')"));
        exec(QStringLiteral(
            "INSERT INTO dbo.TrainingInstructor (InstructorCode, InstructorName) VALUES ('I1', 'Ines')"));
        exec(QStringLiteral(
            "INSERT INTO dbo.TrainingEvent (EventNo, CourseCode, InstructorCode) VALUES ('E1', 'C1', 'I1')"));
        // E2 names course C9, which has no TrainingCourse row; the lookup join yields a NULL name
        // for it, and Create resources finds no course for it.
        exec(QStringLiteral(
            "INSERT INTO dbo.TrainingEvent (EventNo, CourseCode, InstructorCode) VALUES ('E2', 'C9', 'I1')"));
        exec(QStringLiteral("INSERT INTO dbo.TrainingResource (ResourceCode, ResourceName, Cost) VALUES "
                            "('R1', 'Projector', 12.5)"));
        exec(QStringLiteral(
            "INSERT INTO dbo.TrainingResource (ResourceCode, ResourceName, Cost) VALUES ('R2', 'Atlas', 3)"));
        // C1 gets two resources, R1 with quantity 2 and R2 with quantity 5, so one copy to an
        // event of C1 adds exactly two rows.
        exec(QStringLiteral("INSERT INTO dbo.TrainingCourseResource (CourseCode, ResourceCode, Quantity) "
                            "VALUES ('C1', 'R1', 2)"));
        exec(QStringLiteral("INSERT INTO dbo.TrainingCourseResource (CourseCode, ResourceCode, Quantity) "
                            "VALUES ('C1', 'R2', 5)"));
    }
    void cleanup() {
        // The connection is released before the database it belongs to.
        conn.reset();
        testDb.reset();
    }

    // The compact store: every row in key order, looked-up names by outer join, the key last.
    void lookupStoreJoinsNamesAndKeepsTheKeyLast() {
        // E0 is inserted last but sorts first by key, which shows the rows come back in key order,
        // not insertion order.
        exec(QStringLiteral("INSERT INTO dbo.TrainingEvent (EventNo, CourseCode) VALUES ('E0', 'C2')"));
        const LookupQuery query(db(), conn->dialect());
        const std::vector<LookupColumn> columns = {
            {QStringLiteral("Course"), QStringLiteral("CourseCode"), {}, {}, {}},
            {QStringLiteral("Name"), QStringLiteral("CourseCode"), QStringLiteral("TrainingCourse"),
             QStringLiteral("CourseCode"), QStringLiteral("CourseName")},
        };
        const std::shared_ptr<ResultStore> rows =
            query.readRows(QStringLiteral("TrainingEvent"), QStringLiteral("EventNo"), columns);
        // The two requested columns plus the key column make three, and the key sits last at index
        // 2.
        QCOMPARE(rows->columnCount(), 3);
        QCOMPARE(rows->columnIndex(LookupQuery::KeyColumn), 2);
        QStringList read;
        for (int row = 0; row < rows->rowCount(); ++row)
            read
                << QStringLiteral("%1|%2|%3").arg(rows->text(row, 0), rows->text(row, 1), rows->text(row, 2));
        // E2's name shows as empty text here even though it is stored as NULL, which is why the
        // NULL is checked separately below.
        QCOMPARE(read, (QStringList{"C2|Bare|E0", "C1|First aid|E1", "C9||E2"}));
        // A code without a match keeps its row; its name is NULL, not an empty text.
        QVERIFY(rows->isNull(2, 1));
        // Only the joined name is NULL; the unmatched code C9 in the same row is still read.
        QVERIFY(!rows->isNull(2, 0));
    }

    void lookupStoreTypesEachColumn_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("eventNo");
        QTest::addColumn<ResultStore::Kind>("kind");
        QTest::addColumn<QVariant>("value");
        using Kind = ResultStore::Kind;
        // ClassroomID is 4 only for E1, set by the UPDATE in the test; E2 keeps NULL, which the
        // NULL rows rely on.
        QTest::newRow("whole number") << "ClassroomID"
                                      << "E1" << Kind::Integer << QVariant(qlonglong(4));
        QTest::newRow("whole number NULL") << "ClassroomID"
                                           << "E2" << Kind::Integer << QVariant();
        QTest::newRow("date") << "ScheduledStartDate"
                              << "E1" << Kind::DateTime
                              << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QTest::newRow("date NULL") << "ScheduledStartDate"
                                   << "E2" << Kind::DateTime << QVariant();
        // Duration is stored as 1.5 but is expected with Kind::Text, read back as the text "1.5".
        QTest::newRow("real number as text") << "Duration"
                                             << "E1" << Kind::Text << QVariant(QStringLiteral("1.5"));
        QTest::newRow("text") << "EventNo"
                              << "E2" << Kind::Text << QVariant(QStringLiteral("E2"));
    }
    void lookupStoreTypesEachColumn() {
        QFETCH(QString, column);
        QFETCH(QString, eventNo);
        QFETCH(ResultStore::Kind, kind);
        QFETCH(QVariant, value);
        // Only E1 is updated, so every column checked on E2 other than its key stays NULL.
        exec(QStringLiteral(
                 "UPDATE dbo.TrainingEvent SET ClassroomID = 4, ScheduledStartDate = ?, Duration = 1.5 "
                 "WHERE EventNo = 'E1'"),
             {QDate(2024, 3, 5)});
        const LookupQuery query(db(), conn->dialect());
        const std::shared_ptr<ResultStore> rows =
            query.readRows(QStringLiteral("TrainingEvent"), QStringLiteral("EventNo"),
                           {{QStringLiteral("Shown"), column, {}, {}, {}}});
        QCOMPARE(rows->columns()[0].kind, kind);
        // Rows arrive in key order, E1 at row 0 and E2 at row 1; column 1 is the key column after
        // the single shown column.
        const int row = eventNo == QLatin1String("E1") ? 0 : 1;
        QCOMPARE(rows->text(row, 1), eventNo);
        QCOMPARE(rows->isNull(row, 0), value.isNull());
        // A value is compared only for a non-NULL case, since a NULL case is fully checked by
        // isNull.
        if (!value.isNull())
            QCOMPARE(rows->value(row, 0), value);
    }

    // Shared options: a second workstation reads what the first stored; a stored value replaces
    // the old one; a text that is not a number or a truth value falls back.
    void databasePropertiesAreSharedAndReplaced() {
        const DatabaseProperties first(db(), conn->dialect());
        QCOMPARE(first.intValue(QStringLiteral("ExpiringDays"), 60), 60);
        // Stored twice on purpose: 45 must be read back and the count below expects a single row,
        // so a second store replaces the first rather than adding to it.
        first.setValue(QStringLiteral("ExpiringDays"), 30);
        first.setValue(QStringLiteral("ExpiringDays"), 45);
        first.setValue(QStringLiteral("HistoryOn"), true);
        // A text with a quote and SQL in it must come back unchanged, so it is stored as a plain
        // value.
        first.setValue(QStringLiteral("Odd"), QStringLiteral("x'; DROP TABLE dbo.User; --"));
        // A second connection plays the other workstation reading the shared options.
        const auto second = testDb->connect(QStringLiteral("Second"));
        const DatabaseProperties other(second->database(), second->dialect());
        QCOMPARE(other.intValue(QStringLiteral("ExpiringDays"), 60), 45);
        QCOMPARE(other.boolValue(QStringLiteral("HistoryOn"), false), true);
        QCOMPARE(other.value(QStringLiteral("Odd")), QStringLiteral("x'; DROP TABLE dbo.User; --"));
        // "Odd" is neither a number nor a truth value, so the given defaults 7 and true come back.
        QCOMPARE(other.intValue(QStringLiteral("Odd"), 7), 7);
        QCOMPARE(other.boolValue(QStringLiteral("Odd"), true), true);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM dbo.DatabaseProperty WHERE PropertyName = ?"),
                       {QStringLiteral("ExpiringDays")}),
                 1);
    }

    void choicesAreSortedByTheirText() {
        const LookupQuery query(db(), conn->dialect());
        const LookupQuery::Choices choices =
            query.choices(QStringLiteral("TrainingResource"), QStringLiteral("ResourceCode"),
                          QStringLiteral("ResourceName"));
        // Sorted by ResourceName, Atlas (R2) comes before Projector (R1) although R1 was inserted
        // first; second holds the key.
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices[0].first, QStringLiteral("Atlas"));
        QCOMPARE(choices[0].second.toString(), QStringLiteral("R2"));
    }

    void unknownNamesNeverReachTheDatabase_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("table") << "Nope"
                               << "ResourceCode"
                               << "ResourceName";
        QTest::newRow("column") << "TrainingResource"
                                << "ResourceCode"
                                << "ResourceName; DROP TABLE x";
    }
    void unknownNamesNeverReachTheDatabase() {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, text);
        const LookupQuery query(db(), conn->dialect());
        // Both an unknown table and a text column carrying extra SQL must throw std::out_of_range
        // from choices.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, query.choices(table, key, text));
    }

    // A trainee brings the employee's department and position as stored now, even when the
    // employee changed after the data module first looked them up.
    void aTraineeBringsTheEmployeesCurrentPlace() {
        exec(QStringLiteral(
            "INSERT INTO dbo.Employee (EmployeeNo, FullName, DepartmentCode, CurrentPositionID) "
            "VALUES ('EMP1', 'Eve', 'D1', 3)"));
        auto dm = module(QStringLiteral("Insert/Delete"));
        // Locating E1 makes it the current event, the one the appended trainee belongs to.
        QVERIFY(dm->EventTable->locate(QStringLiteral("E1")));
        // The lookup already holds D1 before the employee changes.
        QCOMPARE(dm->EmployeeLookupTable->value(QStringLiteral("EMP1"), QStringLiteral("DepartmentCode"))
                     .toString(),
                 QStringLiteral("D1"));
        // No WHERE is needed since EMP1 is the only employee; this leaves the lookup's copy out of
        // date.
        exec(QStringLiteral("UPDATE dbo.Employee SET DepartmentCode = 'D2', CurrentPositionID = 7"));
        DataSet& trainees = *dm->EventTraineeTable;
        trainees.append();
        // The trainee row must get D2 and 7, the stored values, not the D1 the lookup read
        // earlier.
        TraineeRow::assignEmployee(*dm, trainees, QStringLiteral("EMP1"));
        trainees.post();
        QCOMPARE(
            count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee WHERE EventNo = 'E1' AND "
                                 "Trainee = 'EMP1' AND DepartmentCode = 'D2' AND PositionID = 7")),
            1);
    }

    void createResourcesCopiesEachCourseResource() {
        auto dm = module(QStringLiteral("Insert/Delete"));
        QVERIFY(dm->EventTable->locate(QStringLiteral("E1")));
        // True means resources were copied; afterwards the course table stands on the event's
        // course C1.
        QVERIFY(CourseResourceCopy::copyToEvent(*dm));
        QCOMPARE(dm->CourseTable->text(QStringLiteral("CourseCode")), QStringLiteral("C1"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventResource WHERE EventNo = 'E1'")),
                 2);
        // At the resource's cost and the course's quantity.
        QCOMPARE(
            count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventResource WHERE EventNo = 'E1' AND "
                                 "ResourceCode = 'R1' AND Cost = 12.5 AND Quantity = 2")),
            1);
        // Again: every course resource is added once more.
        QVERIFY(CourseResourceCopy::copyToEvent(*dm));
        // Two rows per copy, so the second copy brings the total from 2 to 4.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventResource WHERE EventNo = 'E1'")),
                 4);
        // A permitted copy shows no message at all.
        QVERIFY(prompt.shown.isEmpty());
    }

    void createResourcesStoresANewEventFirst() {
        auto dm = module(QStringLiteral("Insert/Delete"));
        // The new event is inserted but not posted; copyToEvent must store E3 first so the copied
        // resources have an event to belong to.
        dm->EventTable->insert();
        dm->EventTable->assignValue(QStringLiteral("EventNo"), QStringLiteral("E3"));
        dm->EventTable->assignValue(QStringLiteral("CourseCode"), QStringLiteral("C1"));
        dm->EventTable->assignValue(QStringLiteral("InstructorCode"), QStringLiteral("I1"));
        QVERIFY(CourseResourceCopy::copyToEvent(*dm));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEvent WHERE EventNo = 'E3'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventResource WHERE EventNo = 'E3'")),
                 2);
    }

    void createResourcesWithoutACourseCopiesNothing_data() {
        QTest::addColumn<QString>("eventNo");
        // E2's course C9 has no row, so there are no course resources to copy.
        QTest::newRow("course that does not exist") << "E2";
    }
    void createResourcesWithoutACourseCopiesNothing() {
        QFETCH(QString, eventNo);
        auto dm = module(QStringLiteral("Insert/Delete"));
        QVERIFY(dm->EventTable->locate(eventNo));
        // False means nothing was copied, and the table stays empty.
        QVERIFY(!CourseResourceCopy::copyToEvent(*dm));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventResource")), 0);
    }

    void createResourcesRefusedAfterOneMessage() {
        // An "Update" user may not insert, so the copy must end in Abort.
        auto dm = module(QStringLiteral("Update"));
        QVERIFY(dm->EventTable->locate(QStringLiteral("E1")));
        QVERIFY_THROWS_EXCEPTION(Abort, CourseResourceCopy::copyToEvent(*dm));
        QCOMPARE(prompt.shown.size(), 1); // "Access denied!" once, not once per resource
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM dbo.TrainingEventResource")), 0);
        // After the refusal the event resource table is back in Browse, with no half-made row left
        // in insert state.
        QCOMPARE(dm->EventResourceTable->state(), DataSet::State::Browse);
    }
};

QTEST_GUILESS_MAIN(TestDomainQueries)
#include "tst_domainqueries.moc"
