// The five information reports' data: how each is described (datasets, keys, templates, the
// statements line by line) and what reading one for a key gives on the run's backend.
#include "TestDatabase.h"
#include "domain/ReportReading.h"
#include "domain/ReportSources.h"
#include "engine/DatabaseError.h"
#include "engine/Sql.h"

#include <QtTest>

using ReportSources::Report;

// Registers the report enum with Qt's meta-type system, so QTest::addColumn<Report> and QFETCH can
// keep it in the data rows' QVariant cells.
Q_DECLARE_METATYPE(Report)

namespace {

// Lists the report's dataset names in the order its definition gives the queries, so a comparison
// against it checks the order as well as the names.
QStringList dataSetNames(Report report) {
    QStringList names;
    for (const auto& q : ReportSources::definition(report).queries)
        names << q.dataSet;
    return names;
}

// Finds a report's rows by dataset name and returns a reference into `read`, so the caller's
// vector must outlive the result; the tests keep it in a local for the whole check.
const ReportRows& rowsOf(const std::vector<ReportRows>& read, const QString& userName) {
    for (const ReportRows& r : read)
        if (r.userName == userName)
            return r;
    // Throws rather than returning anything when no dataset has that name, so a missing dataset
    // stops the check at the lookup instead of reading some other dataset's rows.
    throw std::out_of_range(userName.toStdString());
}

// The demo data with a connection on it.
struct Demo {
    // Members are initialised in declaration order: the database exists before the connection
    // below is made on it, and on destruction the connection goes first.
    std::unique_ptr<TestDatabase> testDb = TestDatabase::withDemoData(QStringLiteral("reports"));
    std::unique_ptr<TrainingDatabase> conn = testDb->connect(QStringLiteral("reports"));
    QSqlDatabase db() const { return conn->database(); }
    // Builds a new reader on each call from the connection's database handle and dialect; nothing
    // is kept between calls.
    ReportReading reading() const { return ReportReading(conn->database(), conn->dialect()); }
};

} // namespace

// Checks the report descriptions without touching a database, then reads each report against the
// demo data; tests that need a database begin with SKILLORY_REQUIRE_BACKEND.
class TestReportSources : public QObject {
    Q_OBJECT
private slots:
    // One row per report: its host form class, the key parameter's name, whether that key is an
    // integer, the template's base name and the dataset names in order.
    void reportsAreDescribedAsTemplatesKnowThem_data() {
        QTest::addColumn<Report>("report");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("integerKey");
        QTest::addColumn<QString>("templateBase");
        QTest::addColumn<QStringList>("dataSets");
        QTest::newRow("employee") << Report::Employee << "TEmployeeInfoReportForm"
                                  << "EmplNo" << false << "Employee"
                                  << QStringList{"_EmployeeDataSet", "_ExperianceDataSet",
                                                 "_EducationDataSet", "_EventsDataSet"};
        QTest::newRow("event") << Report::TrainingEvent << "TTrainingEventInfoReportForm"
                               << "EvntNo" << false << "TrainingEvent"
                               << QStringList{"_TrainingEventsDataSet", "_TrainieesDataSet",
                                              "_ResourceDataSet"};
        QTest::newRow("course") << Report::Course << "TCourseInfoReportForm"
                                << "CrsCode" << false << "TrainingCourse"
                                << QStringList{"_CourseDataSet", "_ActionStepsDataSet", "_ResourceDataSet"};
        // Quiz and request are the only reports with integer keys (QNo, ReqNo); the other three
        // take text keys.
        QTest::newRow("quiz") << Report::Quiz << "TQuizInfoReportForm"
                              << "QNo" << true << "TrainingQuiz"
                              << QStringList{"_QuizDataSet", "_QuestionDataSet", "_AnswersDataSet"};
        QTest::newRow("request") << Report::TrainingRequest << "TTrainingRequestInfoReportForm"
                                 << "ReqNo" << true << "TrainingRequest" << QStringList{"_RequestDataSet"};
    }
    // Each field of the definition is compared on its own, so a failure names the part that
    // differs.
    void reportsAreDescribedAsTemplatesKnowThem() {
        QFETCH(Report, report);
        QFETCH(QString, host);
        QFETCH(QString, key);
        QFETCH(bool, integerKey);
        QFETCH(QString, templateBase);
        QFETCH(QStringList, dataSets);
        const auto& d = ReportSources::definition(report);
        QCOMPARE(d.hostClass, host);
        QCOMPARE(d.keyParameter, key);
        QCOMPARE(d.keyType == ReportSources::KeyType::Integer, integerKey);
        QCOMPARE(d.templateBaseName, templateBase);
        QCOMPARE(dataSetNames(report), dataSets);
        for (const auto& q : d.queries) {
            // Every statement takes the key, and every field it offers has a kind.
            QVERIFY2(ReportSources::text(q).contains(QLatin1Char(':') + key), qPrintable(q.name));
            // A query's columns are its fields followed by its display fields;
            // displayFieldsNameTheCodes relies on the display fields coming last.
            QCOMPARE(ReportSources::columns(q).size(), size_t(q.fields.size()) + q.displayFields.size());
        }
    }

