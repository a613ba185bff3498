// The tables created from the catalogue, on a real database of the run's backend.
#include "TestDatabase.h"
#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"

#include <QSqlRecord>
#include <QtTest>

// Each test runs against a fresh database: init installs the schema and connects, and cleanup
// drops both.
class TestSchema : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;

    QSqlDatabase db() const { return conn->database(); }
    const SqlDialect& dialect() const { return conn->dialect(); }

    // Runs an insert and reports whether the database accepted it.
    bool accepts(const QString& table, const QStringList& columns, const QVariantList& values) {
        // Each column name is quoted by the dialect and given one `?`. The values are bound in
        // list order, so they must follow the order of the columns. A failed prepare also returns
        // false, which counts as a refusal.
        QStringList quoted, marks;
        for (const QString& c : columns) {
            quoted << dialect().quote(c);
            marks << QStringLiteral("?");
        }
        QSqlQuery query(db());
        if (!query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(dialect().table(table), quoted.join(QLatin1Char(',')),
                                    marks.join(QLatin1Char(',')))))
            return false;
        for (const QVariant& v : values)
            query.addBindValue(v);
        return query.exec();
    }

private slots:
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("schema"));
        // The schema is installed before the connection that the tests use is opened.
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("schema-test"));
    }
    void cleanup() {
        // The connection is dropped before the test database it was opened on.
        conn.reset();
        testDb.reset();
    }

    void everyTableAndColumnExists() {
        for (const TableDef& table : TableCatalogue::tables()) {
            QSqlQuery query = Sql::run(
                db(), QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(dialect().table(table.name)));
            const QSqlRecord record = query.record();
            // The column count must equal the catalogue's exactly, so an extra column fails too.
            // Each name is accepted as written or in lower case, the form PostgreSQL gives back.
            QCOMPARE(record.count(), int(table.columns.size()));
            for (const ColumnDef& column : table.columns)
                QVERIFY2(record.indexOf(column.name) >= 0 || record.indexOf(column.name.toLower()) >= 0,
                         qPrintable(table.name + QLatin1Char('.') + column.name));
        }
    }

    void plainNamesResolveToo() {
        // Hand-written SQL says dbo.Table without quotes; it must find the same tables.
        Sql::execDirect(
            db(), QStringLiteral("INSERT INTO dbo.TrainingEvent (EventNo, CourseCode) VALUES ('E1', 'C1')"));
        // The plain-named insert must land in the same table a plain-named count reads, giving
        // exactly 1 row.
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT count(*) FROM dbo.TrainingEvent")).toInt(), 1);
    }

    void databaseRefusals_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("accepted");
        // A default QVariant is bound as SQL NULL, so the rows using it check that the column
        // refuses null.
        const QVariant null;
        QTest::newRow("event without number")
            << "TrainingEvent" << QStringList{"EventNo", "CourseCode"} << QVariantList{null, "C1"} << false;
        QTest::newRow("education without start date")
            << "EmployeeEducation" << QStringList{"EmployeeNo", "Date1"} << QVariantList{"E1", null} << false;
        QTest::newRow("position history without start date")
            << "EmployeePosition" << QStringList{"EmployeeNo", "StartDate"} << QVariantList{"E1", null}
            << false;
        QTest::newRow("answer without true/false")
            << "TrainingAnswers"
            << QStringList{"QuizID", "QuestionID", "AnswerID", "Answer", "AnswerTrueFalse", "Point"}
            << QVariantList{1, 1, 1, "Yes", null, 5} << false;
        QTest::newRow("answer complete")
            << "TrainingAnswers"
            << QStringList{"QuizID", "QuestionID", "AnswerID", "Answer", "AnswerTrueFalse", "Point"}
            << QVariantList{1, 1, 1, "Yes", true, 5} << true;
        QTest::newRow("quiz without name") << "TrainingQuiz" << QStringList{"QuizID", "QuizName", "Active"}
                                           << QVariantList{1, null, 1} << false;
        QTest::newRow("action step without number")
            << "TrainingCourseActionSteps" << QStringList{"CourseCode", "No"} << QVariantList{"C1", null}
            << false;
        QTest::newRow("user without name")
            << "User" << QStringList{"UserName", "Password"} << QVariantList{null, "x"} << false;
        // Status takes 10 characters but not 11, so the database itself enforces the width.
        QTest::newRow("text at its width") << "TrainingEvent" << QStringList{"EventNo", "Status"}
                                           << QVariantList{"E2", QString(10, QLatin1Char('x'))} << true;
        QTest::newRow("text over its width") << "TrainingEvent" << QStringList{"EventNo", "Status"}
                                             << QVariantList{"E3", QString(11, QLatin1Char('x'))} << false;
        // PositionID holds 32767, the largest smallint, and 32768 is refused.
        QTest::newRow("smallint at its limit")
            << "EmployeePosition" << QStringList{"EmployeeNo", "PositionID", "StartDate"}
            << QVariantList{"E1", 32767, QDateTime(QDate(2024, 1, 1), QTime())} << true;
        QTest::newRow("smallint over its limit")
            << "EmployeePosition" << QStringList{"EmployeeNo", "PositionID", "StartDate"}
            << QVariantList{"E1", 32768, QDateTime(QDate(2024, 1, 1), QTime())} << false;
        // A memo takes 20000 characters, so it has no short width limit.
        QTest::newRow("memo of any length") << "TrainingCourse" << QStringList{"CourseCode", "TrainingGoals"}
                                            << QVariantList{"C1", QString(20000, QLatin1Char('g'))} << true;
    }
    void databaseRefusals() {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, values);
        QFETCH(bool, accepted);
        QCOMPARE(accepts(table, columns, values), accepted);
    }

    void duplicatePrimaryKeysAreRefused_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QVariant>("key");
        // The quote in "E'1" travels as a bound value, so it cannot break the statement text.
        QTest::newRow("employee") << "Employee"
                                  << "EmployeeNo" << QVariant("E'1");
        QTest::newRow("department") << "Department"
                                    << "DepartmentNo" << QVariant("D1");
        QTest::newRow("event") << "TrainingEvent"
                               << "EventNo" << QVariant("EV1");
        QTest::newRow("course") << "TrainingCourse"
                                << "CourseCode" << QVariant("C1");
        QTest::newRow("user") << "User"
                              << "UserName" << QVariant("Admin");
        QTest::newRow("quiz") << "TrainingQuiz"
                              << "QuizID" << QVariant(7);
    }
    void duplicatePrimaryKeysAreRefused() {
        QFETCH(QString, table);
        QFETCH(QString, keyColumn);
        QFETCH(QVariant, key);
        QStringList columns{keyColumn};
        QVariantList values{key};
        // TrainingQuiz refuses a row without QuizName (see "quiz without name"), so its rows get a
        // name and Active as well as the key.
        if (table == QLatin1String("TrainingQuiz")) {
            columns << QStringLiteral("QuizName") << QStringLiteral("Active");
            values << QStringLiteral("Safety") << 1;
        }
        // The first insert must succeed, and the identical second one must fail on the key.
        QVERIFY(accepts(table, columns, values));
        QVERIFY(!accepts(table, columns, values));
    }

    // Neither insert names RequestID, so the database assigns it. The two ids must be positive and
    // consecutive, such as 1 then 2.
    void identityColumnsAreAssigned() {
        QVERIFY(accepts(QStringLiteral("TrainingRequest"), {QStringLiteral("EmployeeNo")},
                        {QStringLiteral("E1")}));
        QVERIFY(accepts(QStringLiteral("TrainingRequest"), {QStringLiteral("EmployeeNo")},
                        {QStringLiteral("E2")}));
        QSqlQuery ids =
            Sql::run(db(), QStringLiteral("SELECT RequestID FROM dbo.TrainingRequest ORDER BY RequestID"));
        QVERIFY(ids.next());
        const int first = ids.value(0).toInt();
        QVERIFY(first > 0);
        QVERIFY(ids.next());
        QCOMPARE(ids.value(0).toInt(), first + 1);
        QVERIFY(accepts(QStringLiteral("EmployeePositionTree"), {QStringLiteral("PositionName")},
                        {QStringLiteral("Chief")}));
        // EmployeePositionTree also fills its ID column by itself.
        QVERIFY(Sql::scalar(db(), QStringLiteral("SELECT ID FROM dbo.EmployeePositionTree")).toInt() > 0);
    }

    void installingAgainChangesNothing() {
        QVERIFY(
            accepts(QStringLiteral("Department"), {QStringLiteral("DepartmentNo")}, {QStringLiteral("D1")}));
        // Installing over an existing schema must throw DatabaseError and must not drop or empty
        // the tables: Department still holds its 1 row.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, SchemaInstaller::install(db(), dialect()));
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT count(*) FROM dbo.Department")).toInt(), 1);
    }

    void passwordColumnHoldsAHash() {
        // This is an argon2id-style prefix followed by 80 more characters, which the Password
        // column must hold whole.
        const QString hashLike =
            QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$") + QString(80, QLatin1Char('a'));
        QVERIFY(accepts(QStringLiteral("User"), {QStringLiteral("UserName"), QStringLiteral("Password")},
                        {QStringLiteral("Admin"), hashLike}));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
