// The sample data generator (demo scale) and its batch inserter, on a real database of the
// run's backend.
#include "TestDatabase.h"
#include "domain/QualificationQuery.h"
#include "domain/SampleDataGenerator.h"
#include "engine/BatchInserter.h"
#include "engine/Sql.h"

#include <QSqlRecord>
#include <QtTest>
#include <algorithm>

namespace {

// A fresh database with the program's tables and a connection to it.
struct Fresh {
    // Declared before conn, so it is destroyed after it: members go in reverse order, which closes
    // the connection before its test database is torn down.
    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;

    // The schema is installed before the connection is opened. The tag names the test database
    // and, behind "sample-", the connection, so each test that builds its own Fresh uses a tag of
    // its own.
    explicit Fresh(const QString& tag) : testDb(std::make_unique<TestDatabase>(tag)) {
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("sample-") + tag);
    }
    QSqlDatabase db() const { return conn->database(); }
    const SqlDialect& dialect() const { return conn->dialect(); }
    // Builds a new generator on every call, always at Demo scale. As the refusal tests show, a
    // second call on the same database throws DatabaseError instead of adding rows.
    void generate() const { SampleDataGenerator(db(), dialect()).generate(SampleScale::Demo); }

    // The dialect turns the bare table name into the backend's form before it goes into the count;
    // the scalar comes back as a QVariant and is read as a 64-bit count.
    qint64 rows(const QString& table) const {
        return Sql::scalar(db(), QStringLiteral("SELECT count(*) FROM %1").arg(dialect().table(table)))
            .toLongLong();
    }
    // Sums the counts of every table in TableCatalogue. The tests use this to show that a refused
    // or canceled run left no row behind anywhere.
    qint64 rowsInAllTables() const {
        qint64 sum = 0;
        for (const TableDef& table : TableCatalogue::tables())
            sum += rows(table.name);
        return sum;
    }
    // Every row of a table in the given order, one string per row.
    QStringList dump(const QString& table, const QStringList& order) const {
        QStringList keys;
        for (const QString& column : order)
            keys << dialect().quote(column);
        QSqlQuery query = Sql::run(db(), QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                             .arg(dialect().table(table), keys.join(QLatin1Char(','))));
        QStringList lines;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
            lines << values.join(QLatin1Char('|'));
        }
        return lines;
    }
};

} // namespace

// Tests that only read share the database filled in initTestCase. Tests that write, refuse or
// cancel build their own Fresh, so the shared rows stay exactly as the generator left them.
class TestSampleData : public QObject {
    Q_OBJECT

    // Filled once with the demo data; the tests that only read share it.
    std::unique_ptr<Fresh> filled;

    // Runs a single-value statement with its bound values on the shared filled database; the tests
    // pass count(*) queries only.
    qint64 count(const QString& statement, std::initializer_list<QVariant> values = {}) const {
        return Sql::scalar(filled->db(), statement, values).toLongLong();
    }
    // Quoting and table naming go through the dialect so the same SQL text runs on whichever
    // backend the run uses.
    QString q(const QString& name) const { return filled->dialect().quote(name); }
    QString t(const QString& name) const { return filled->dialect().table(name); }

private slots:
    // The backend check comes first, before any database is built. The demo data is then generated
    // once and read by every later test that uses filled.
    void initTestCase() {
        SKILLORY_REQUIRE_BACKEND();
        filled = std::make_unique<Fresh>(QStringLiteral("filled"));
        filled->generate();
    }
    // Resetting drops the connection and then the test database, in the member order of Fresh.
    void cleanupTestCase() { filled.reset(); }