    // The course statements are compared line by line, split on CRLF, so a change in line breaks
    // or spacing fails here too.
    void courseStatementsStandLineByLine() {
        const auto& queries = ReportSources::definition(Report::Course).queries;
        QCOMPARE(queries.size(), size_t(3));
        QCOMPARE(queries[0].name, QStringLiteral("_CourseQuery"));
        QCOMPARE(
            ReportSources::text(queries[0]).split(QStringLiteral("\r\n")),
            (QStringList{"SELECT Dbo_course.CourseCode, Dbo_course.CourseName, Dbo_course.CourseTypeCode, "
                         "Dbo_coursetype.CourseTypeName, Dbo_course.Duration, Dbo_course.RefStandard, "
                         "Dbo_course.TrainingGoals, Dbo_course.Recertification, Dbo_course.Explanations",
                         "FROM dbo.TrainingCourse Dbo_course",
                         "LEFT OUTER JOIN dbo.TrainingCourseType Dbo_coursetype",
                         "ON  (Dbo_course.CourseTypeCode = Dbo_coursetype.CourseTypeCode)",
                         "WHERE  Dbo_course.CourseCode =:CrsCode"}));
        // The steps' No column is written in double quotes, so it is read as a column name and not
        // as a word of the statement.
        QCOMPARE(queries[1].name, QStringLiteral("_ActionStepsQuery"));
        QCOMPARE(ReportSources::text(queries[1]).split(QStringLiteral("\r\n")),
                 (QStringList{"SELECT ActionSteps, Dbo_courseactionsteps.\"No\"",
                              "FROM dbo.TrainingCourseActionSteps Dbo_courseactionsteps",
                              "WHERE  CourseCode =:CrsCode"}));
        QCOMPARE(queries[2].name, QStringLiteral("_ResourceQuery"));
        QCOMPARE(
            ReportSources::text(queries[2]).split(QStringLiteral("\r\n")),
            (QStringList{"SELECT Dbo_courseresource.ResourceCode, Dbo_trainingresource.ResourceName, "
                         "Dbo_courseresource.Quantity, Dbo_trainingresource.Cost, Dbo_trainingresource.Unit, "
                         "Dbo_courseresource.Explanation",
                         "FROM dbo.TrainingCourseResource Dbo_courseresource",
                         "LEFT OUTER JOIN dbo.TrainingResource Dbo_trainingresource",
                         "ON  (Dbo_courseresource.ResourceCode = Dbo_trainingresource.ResourceCode)",
                         "WHERE  Dbo_courseresource.CourseCode =:CrsCode"}));
        // The offered field names drop the table alias and the quotes: the quoted column above is
        // offered as plain No.
        QCOMPARE(queries[1].fields, (QStringList{"ActionSteps", "No"}));
        // Column kinds follow the selected order: index 2 is Quantity (integer), 3 is Cost (real)
        // and 5 is Explanation (text).
        const auto columns = ReportSources::columns(queries[2]);
        QCOMPARE(columns[2].name, QStringLiteral("Quantity"));
        QCOMPARE(columns[2].kind, ResultStore::Kind::Integer);
        QCOMPARE(columns[3].kind, ResultStore::Kind::Real);
        QCOMPARE(columns[5].kind, ResultStore::Kind::Text);
    }

