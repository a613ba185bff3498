// The change history on a real database of the run's backend: what a post, an edit, a delete and
// its cascade record, that a refused change records nothing, that no password text is ever
// written, the switch and the pruning.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/ChangeHistory.h"
#include "domain/PasswordHasher.h"
#include "domain/TTrainingDataModule.h"
#include "domain/UserPasswords.h"
#include "engine/DatabaseError.h"
#include "engine/ResultStore.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"

#include <QtTest>

// Each test slot runs against a fresh database built by init, with a connection named for the data
// module, so every history count starts at zero. module() builds a TTrainingDataModule on that
// connection for a user with Insert/Delete rights, sharing the built-in messages and the scripted
// prompt. Tests drive DataSet inserts, edits, posts and removes through the module, then read
// dbo.ChangeHistory back with plain SQL through history() and historyRows(), so what is checked is
// what actually reached the table. cleanup releases the connection before the test database.
class TestChangeHistory : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    // Comes from testDb->connect in init; db() and the dialect used by module() and the password
    // query are both taken from it.
    std::unique_ptr<TrainingDatabase> conn;
    MsgLangRes messages = BuiltInMessages::mainWindow();
    ScriptedPrompt prompt;

    QSqlDatabase db() const { return conn->database(); }
    // The user name given here is what the history records as UserName, which is why expectations
    // read "by Hilda" unless a test asks for Admin.
    std::unique_ptr<TTrainingDataModule> module(const QString& userName = QStringLiteral("Hilda")) {
        return std::make_unique<TTrainingDataModule>(
            db(), conn->dialect(), userWith(userName, QStringLiteral("Insert/Delete")), messages, prompt);
    }
    // "Operation Table Key Column Old>New" per history row, oldest first.
    QStringList history() {
        // ChangeID order is posting order, and an insert's old value is null, which
        // QVariant::toString turns into an empty string, giving lines such as "Insert
        // TrainingEvent E1 EventNo >E1 by Hilda".
        QSqlQuery query =
            Sql::run(db(), QStringLiteral("SELECT Operation, TableName, RecordKey, ColumnName, OldValue, "
                                          "NewValue, UserName FROM dbo.ChangeHistory ORDER BY ChangeID"));
        QStringList lines;
        while (query.next())
            lines << QStringLiteral("%1 %2 %3 %4 %5>%6 by %7")
                         .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                              query.value(3).toString(), query.value(4).toString(), query.value(5).toString(),
                              query.value(6).toString());
        return lines;
    }
    // Counting rows rather than comparing text lets the refusal tests show that not even a partial
    // entry was left.
    int historyRows() {
        return Sql::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM dbo.ChangeHistory")).toInt();
    }