    void countsMatchThePlan() {
        // The plan gives the expected count for each table, so this test follows the generator's
        // numbers instead of fixing its own.
        const SampleDataGenerator::Counts plan = SampleDataGenerator::plannedCounts(SampleScale::Demo);
        const QList<QPair<QString, int>> expected{
            {"Role", plan.roles},
            {"Department", plan.departments},
            {"EmployeePositionTree", plan.positions},
            {"Employee", plan.employees},
            {"EmployeePosition", plan.positionHistory},
            {"EmployeeEducation", plan.educations},
            {"EmployeeExperiance", plan.experiences},
            {"TrainingCourseType", plan.courseTypes},
            {"TrainingCourse", plan.courses},
            {"TrainingCourseActionSteps", plan.actionSteps},
            {"TrainingCourseResource", plan.courseResources},
            {"TrainingResource", plan.resources},
            {"TrainingType", plan.trainingTypes},
            {"TrainingEventType", plan.eventTypes},
            {"TrainingInstructor", plan.instructors},
            {"TrainingClndResources", plan.classrooms},
            {"TrainingPositionTrainingRequirements", plan.requirements},
            {"TrainingEvent", plan.events},
            {"TrainingEventTrainee", plan.trainees},
            {"TrainingEventResource", plan.eventResources},
            {"TrainingRequest", plan.requests},
            {"TrainingQuiz", plan.quizzes},
            {"TrainingQuestions", plan.questions},
            {"TrainingAnswers", plan.answers},
            // Users and their rights are never sample data.
            {"User", 0},
            {"TrainingAuthority", 0},
        };
        qint64 sum = 0;
        for (const auto& [table, rows] : expected) {
            // Pairing each count with its table name makes a failed comparison name the table that
            // is off.
            QCOMPARE(QPair(table, filled->rows(table)), QPair(table, qint64(rows)));
            sum += rows;
        }
        // Nothing went into a table the plan does not name but the qualification state kept
        // from the rows, which is no sample data of its own.
        QCOMPARE(filled->rowsInAllTables() - filled->rows(QStringLiteral("QualificationHolding")) -
                     filled->rows(QStringLiteral("QualificationRule")),
                 sum);
        // User and TrainingAuthority add 0, so the sum is just the planned tables; total() must
        // agree with it.
        QCOMPARE(plan.total(), sum);
        // A demo is small but not empty.
        QVERIFY(plan.employees >= 30 && plan.employees <= 60);
        // More trainee rows than events means that, on average, an event has more than one
        // trainee.
        QVERIFY(plan.events >= 20 && plan.requests >= 20 && plan.trainees > plan.events);
    }

    void traineesCarryTheirEmployeesDepartmentAndPosition() {
        // Trainee rows are joined to their employee and counted only when department and position
        // both match. A null on either side makes the equality not true, so that row is left out
        // and the comparison fails.
        const qint64 matching = count(
            QStringLiteral(
                "SELECT count(*) FROM %1 tr JOIN %2 e ON e.%3 = tr.%4 WHERE tr.%5 = e.%5 AND tr.%6 = e.%7")
                .arg(t("TrainingEventTrainee"), t("Employee"), q("EmployeeNo"), q("Trainee"),
                     q("DepartmentCode"), q("PositionID"), q("CurrentPositionID")));
        QCOMPARE(matching, filled->rows(QStringLiteral("TrainingEventTrainee")));
    }