    // The key is a bound value of the report's key type; a reserved word stays quoted the way
    // the backend's tables are named.
    void statementsBindTheKey_data() {
        // Each row gives a query by its index within the report, a backend, the key as passed, the
        // statement's expected last line, a piece the text must contain and the value that must be
        // bound.
        QTest::addColumn<Report>("report");
        QTest::addColumn<int>("query");
        QTest::addColumn<int>("backend");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QVariant>("bound");
        // A key holding an apostrophe is bound as it stands; it never enters the text, which now
        // ends in "?".
        QTest::newRow("course steps, embedded")
            << Report::Course << 1 << int(Backend::Sqlite) << QVariant("O'Neil") << "WHERE  CourseCode =?"
            << "Dbo_courseactionsteps.\"No\"" << QVariant("O'Neil");
        // On PostgreSQL the quoted column name is written in lower case ("no"), matching how that
        // backend's tables are named.
        QTest::newRow("course steps, postgresql")
            << Report::Course << 1 << int(Backend::PostgreSql) << QVariant("C1") << "WHERE  CourseCode =?"
            << "Dbo_courseactionsteps.\"no\"" << QVariant("C1");
        // The quiz key is an integer, so the text "12" is bound as the number 12.
        QTest::newRow("quiz, postgresql")
            << Report::Quiz << 0 << int(Backend::PostgreSql) << QVariant("12") << "WHERE  QuizID =?"
            << "Dbo_quiz.\"active\"" << QVariant(qlonglong(12));
        // Text that is not a whole number binds a null value, so the statement can match no row.
        QTest::newRow("quiz, no number")
            << Report::Quiz << 0 << int(Backend::Sqlite) << QVariant("12 OR 1=1") << "WHERE  QuizID =?"
            << "Dbo_quiz.\"Active\"" << QVariant();
        // The events query ends in its ORDER BY line; the employee key is text, so the number 42
        // is bound as "42".
        QTest::newRow("employee events") << Report::Employee << 3 << int(Backend::Sqlite) << QVariant(42)
                                         << "ORDER BY Dbo_trainingevent.ActualStartDate DESC"
                                         << "WHERE  Dbo_eventtrainee.Trainee= ?" << QVariant("42");
    }
    void statementsBindTheKey() {
        QFETCH(Report, report);
        QFETCH(int, query);
        QFETCH(int, backend);
        QFETCH(QVariant, key);
        QFETCH(QString, lastLine);
        QFETCH(QString, selected);
        QFETCH(QVariant, bound);
        const auto& d = ReportSources::definition(report);
        const BoundStatement s =
            ReportSources::statement(d, d.queries[size_t(query)], key, SqlDialect::of(Backend(backend)));
        // The last line proves where the key ended up; the contains check covers a quoted column
        // or the WHERE clause, whichever the row names.
        QCOMPARE(s.text.split(QStringLiteral("\r\n")).last(), lastLine);
        QVERIFY2(s.text.contains(selected), qPrintable(s.text));
        // No named parameter may be left in the text; the key must travel only as the single bound
        // value.
        QVERIFY(!s.text.contains(QLatin1Char(':') + d.keyParameter));
        QCOMPARE(s.values.size(), 1);
        QCOMPARE(s.values[0], bound);
        // Null-ness is checked on its own, so the null case is asserted directly and not only
        // through QVariant equality.
        QCOMPARE(s.values[0].isNull(), bound.isNull());
    }