private slots:
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("ch"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        // Reset so that answers scripted or used up by one test never carry into the next.
        prompt = ScriptedPrompt();
    }
    void cleanup() {
        conn.reset();
        testDb.reset();
    }

    // One Insert line is expected per column given a value, in the order the columns are set;
    // 120.5 is recorded as the text "120.5".
    void insertEditDeleteAndCascadeAreRecorded() {
        auto dm = module();
        DataSet& events = *dm->EventTable;
        events.insert();
        events.setValue(QStringLiteral("EventNo"), QStringLiteral("E1"));
        events.setValue(QStringLiteral("EventTitle"), QStringLiteral("Fire drill"));
        events.setValue(QStringLiteral("CourseCode"), QStringLiteral("C1"));
        events.setValue(QStringLiteral("InstructorCode"), QStringLiteral("I1"));
        events.setValue(QStringLiteral("BudgetCost"), 120.5);
        events.post();
        QCOMPARE(history(), (QStringList{"Insert TrainingEvent E1 EventNo >E1 by Hilda",
                                         "Insert TrainingEvent E1 EventTitle >Fire drill by Hilda",
                                         "Insert TrainingEvent E1 CourseCode >C1 by Hilda",
                                         "Insert TrainingEvent E1 InstructorCode >I1 by Hilda",
                                         "Insert TrainingEvent E1 BudgetCost >120.5 by Hilda"}));

        // Added as a detail of E1, so the cascade on delete has a row to remove and record.
        DataSet& trainees = *dm->EventTraineeTable;
        trainees.insert();
        trainees.setValue(QStringLiteral("Trainee"), QStringLiteral("T1"));
        trainees.post();

        events.setValue(QStringLiteral("EventTitle"), QStringLiteral("Fire drill 2"));
        events.setValue(QStringLiteral("BudgetCost"), 120.5); // written, not changed
        events.post();
        QVERIFY(history().contains(
            QStringLiteral("Update TrainingEvent E1 EventTitle Fire drill>Fire drill 2 by Hilda")));
        // Writing an equal value must not produce an Update line; only EventTitle really changed.
        QVERIFY(!history()
                     .join(QLatin1Char('\n'))
                     .contains(QStringLiteral("Update TrainingEvent E1 BudgetCost")));

        // Only lines added after this count come from the delete, so mid(before) isolates the
        // cascade from the earlier inserts and edit.
        const int before = historyRows();
        events.remove(); // asks; the scripted prompt says Yes
        const QStringList after = history().mid(before);
        // A deleted row records its old values with an empty new value, and the detail row is
        // keyed by its event number E1.
        QVERIFY(after.contains(QStringLiteral("Delete TrainingEventTrainee E1 Trainee T1> by Hilda")));
        QVERIFY(after.contains(QStringLiteral("Delete TrainingEvent E1 EventTitle Fire drill 2> by Hilda")));
        // The history has its key for every row, and each row its time.
        QCOMPARE(
            Sql::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM dbo.ChangeHistory WHERE ChangedAt IS NULL "
                                             "OR RecordKey <> 'E1'"))
                .toInt(),
            0);
    }

    // A bulk run (an import) keeps its statements prepared and binds only what changed from the
    // last row: it records exactly what the same posts one by one record, whatever the rows'
    // shapes (fewer filled columns, a repeated value, a value then none).
    void aBulkRunRecordsWhatSinglePostsRecord() {
        const QList<QStringList> rows{{"Ann", "Cork", "first note"},
                                      {"Bob", "", ""},
                                      {"Bob", "Cork", "first note"},
                                      {"Cy", "Sligo", ""},
                                      {"Dee", "Sligo", "last"}};
        auto dm = module();
        DataSet& employees = *dm->EmployeeTable;
        employees.open();
        // Keys are the prefix plus the row index, so the single run writes P0 to P4 and the bulk
        // run Q0 to Q4.
        const auto store = [&](const QString& prefix) {
            for (qsizetype r = 0; r < rows.size(); ++r) {
                employees.append();
                employees.setValue(QStringLiteral("EmployeeNo"), prefix + QString::number(r));
                employees.setValue(QStringLiteral("FullName"), rows[r][0]);
                employees.setValue(QStringLiteral("City"), rows[r][1]);
                employees.setValue(QStringLiteral("Notes"), rows[r][2]);
                employees.post();
            }
        };
        store(QStringLiteral("P"));
        const QStringList single = history();
        {
            // The braces end the bulk run at the closing brace, before the history is read.
            const DataSet::BulkAppend bulk(employees);
            store(QStringLiteral("Q"));
        }
        // Only the keys differ between the runs: a RecordKey shows as " Q3" and the EmployeeNo new
        // value as ">Q3", so both are rewritten to P before comparing.
        QStringList bulk = history().mid(single.size());
        bulk.replaceInStrings(QStringLiteral(" Q"), QStringLiteral(" P"));
        bulk.replaceInStrings(QStringLiteral(">Q"), QStringLiteral(">P"));
        QCOMPARE(bulk, single);
        // Every row written through the bulk path must carry its time as well.
        QCOMPARE(Sql::scalar(db(),
                             QStringLiteral("SELECT COUNT(*) FROM dbo.ChangeHistory WHERE ChangedAt IS NULL"))
                     .toInt(),
                 0);
    }

    void aRefusedPostRecordsNothing() {
        // Inserted with plain SQL, bypassing the module, so the existing row leaves no history and
        // the count below starts at zero.
        Sql::run(db(),
                 QStringLiteral("INSERT INTO dbo.TrainingEvent (EventNo, CourseCode, InstructorCode) VALUES "
                                "('E1', 'C1', 'I1')"));
        auto dm = module();
        DataSet& events = *dm->EventTable;
        events.insert();
        events.setValue(QStringLiteral("EventNo"), QStringLiteral("E1")); // the key is taken
        events.setValue(QStringLiteral("CourseCode"), QStringLiteral("C1"));
        events.setValue(QStringLiteral("InstructorCode"), QStringLiteral("I2"));
        events.setValue(QStringLiteral("EventTitle"), QStringLiteral("Twice"));
        // A duplicate key fails the insert with DatabaseError, and none of its four column lines
        // may stay behind.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, events.post());
        QCOMPARE(historyRows(), 0);

        // Another workstation changed the row meanwhile: the update is refused, with no history.
        events.cancel();
        QVERIFY(events.locate(QStringLiteral("E1")));
        // Changes the row behind the data set, so its copy of EventTitle is stale when it posts.
        Sql::run(db(),
                 QStringLiteral("UPDATE dbo.TrainingEvent SET EventTitle = 'theirs' WHERE EventNo = 'E1'"));
        events.setValue(QStringLiteral("EventTitle"), QStringLiteral("mine"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, events.post());
        QCOMPARE(historyRows(), 0);
    }

    // The event has a trainee row, so removing it cascades; dropping a table the cascade reaches
    // makes a later step fail after an earlier one has run.
    void aFailedCascadeRecordsNothing() {
        Sql::run(db(), QStringLiteral("INSERT INTO dbo.TrainingEvent (EventNo) VALUES ('E1')"));
        Sql::run(db(), QStringLiteral(
                           "INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee) VALUES ('E1', 'T1')"));
        auto dm = module();
        QVERIFY(dm->EventTable->locate(QStringLiteral("E1")));
        Sql::execDirect(db(),
                        QStringLiteral("DROP TABLE dbo.TrainingEventResource")); // the second step fails
        QVERIFY_THROWS_EXCEPTION(DatabaseError, dm->EventTable->remove());
        // The history of steps that ran before the failure is undone along with them.
        QCOMPARE(historyRows(), 0);
    }

    void passwordsAreNeverRecorded() {
        // Keeps password hashing fast enough for a test.
        PasswordHasher::useCheapestLimitsForTests();
        auto dm = module(QStringLiteral("Admin"));
        DataSet& users = *dm->AuthorityTable;
        users.insert();
        users.setValue(QStringLiteral("UserName"), QStringLiteral("Xena"));
        // The pending password goes out with the next post: first as part of the insert, then as
        // an update of the same user.
        dm->userPasswords().setPending(QStringLiteral("Secr3t-pw"));
        users.post();
        dm->userPasswords().setPending(QStringLiteral("Other-pw2"));
        users.post();
        // Read from the dialect's table for "User" so that the stored hash itself can be searched
        // for in the history.
        const QString stored =
            Sql::scalar(db(), QStringLiteral("SELECT Password FROM %1 WHERE UserName = 'Xena'")
                                  .arg(conn->dialect().table("User")))
                .toString();
        const QString all = history().join(QLatin1Char('\n'));
        QVERIFY(all.contains(QStringLiteral("Insert User Xena Password >(changed) by Admin")));
        QVERIFY(all.contains(QStringLiteral("Update User Xena Password >(changed) by Admin")));
        // Neither plain password, the stored hash nor the "$argon2" marker may appear; only
        // "(changed)" is recorded.
        for (const QString& secret :
             {QStringLiteral("Secr3t-pw"), QStringLiteral("Other-pw2"), stored, QStringLiteral("$argon2")})
            QVERIFY2(!all.contains(secret), qPrintable(secret));
    }

    // The switch is kept in the database: a second module on the same database sees it off after
    // the first is gone.
    void switchedOffRecordsNothing() {
        {
            auto dm = module(QStringLiteral("Admin"));
            QVERIFY(dm->changeHistory().isEnabled());
            dm->changeHistory().setEnabled(false);
        }
        auto dm = module(); // another session of the same database
        QVERIFY(!dm->changeHistory().isEnabled());
        dm->DepartmentTable->insert();
        dm->DepartmentTable->setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D1"));
        dm->DepartmentTable->post();
        QCOMPARE(historyRows(), 0);
        // Turned back on before the edit, so only that edit is recorded, with an empty old name
        // because the row was inserted with none.
        dm->changeHistory().setEnabled(true);
        dm->DepartmentTable->setValue(QStringLiteral("DepartmentName"), QStringLiteral("Sales"));
        dm->DepartmentTable->post();
        QCOMPARE(history(), QStringList{"Update Department D1 DepartmentName >Sales by Hilda"});
    }

    // Going by these calls, the filter is the table names, a key, a user, a from date and a to
    // date, and table, key and user match whatever their case.
    void filtersAndPruning() {
        auto dm = module();
        for (const char* no : {"D1", "D2"}) {
            dm->DepartmentTable->insert();
            dm->DepartmentTable->setValue(QStringLiteral("DepartmentNo"), QString::fromLatin1(no));
            dm->DepartmentTable->post();
        }
        ChangeHistory& h = dm->changeHistory();
        // UTC, the same clock the prune below is given.
        const QDate today = QDateTime::currentDateTimeUtc().date();
        QCOMPARE(h.rows({})->rowCount(), 2);
        QCOMPARE(h.rows({{QStringLiteral("department")}, QStringLiteral("d2"), {}, {}, {}})->rowCount(), 1);
        QCOMPARE(h.rows({{}, {}, QStringLiteral("hilda"), today, today})->rowCount(), 2);
        QCOMPARE(h.rows({{}, {}, QStringLiteral("Other"), {}, {}})->rowCount(), 0);
        // A from date of tomorrow excludes every row written today.
        QCOMPARE(h.rows({{}, {}, {}, today.addDays(1), {}})->rowCount(), 0);
        const std::shared_ptr<ResultStore> newest = h.rows({});
        // Rows come back newest first, so row 0 is D2, posted last.
        QCOMPARE(newest->text(0, newest->columnIndex(QStringLiteral("RecordKey"))), QStringLiteral("D2"));

        // Backdate one row: pruning by age takes it and leaves the other.
        Sql::run(db(), QStringLiteral("UPDATE dbo.ChangeHistory SET ChangedAt = ? WHERE RecordKey = 'D1'"),
                 {QDateTime(today.addDays(-40), QTime(12, 0))});
        QCOMPARE(h.prune(QDateTime::currentDateTimeUtc()), 0); // nothing kept-days set: nothing pruned
        h.setKeepDays(30);
        QCOMPARE(h.keepDays(), 30);
        // D1, dated 40 days back, is older than the 30 kept days and goes; D2, dated today, stays.
        QCOMPARE(h.prune(QDateTime::currentDateTimeUtc()), 1);
        QCOMPARE(h.rows({})->rowCount(), 1);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestChangeHistory)
#include "tst_changehistory.moc"