    // Each row names a child table and column, and the parent table and column its values must be
    // found in.
    void codesResolve_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("targetColumn");
        const auto row = [](const char* name, const char* table, const char* column, const char* target,
                            const char* targetColumn) {
            QTest::newRow(name) << table << column << target << targetColumn;
        };
        row("request employee", "TrainingRequest", "EmployeeNo", "Employee", "EmployeeNo");
        row("request course", "TrainingRequest", "CourseCode", "TrainingCourse", "CourseCode");
        row("request instructor", "TrainingRequest", "Instructor", "TrainingInstructor", "InstructorCode");
        row("request training type", "TrainingRequest", "TrainingTypeCode", "TrainingType", "TypeCode");
        row("event course", "TrainingEvent", "CourseCode", "TrainingCourse", "CourseCode");
        row("event instructor", "TrainingEvent", "InstructorCode", "TrainingInstructor", "InstructorCode");
        row("event type", "TrainingEvent", "EventTypeCode", "TrainingEventType", "TypeCode");
        row("event classroom", "TrainingEvent", "ClassroomID", "TrainingClndResources", "ResourceID");
        row("trainee", "TrainingEventTrainee", "Trainee", "Employee", "EmployeeNo");
        row("trainee event", "TrainingEventTrainee", "EventNo", "TrainingEvent", "EventNo");
        row("trainee department", "TrainingEventTrainee", "DepartmentCode", "Department", "DepartmentNo");
        row("event resource", "TrainingEventResource", "ResourceCode", "TrainingResource", "ResourceCode");
        row("event resource event", "TrainingEventResource", "EventNo", "TrainingEvent", "EventNo");
        // The position tree refers to itself: UpperID must name an existing ID.
        row("upper position", "EmployeePositionTree", "UpperID", "EmployeePositionTree", "ID");
        row("employee position", "Employee", "CurrentPositionID", "EmployeePositionTree", "ID");
        row("employee department", "Employee", "DepartmentCode", "Department", "DepartmentNo");
        row("position history", "EmployeePosition", "PositionID", "EmployeePositionTree", "ID");
        row("position history employee", "EmployeePosition", "EmployeeNo", "Employee", "EmployeeNo");
        row("education employee", "EmployeeEducation", "EmployeeNo", "Employee", "EmployeeNo");
        row("experience employee", "EmployeeExperiance", "EmployeeNo", "Employee", "EmployeeNo");
        row("course type", "TrainingCourse", "CourseTypeCode", "TrainingCourseType", "CourseTypeCode");
        row("course resource", "TrainingCourseResource", "ResourceCode", "TrainingResource", "ResourceCode");
        row("course resource course", "TrainingCourseResource", "CourseCode", "TrainingCourse", "CourseCode");
        row("action step course", "TrainingCourseActionSteps", "CourseCode", "TrainingCourse", "CourseCode");
        row("requirement position", "TrainingPositionTrainingRequirements", "ID", "EmployeePositionTree",
            "ID");
        row("requirement course", "TrainingPositionTrainingRequirements", "CourseCode", "TrainingCourse",
            "CourseCode");
        row("question quiz", "TrainingQuestions", "QuizID", "TrainingQuiz", "QuizID");
        row("answer quiz", "TrainingAnswers", "QuizID", "TrainingQuiz", "QuizID");
    }
    void codesResolve() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, target);
        QFETCH(QString, targetColumn);
        // Not vacuous: the column is filled at least somewhere.
        QVERIFY(
            count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NOT NULL").arg(t(table), q(column))) >
            0);
        // NOT EXISTS counts child rows whose non-null value has no parent row. Nulls are allowed,
        // for example the root's UpperID.
        const qint64 dangling =
            count(QStringLiteral("SELECT count(*) FROM %1 c WHERE c.%2 IS NOT NULL AND NOT EXISTS "
                                 "(SELECT 1 FROM %3 p WHERE p.%4 = c.%2)")
                      .arg(t(table), q(column), t(target), q(targetColumn)));
        QCOMPARE(dangling, qint64(0));
    }

    void positionTreeHasOneRootAndNoCycles() {
        const QString tree = t(QStringLiteral("EmployeePositionTree"));
        // Exactly one position has no parent. Zero would leave the tree without a top, and two
        // would split it.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NULL").arg(tree, q("UpperID"))),
                 qint64(1));
        // Parents were written first, so a parent's ID is always the smaller: no loops.
        QCOMPARE(
            count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 >= %3").arg(tree, q("UpperID"), q("ID"))),
            qint64(0));
        // More than two levels: someone reports to someone who is not the top.
        QVERIFY(
            count(QStringLiteral("SELECT count(*) FROM %1 c JOIN %1 p ON p.%2 = c.%3 WHERE p.%3 IS NOT NULL")
                      .arg(tree, q("ID"), q("UpperID"))) > 0);
    }

    void eventsUseTheFourStatuses() {
        // DISTINCT with ORDER BY gives a sorted list, so the comparison is alphabetical. A null
        // status shows as "<null>" and would break the match.
        QSqlQuery query = Sql::run(
            filled->db(),
            QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY %1").arg(q("Status"), t("TrainingEvent")));
        QStringList statuses;
        while (query.next())
            statuses << (query.isNull(0) ? QStringLiteral("<null>") : query.value(0).toString());
        QCOMPARE(statuses, (QStringList{"Canceled", "Completed", "Delayed", "Planned"}));
        // Only completed events have scores.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1 tr JOIN %2 ev ON ev.%3 = tr.%3 "
                                      "WHERE (tr.%4 IS NOT NULL) <> (ev.%5 = 'Completed')")
                           .arg(t("TrainingEventTrainee"), t("TrainingEvent"), q("EventNo"), q("FinalScore"),
                                q("Status"))),
                 qint64(0));
    }

    // Requirements, recertification periods and events make every state show in the matrix.
    void demoDataShowsEveryQualificationState() {
        // Built with default options and asked once per state, on the generator's base date. The
        // state's name labels the failure, so a missing state is named.
        const QualificationQuery query(filled->dialect(), QualificationOptions());
        for (QualificationState state : QualificationStates::all())
            QVERIFY2(query.count(filled->db(), {}, SampleDataGenerator::baseDate(), 60, {state}) > 0,
                     qPrintable(QualificationStates::name(state)));
    }
    void traineesAreListedOncePerEvent() {
        // Grouping by event and trainee turns any duplicate enrolment into a group with more than
        // one row; the outer count must be zero.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM (SELECT %1, %2 FROM %3 GROUP BY %1, %2 "
                                      "HAVING count(*) > 1) d")
                           .arg(q("EventNo"), q("Trainee"), t("TrainingEventTrainee"))),
                 qint64(0));
    }

    // Each row gives a column and the one value every generated row of that table must carry.
    void quizzesStartAsNewOnes_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("rights") << "TrainingQuiz"
                                << "Rights" << QVariant(10000);
        QTest::newRow("pass mark") << "TrainingQuiz"
                                   << "QuizPassPercent" << QVariant("50%");
        QTest::newRow("active") << "TrainingQuiz"
                                << "Active" << QVariant(1);
        QTest::newRow("question type") << "TrainingQuestions"
                                       << "QuestionType" << QVariant(1);
        QTest::newRow("question time") << "TrainingQuestions"
                                       << "QuestionTime" << QVariant(40);
    }
    void quizzesStartAsNewOnes() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QVERIFY(filled->rows(table) > 0);
        // IS NULL is needed because "<> ?" is not true on a null, so a null would otherwise slip
        // through.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NULL OR %2 <> ?")
                           .arg(t(table), q(column)),
                       {value}),
                 qint64(0));
    }

    void everyQuestionHasOneRightAnswer() {
        // Answers are grouped per quiz and question. A group fails when its true answers do not
        // number exactly one, or when it has fewer than two answers in all.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM (SELECT %1, %2 FROM %3 GROUP BY %1, %2 HAVING "
                                      "sum(CASE WHEN %4 THEN 1 ELSE 0 END) <> 1 OR count(*) < 2) d")
                           .arg(q("QuizID"), q("QuestionID"), t("TrainingAnswers"), q("AnswerTrueFalse"))),
                 qint64(0));
    }

    void sameRowsOnEveryRun() {
        // A second, separately built database is filled by a new generator, so equal dumps show
        // the output does not depend on the run.
        Fresh other(QStringLiteral("again"));
        other.generate();
        // Each table is dumped in the order of its key columns, so row order does not depend on
        // how the backend stores rows.
        const QList<QPair<QString, QStringList>> tables{
            {"Employee", {"EmployeeNo"}},
            {"EmployeePositionTree", {"ID"}},
            {"EmployeePosition", {"EmployeeNo", "StartDate"}},
            {"TrainingCourse", {"CourseCode"}},
            {"TrainingEvent", {"EventNo"}},
            {"TrainingEventTrainee", {"EventNo", "Trainee"}},
            {"TrainingRequest", {"RequestID"}},
            {"TrainingAnswers", {"QuizID", "QuestionID", "AnswerID"}},
        };
        for (const auto& [table, order] : tables) {
            const QStringList first = filled->dump(table, order);
            // A non-empty first dump keeps the comparison from passing on two empty lists.
            QVERIFY2(!first.isEmpty(), qPrintable(table));
            QCOMPARE(other.dump(table, order), first);
        }
    }

    void aFilledDatabaseIsRefused() {
        // The refusal must happen before anything is written, so the total is taken before the
        // call and checked after it.
        const qint64 before = filled->rowsInAllTables();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, filled->generate());
        QCOMPARE(filled->rowsInAllTables(), before);
    }

    // A single row in any one of these tables is enough for the generator to refuse.
    void anyTrainingRecordRefuses_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("employee") << "Employee"
                                  << "EmployeeNo" << QVariant("E1");
        QTest::newRow("course") << "TrainingCourse"
                                << "CourseCode" << QVariant("C1");
        QTest::newRow("department") << "Department"
                                    << "DepartmentNo" << QVariant("ADM");
        QTest::newRow("request") << "TrainingRequest"
                                 << "EmployeeNo" << QVariant("E1");
    }
    void anyTrainingRecordRefuses() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        Fresh db(QStringLiteral("refuse"));
        // Only the one column is given, so every other column takes its default.
        Sql::run(db.db(),
                 QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                     .arg(db.dialect().table(table), db.dialect().quote(column)),
                 {value});
        try {
            db.generate();
            QFAIL("sample data was written next to existing data");
        } catch (const DatabaseError& e) {
            // The error text names the table that held data, in its "dbo." form.
            QVERIFY2(e.text().contains(QStringLiteral("dbo.") + table), qPrintable(e.text()));
        }
        // Only the row inserted by the test remains afterwards.
        QCOMPARE(db.rowsInAllTables(), qint64(1));
    }

    void existingRolesStayAndAreNotRepeated() {
        // Two roles exist beforehand. "Administrator" is also in the plan, while "Auditors" is
        // not.
        Fresh db(QStringLiteral("roles"));
        const QString role = db.dialect().table(QStringLiteral("Role"));
        const QString description = db.dialect().quote(QStringLiteral("RoleDescription"));
        Sql::run(db.db(), QStringLiteral("INSERT INTO %1 (%2) VALUES (?), (?)").arg(role, description),
                 {QStringLiteral("Administrator"), QStringLiteral("Auditors")});
        db.generate();
        const int planned = SampleDataGenerator::plannedCounts(SampleScale::Demo).roles;
        // With a plan of, say, 5 roles, the table ends with 6: the 5 planned roles, one of them
        // the existing "Administrator", plus "Auditors".
        QCOMPARE(db.rows(QStringLiteral("Role")),
                 qint64(planned + 1)); // "Administrator" is one of the plan's
        QCOMPARE(Sql::scalar(db.db(),
                             QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(role, description),
                             {QStringLiteral("Administrator")})
                     .toInt(),
                 1);
    }

    void progressRunsUpToHundred() {
        Fresh db(QStringLiteral("progress"));
        SampleDataGenerator generator(db.db(), db.dialect());
        QList<int> seen;
        // The callback records every percent and returns true, which lets the run go on.
        generator.setProgress([&seen](int percent) {
            seen << percent;
            return true;
        });
        generator.generate(SampleScale::Demo);
        QVERIFY(seen.size() > 2);
        QCOMPARE(seen.first(), 0);
        QCOMPARE(seen.last(), 100);
        // is_sorted allows equal neighbours, so a percent may repeat but never go down.
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    }

    // Canceling after some chunks were committed still leaves the database as it was.
    void cancelRemovesWhatWasWritten_data() {
        // A chunk size of one million puts everything in one transaction. A size of 40 commits
        // chunks before the stop, and stopping at 100 cancels after the last chunk.
        QTest::addColumn<int>("chunkRows");
        QTest::addColumn<int>("stopAt");
        QTest::newRow("one transaction") << 1000000 << 50;
        QTest::newRow("committed chunks") << 40 << 60;
        QTest::newRow("at the very end") << 40 << 100;
    }
    void cancelRemovesWhatWasWritten() {
        QFETCH(int, chunkRows);
        QFETCH(int, stopAt);
        Fresh db(QStringLiteral("cancel"));
        const QString role = db.dialect().table(QStringLiteral("Role"));
        Sql::run(db.db(),
                 QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                     .arg(role, db.dialect().quote(QStringLiteral("RoleDescription"))),
                 {QStringLiteral("Auditors")});
        // The role inserted before the run is the one row a cancel must leave behind.
        SampleDataGenerator generator(db.db(), db.dialect());
        generator.setChunkRows(chunkRows);
        qint64 rowsWhenStopped = -1;
        // The callback returns false once the percent reaches stopAt. The row total is taken on
        // the first false, on the same connection, so rows of an open transaction count too.
        generator.setProgress([&](int percent) {
            if (percent < stopAt)
                return true;
            if (rowsWhenStopped < 0)
                rowsWhenStopped = db.rowsInAllTables();
            return false;
        });
        QVERIFY_THROWS_EXCEPTION(SampleDataGenerator::Canceled, generator.generate(SampleScale::Demo));
        // More than 1 because the pre-existing role alone makes 1.
        QVERIFY(rowsWhenStopped > 1);              // rows had been written when it stopped
        QCOMPARE(db.rowsInAllTables(), qint64(1)); // only the role that was there before
        // A later run starts from the clean state.
        generator.setProgress({});
        generator.generate(SampleScale::Demo);
        QCOMPARE(db.rows(QStringLiteral("Employee")),
                 qint64(SampleDataGenerator::plannedCounts(SampleScale::Demo).employees));
    }

    // --- the batch inserter on its own ---

    void batchesOfEverySize_data() {
        // Rows beyond the whole statements, which stay pending until flush.
        QTest::addColumn<int>("extraRows"); // beyond whole statements
        QTest::addColumn<int>("statements");
        // The four rows cover no rows at all, a lone tail row, one exactly full statement, and
        // full statements followed by a tail.
        QTest::newRow("nothing") << 0 << 0;
        QTest::newRow("one row") << 1 << 0;
        QTest::newRow("one full statement") << 0 << 1;
        QTest::newRow("full statements and a tail") << 7 << 2;
    }
    void batchesOfEverySize() {
        QFETCH(int, extraRows);
        QFETCH(int, statements);
        Fresh db(QStringLiteral("batch"));
        // Three columns on the action steps table, written in its "dbo." form.
        BatchInserter batch(
            db.db(), db.dialect(), QStringLiteral("dbo.TrainingCourseActionSteps"),
            {QStringLiteral("CourseCode"), QStringLiteral("No"), QStringLiteral("ActionSteps")});
        QVERIFY(batch.rowsPerStatement() > 1);
        // Each row binds one parameter per column, so three columns times the rows per statement
        // must stay within the parameter limit.
        QVERIFY(batch.rowsPerStatement() * 3 <= BatchInserter::MaxParameters);
        qint64 reported = 0;
        batch.setWrittenCallback([&reported](int rows) { reported += rows; });
        // With 100 rows per statement, two statements and a tail of 7 give n = 207.
        const int n = statements * batch.rowsPerStatement() + extraRows;
        for (int i = 1; i <= n; ++i)
            batch.add({QStringLiteral("C%1").arg(i % 7), i,
                       i % 3 == 0 ? QVariant() : QVariant(QString::number(i))});
        // Before the flush only whole statements have gone out; in that example, 200 written and 7
        // still pending.
        QCOMPARE(batch.written(), qint64(statements * batch.rowsPerStatement()));
        // Flushing sends the tail, after which written, the callback's running sum and pending
        // must all agree.
        batch.flush();
        QCOMPARE(batch.written(), qint64(n));
        QCOMPARE(reported, qint64(n));
        QCOMPARE(batch.pending(), 0);
        // Every row arrived whole, with its own values in its own columns.
        const QStringList rows = db.dump(QStringLiteral("TrainingCourseActionSteps"), {QStringLiteral("No")});
        QCOMPARE(rows.size(), n);
        for (int i = 1; i <= n; ++i) {
            const QString expected = QStringLiteral("C%1|%2|%3")
                                         .arg(i % 7)
                                         .arg(i)
                                         .arg(i % 3 == 0 ? QStringLiteral("<null>") : QString::number(i));
            QCOMPARE(rows[i - 1], expected);
        }
    }

    void badRowsAreRefusedWhole_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QVariantList>("bad");
        QTest::addColumn<QString>("named");
        // The row's own name says the 31-character address is over the column's width.
        QTest::newRow("text over its width") << "Employee" << QStringList{"EmployeeNo", "EMail"}
                                             << QVariantList{"E1", QString(31, QLatin1Char('m'))} << "EMail";
        QTest::newRow("required value missing")
            << "TrainingQuiz" << QStringList{"QuizID", "QuizName", "Active"} << QVariantList{1, QVariant(), 1}
            << "QuizName";
        QTest::newRow("key value missing") << "Employee" << QStringList{"EmployeeNo", "FullName"}
                                           << QVariantList{QVariant(), "Ann Lee"} << "EmployeeNo";
        // 32768 is one past the largest smallint value of 32767.
        QTest::newRow("smallint out of range")
            << "EmployeePosition" << QStringList{"EmployeeNo", "PositionID", "StartDate"}
            << QVariantList{"E1", 32768, QDateTime(QDate(2025, 1, 1), QTime())} << "PositionID";
        // One value for two columns; the expected error text mentions "2 columns".
        QTest::newRow("too few values") << "Department" << QStringList{"DepartmentNo", "DepartmentName"}
                                        << QVariantList{"ADM"} << "2 columns";
    }
    void badRowsAreRefusedWhole() {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, bad);
        QFETCH(QString, named);
        Fresh db(QStringLiteral("badrow"));
        BatchInserter batch(db.db(), db.dialect(), table, columns);
        // add takes a braced list, so the lambda spells out the list for sizes 1 and 2, and for 3
        // in the default branch.
        const auto add = [&batch](const QVariantList& v) {
            switch (v.size()) {
            case 1:
                batch.add({v[0]});
                break;
            case 2:
                batch.add({v[0], v[1]});
                break;
            default:
                batch.add({v[0], v[1], v[2]});
            }
        };
        try {
            add(bad);
            QFAIL("the bad row was taken");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.text().contains(named), qPrintable(e.text()));
        }
        // Nothing of the refused row lingers to shift the next one.
        QCOMPARE(batch.pending(), 0);
    }

    // The error comes from the constructor itself: an identity column that cannot be written, a
    // column the table lacks, or a table that does not exist.
    void identityAndUnknownColumnsAreRefused_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("identity") << "TrainingRequest"
                                  << "RequestID";
        QTest::newRow("unknown column") << "Employee"
                                        << "Salary";
        QTest::newRow("unknown table") << "Payroll"
                                       << "EmployeeNo";
    }
    void identityAndUnknownColumnsAreRefused() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        // The shared filled database is used because nothing is ever written through a refused
        // inserter.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 BatchInserter(filled->db(), filled->dialect(), table, QStringList{column}));
    }
};

// Builds a QCoreApplication, without a GUI, and runs every private slot of the test object as a
// test.
QTEST_GUILESS_MAIN(TestSampleData)
#include "tst_sampledata.moc"