    // Each report read for a key of the demo data: every dataset holds the rows of its own
    // table for that key, under the fields it offers.
    void readsEachReportForAKey_data() {
        // keyOf picks a key from the demo data; counts holds one COUNT statement per dataset, in
        // dataset order, each taking that key.
        QTest::addColumn<Report>("report");
        QTest::addColumn<QString>("keyOf");
        QTest::addColumn<QStringList>("counts");
        // The key is taken from the table the last dataset reads (event trainees here), so the
        // check at the end finds rows in the last dataset.
        QTest::newRow("employee") << Report::Employee << "SELECT MIN(Trainee) FROM dbo.TrainingEventTrainee"
                                  << QStringList{
                                         "SELECT COUNT(*) FROM dbo.Employee WHERE EmployeeNo = ?",
                                         "SELECT COUNT(*) FROM dbo.EmployeeExperiance WHERE EmployeeNo = ?",
                                         "SELECT COUNT(*) FROM dbo.EmployeeEducation WHERE EmployeeNo = ?",
                                         "SELECT COUNT(*) FROM dbo.TrainingEventTrainee WHERE Trainee = ?"};
        QTest::newRow("event") << Report::TrainingEvent
                               << "SELECT MIN(EventNo) FROM dbo.TrainingEventResource"
                               << QStringList{
                                      "SELECT COUNT(*) FROM dbo.TrainingEvent WHERE EventNo = ?",
                                      "SELECT COUNT(*) FROM dbo.TrainingEventTrainee WHERE EventNo = ?",
                                      "SELECT COUNT(*) FROM dbo.TrainingEventResource WHERE EventNo = ?"};
        QTest::newRow("course")
            << Report::Course << "SELECT MIN(CourseCode) FROM dbo.TrainingCourseResource"
            << QStringList{"SELECT COUNT(*) FROM dbo.TrainingCourse WHERE CourseCode = ?",
                           "SELECT COUNT(*) FROM dbo.TrainingCourseActionSteps WHERE CourseCode = ?",
                           "SELECT COUNT(*) FROM dbo.TrainingCourseResource WHERE CourseCode = ?"};
        // MIN over the answers table gives a quiz that has answers, which makes the last dataset,
        // _AnswersDataSet, non-empty.
        QTest::newRow("quiz") << Report::Quiz << "SELECT MIN(QuizID) FROM dbo.TrainingAnswers"
                              << QStringList{"SELECT COUNT(*) FROM dbo.TrainingQuiz WHERE QuizID = ?",
                                             "SELECT COUNT(*) FROM dbo.TrainingQuestions WHERE QuizID = ?",
                                             "SELECT COUNT(*) FROM dbo.TrainingAnswers WHERE QuizID = ?"};
        // The request report has a single dataset, so it is both the master and the last dataset
        // checked below.
        QTest::newRow("request") << Report::TrainingRequest
                                 << "SELECT MIN(RequestID) FROM dbo.TrainingRequest"
                                 << QStringList{
                                        "SELECT COUNT(*) FROM dbo.TrainingRequest WHERE RequestID = ?"};
    }
    void readsEachReportForAKey() {
        SKILLORY_REQUIRE_BACKEND();
        QFETCH(Report, report);
        QFETCH(QString, keyOf);
        QFETCH(QStringList, counts);
        Demo demo;
        // MIN over an empty table gives NULL, which the next check turns into a failure instead of
        // reading with no key.
        const QVariant key = Sql::scalar(demo.db(), keyOf);
        QVERIFY(!key.isNull());
        const std::vector<ReportRows> read = demo.reading().read(report, key);
        const auto& queries = ReportSources::definition(report).queries;
        // One entry per query, in the definition's order, since each entry's name is matched
        // against the query at the same index.
        QCOMPARE(read.size(), queries.size());
        for (size_t i = 0; i < read.size(); ++i) {
            const ResultStore& rows = *read[i].rows;
            QCOMPARE(read[i].userName, queries[i].dataSet);
            // Each dataset holds as many rows as its own table has for the key, counted with a
            // separate statement.
            QCOMPARE(qlonglong(rows.rowCount()),
                     Sql::scalar(demo.db(), counts[qsizetype(i)], {key}).toLongLong());
            QCOMPARE(rows.columnCount(), int(ReportSources::columns(queries[i]).size()));
            // Only the offered fields are checked by name here; the display columns after them are
            // covered in displayFieldsNameTheCodes.
            for (int c = 0; c < int(queries[i].fields.size()); ++c)
                QCOMPARE(rows.columns()[size_t(c)].name, queries[i].fields[c]);
        }
        // The master holds the key's record; a detail with rows somewhere shows them here.
        const ResultStore& master = *read.front().rows;
        // The first dataset is the master: exactly one row, whose first column is the key itself,
        // compared as text.
        QCOMPARE(master.rowCount(), 1);
        QCOMPARE(master.value(0, 0).toString(), key.toString());
        // Non-empty because keyOf took the key from the last dataset's own table, e.g.
        // TrainingCourseResource for the course report.
        QVERIFY(read.back().rows->rowCount() > 0);
    }

    // A key that is nowhere, written to break out of a pasted statement, finds nothing and
    // changes nothing.
    void aKeyMatchingNothingGivesNoRows_data() {
        // String keys carry quotes that would close a literal pasted into the statement; "1 OR
        // 1=1" binds null for the integer key, and 0 and -1 are keys the demo data is expected to
        // lack.
        QTest::addColumn<Report>("report");
        QTest::addColumn<QVariant>("key");
        QTest::newRow("employee") << Report::Employee << QVariant("x' OR '1'='1");
        QTest::newRow("event") << Report::TrainingEvent << QVariant("O'Brien");
        QTest::newRow("course") << Report::Course << QVariant("x' OR ''='");
        QTest::newRow("quiz, no number") << Report::Quiz << QVariant("1 OR 1=1");
        QTest::newRow("quiz 0") << Report::Quiz << QVariant(0);
        QTest::newRow("request") << Report::TrainingRequest << QVariant(-1);
    }
    void aKeyMatchingNothingGivesNoRows() {
        SKILLORY_REQUIRE_BACKEND();
        QFETCH(Report, report);
        QFETCH(QVariant, key);
        Demo demo;
        const std::vector<ReportRows> read = demo.reading().read(report, key);
        // Even with no matches the reader returns one entry per query, each with zero rows.
        QCOMPARE(read.size(), ReportSources::definition(report).queries.size());
        for (const ReportRows& r : read)
            QVERIFY2(r.rows->rowCount() == 0, qPrintable(r.userName));
    }

    // The employee's training history names each event's instructor and course, looked up
    // beside the codes; a code without a record leaves the name blank.
    void displayFieldsNameTheCodes() {
        SKILLORY_REQUIRE_BACKEND();
        Demo demo;
        // Someone with two events or more whose instructors are on record.
        const QVariant employee = Sql::scalar(
            demo.db(), QStringLiteral("SELECT t.Trainee FROM dbo.TrainingEventTrainee t "
                                      "JOIN dbo.TrainingEvent e ON e.EventNo = t.EventNo "
                                      "JOIN dbo.TrainingInstructor i ON i.InstructorCode = e.InstructorCode "
                                      "GROUP BY t.Trainee HAVING COUNT(*) > 1 ORDER BY t.Trainee"));
        QVERIFY(!employee.isNull());
        // The employee's lowest event number is the one whose instructor code is set to a code
        // with no record.
        const QVariant orphan = Sql::scalar(
            demo.db(), QStringLiteral("SELECT MIN(EventNo) FROM dbo.TrainingEventTrainee WHERE Trainee = ?"),
            {employee});
        Sql::run(demo.db(),
                 QStringLiteral("UPDATE dbo.TrainingEvent SET InstructorCode = 'NO-SUCH' WHERE EventNo = ?"),
                 {orphan});

        const std::vector<ReportRows> read = demo.reading().read(Report::Employee, employee);
        const ResultStore& events = *rowsOf(read, QStringLiteral("_EventsDataSet")).rows;
        // More than one row, so at least one event besides the orphan can carry a name.
        QVERIFY(events.rowCount() > 1);
        const int eventNo = events.columnIndex(QStringLiteral("EventNo"));
        const int instructorCode = events.columnIndex(QStringLiteral("InstructorCode"));
        const int instructorName = events.columnIndex(QStringLiteral("InstructorName"));
        const int courseCode = events.columnIndex(QStringLiteral("CourseCode"));
        const int courseName = events.columnIndex(QStringLiteral("CourseName"));
        // The looked-up names are the last two columns: instructor name, then course name.
        QCOMPARE(instructorName, events.columnCount() - 2);
        QCOMPARE(courseName, events.columnCount() - 1);
        int named = 0;
        // Each row's names must match a direct lookup of its codes; for the orphan the lookup
        // finds nothing and both sides come out as empty text.
        for (int r = 0; r < events.rowCount(); ++r) {
            const QString instructor =
                Sql::scalar(demo.db(),
                            QStringLiteral("SELECT InstructorName FROM dbo.TrainingInstructor "
                                           "WHERE InstructorCode = ?"),
                            {events.value(r, instructorCode)})
                    .toString();
            const QString course =
                Sql::scalar(demo.db(),
                            QStringLiteral("SELECT CourseName FROM dbo.TrainingCourse WHERE CourseCode = ?"),
                            {events.value(r, courseCode)})
                    .toString();
            QCOMPARE(events.text(r, instructorName), instructor);
            QCOMPARE(events.text(r, courseName), course);
            // For example, with events 5 and 7, event 5 got the unknown code: its row must hold a
            // null name, while event 7 adds one to named.
            if (events.value(r, eventNo) == orphan)
                QVERIFY(events.isNull(r, instructorName));
            else
                named += instructor.isEmpty() ? 0 : 1;
        }
        QVERIFY(named > 0);
    }

    // Each question's answers are the answers dataset's rows the link leads to, in key order.
    void quizAnswersFollowTheirQuestion() {
        SKILLORY_REQUIRE_BACKEND();
        Demo demo;
        // The lowest quiz that has answers, so the answers dataset is sure to have rows.
        const QVariant quiz =
            Sql::scalar(demo.db(), QStringLiteral("SELECT MIN(QuizID) FROM dbo.TrainingAnswers"));
        const std::vector<ReportRows> read = demo.reading().read(Report::Quiz, quiz);
        const ReportRows& answers = rowsOf(read, QStringLiteral("_AnswersDataSet"));
        QVERIFY(answers.link.has_value());
        // The link names its master dataset by name; following it must land on the questions.
        const ReportRows& questions = rowsOf(read, answers.link->masterDataSet);
        QCOMPARE(questions.userName, QStringLiteral("_QuestionDataSet"));
        const int masterField = questions.rows->columnIndex(answers.link->masterField);
        const int field = answers.rows->columnIndex(answers.link->field);
        const int answerId = answers.rows->columnIndex(QStringLiteral("AnswerID"));
        // Both link columns must be found; a negative index would mean the link names a field its
        // dataset lacks.
        QVERIFY(masterField >= 0 && field >= 0);
        QVERIFY(questions.rows->rowCount() > 0);
        int linked = 0;
        // For each question the answers whose link field holds its value are gathered, their count
        // is compared with the table's count for that quiz and question, and their IDs must come
        // in ascending order.
        for (int q = 0; q < questions.rows->rowCount(); ++q) {
            const QVariant question = questions.rows->value(q, masterField);
            QList<qlonglong> ids;
            for (int a = 0; a < answers.rows->rowCount(); ++a)
                if (answers.rows->value(a, field) == question)
                    ids << answers.rows->value(a, answerId).toLongLong();
            const qlonglong expected =
                Sql::scalar(
                    demo.db(),
                    QStringLiteral(
                        "SELECT COUNT(*) FROM dbo.TrainingAnswers WHERE QuizID = ? AND QuestionID = ?"),
                    {quiz, question})
                    .toLongLong();
            QCOMPARE(qlonglong(ids.size()), expected);
            QVERIFY(std::is_sorted(ids.begin(), ids.end()));
            linked += int(ids.size());
        }
        // The linked answers add up to all the answers' rows, so no answer lies outside the
        // questions read.
        QCOMPARE(linked, answers.rows->rowCount());
        // Only the answers dataset carries a link; every other dataset stands alone.
        for (const ReportRows& r : read)
            if (&r != &answers)
                QVERIFY(!r.link.has_value());
    }

    // A picture comes through byte for byte, bytes that are no text included.
    void employeePictureKeepsItsBytes() {
        SKILLORY_REQUIRE_BACKEND();
        Demo demo;
        const QVariant employee =
            Sql::scalar(demo.db(), QStringLiteral("SELECT MIN(EmployeeNo) FROM dbo.Employee"));
        // The bytes include ones that are not valid text and an embedded zero byte.
        static const char raw[] = "\x89PNG\r\n\x1a\n\xff\xfe\x00\x80 end";
        // sizeof counts the literal's closing null; minus one keeps every byte written, the
        // embedded zero included.
        const QByteArray picture(raw, sizeof raw - 1);
        Sql::run(demo.db(),
                 QStringLiteral("INSERT INTO dbo.EmployeePicture (EmployeeNo, Picture) VALUES (?, ?)"),
                 {employee, picture});
        const std::vector<ReportRows> read = demo.reading().read(Report::Employee, employee);
        const ResultStore& sheet = *rowsOf(read, QStringLiteral("_EmployeeDataSet")).rows;
        QCOMPARE(sheet.rowCount(), 1);
        // textBytes gives a view of the stored bytes, so the comparison sees the picture without
        // any text conversion.
        const std::string_view bytes = sheet.textBytes(0, sheet.columnIndex(QStringLiteral("Picture")));
        QCOMPARE(QByteArray(bytes.data(), qsizetype(bytes.size())), picture);
    }

    void aRefusedQueryEndsWithTheDatabasesText() {
        SKILLORY_REQUIRE_BACKEND();
        Demo demo;
        // The course report's action steps query reads from this table, so the report can no
        // longer be read in full.
        Sql::execDirect(demo.db(), QStringLiteral("DROP TABLE dbo.TrainingCourseActionSteps"));
        try {
            demo.reading().read(Report::Course, QStringLiteral("C"));
            // Reached only if read returned without throwing.
            QFAIL("read without the action steps' table");
        } catch (const DatabaseError& e) {
            // The database's own text must name the table; the match ignores case because a
            // backend may fold unquoted names, as PostgreSQL does to lower case.
            QVERIFY2(e.text().contains(QStringLiteral("TrainingCourseActionSteps"), Qt::CaseInsensitive),
                     qPrintable(e.text()));
        }
    }
};

// Runs the tests with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestReportSources)
#include "tst_reportsources.moc"
