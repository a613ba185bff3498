// The five search statements: their text line by line, what each box binds, date boxes read
// as dates, and the statements run on the demo data of the run's backend.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/SearchRecord.h"
#include "domain/SearchStatements.h"
#include "domain/TTrainingDataModule.h"
#include "domain/WorkingQuery.h"
#include "engine/QueryStreamer.h"
#include "engine/Sql.h"
#include "engine/ValueError.h"
#include "i18n/BuiltInMessages.h"
#include "i18n/RegionalDates.h"

#include <QSignalSpy>
#include <QSqlRecord>

#include <QtTest>

using SearchStatements::Page;

namespace {

// Tests how the search statements are built for each page and how they run. It checks the exact
// lines of the SQL text with blank boxes and with every box filled. It checks how typed text
// becomes bound values: LIKE patterns get escapes, and date boxes are read as dates or refused
// with a ValueError. It then runs the statements on demo data. The helpers here build one text per
// condition box, stream a statement to its end, and flatten rows into sorted typed text so two
// readers can be compared. DemoModule adds a data module so that working queries and SearchRecord
// can lead back to records.
QStringList filled(Page page, const QString& text) {
    // One entry per condition of the page's definition, all holding the same text. An empty
    // QString leaves every box blank, which adds no condition line, and the tests use that as the
    // unfiltered search.
    return QStringList(qsizetype(SearchStatements::definition(page).conditions.size()), text);
}

// A text every box takes: dates where the box wants one.
QStringList everyBox(Page page) {
    // Date boxes get an ISO date and every other box gets "x". Every condition line is therefore
    // emitted, and no date box is refused.
    QStringList texts;
    for (const auto& c : SearchStatements::definition(page).conditions)
        texts << (c.date ? QStringLiteral("2026-12-31") : QStringLiteral("x"));
    return texts;
}

// Streams a search to its end; the rows, or nothing when the database refused it.
ResultStore streamed(const QString& settingsPath, Page page, const BoundStatement& statement, bool native,
                     QString* error) {
    // The lambdas capture locals by reference, so the stream is waited for here before anything is
    // returned. The finished flag itself is ignored: an empty error text is what tells a completed
    // read from a refused one.
    QueryStreamer streamer(TrainingDatabase::factory(settingsPath));
    streamer.setNativeReading(native);
    // Each arriving batch is moved onto this store. It starts with the page's result columns, the
    // same columns the streamer is told to produce.
    ResultStore rows(SearchStatements::resultColumns(page));
    bool ended = false;
    QObject::connect(&streamer, &QueryStreamer::rowsArrived,
                     [&](std::shared_ptr<ResultStore> batch) { rows.append(std::move(*batch)); });
    QObject::connect(&streamer, &QueryStreamer::finished, [&](bool, const QString& why) {
        *error = why;
        ended = true;
    });
    // The last argument is 500 here. searchesStreamTheirRows passes 7 and expects more than one
    // batch.
    streamer.start(statement, SearchStatements::resultColumns(page), 500);
    // qWaitFor keeps processing events while it waits, so the streamer's signals are delivered.
    // After 60000 ms without a finish, the error is set to "no end" so the caller's empty-error
    // check fails.
    if (!QTest::qWaitFor([&] { return ended; }, 60000))
        *error = QStringLiteral("no end");
    return rows;
}

// Every row as one text of its typed values, sorted.
QStringList rowTexts(const ResultStore& rows) {
    QStringList texts;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList values;
        for (int c = 0; c < rows.columnCount(); ++c) {
            const QVariant value = rows.value(r, c);
            // Each value is prefixed with its type name, so the same text in a different type does
            // not compare equal; the int 5 gives "int:5" and the text "5" gives "QString:5".
            // Date-times keep their milliseconds so sub-second differences show.
            values << QStringLiteral("%1:%2").arg(QString::fromLatin1(value.typeName()),
                                                  value.typeId() == QMetaType::QDateTime
                                                      ? value.toDateTime().toString(Qt::ISODateWithMs)
                                                      : value.toString());
        }
        texts << values.join(QLatin1Char('|'));
    }
    // Sorting makes the comparison independent of row order. Rows equal in the ORDER BY columns
    // may arrive in either order from the two readers.
    texts.sort();
    return texts;
}

// The demo data with a data module on it, for the cases that lead back to records.
struct DemoModule {
    // Members are initialised in declaration order. testDb must exist before conn, and conn before
    // dm, which takes conn->database() and conn->dialect(). Reordering these fields would
    // dereference an empty pointer.
    std::unique_ptr<TestDatabase> testDb = TestDatabase::withDemoData(QStringLiteral("search"));
    std::unique_ptr<TrainingDatabase> conn = testDb->connect(QStringLiteral("TrainingDM"));
    MsgLangRes messages = BuiltInMessages::mainWindow();
    ScriptedPrompt prompt;
    TTrainingDataModule dm{conn->database(), conn->dialect(),
                           userWith(QStringLiteral("T"), QStringLiteral("Insert/Delete")), messages, prompt};
};

} // namespace

class TestSearchStatements : public QObject {
    Q_OBJECT
private slots:
    // fixedLines counts the lines of the blank-box statement before its ORDER BY line. Requests,
    // for example, has 19 fixed lines, so its blank text is 20 lines long. With every box filled
    // it becomes 19 + 9 conditions + 1 = 29 lines.
    void linesStandAsPeersReadThem_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("fixedLines");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QStringList>("conditionLines");
        QTest::addColumn<QString>("orderLine");
        QTest::newRow("requests") << int(Page::Requests) << 19
                                  << "SELECT Trainingrequests.RequestID, Trainingrequests.RequestDate,"
                                  << QStringList{"AND Trainingrequests.EmployeeNo = ?",
                                                 "AND Trainingrequests.Instructor = ?",
                                                 "AND Trainingrequests.CourseCode = ?",
                                                 "AND Trainingrequests.TrainingTypeCode = ?",
                                                 "AND Trainingrequests.ScheduledStartDate >= ?",
                                                 "AND Trainingrequests.ScheduledStartDate <= ?",
                                                 "AND Trainingrequests.RequestDate >= ?",
                                                 "AND Trainingrequests.RequestDate <= ?",
                                                 "AND Trainingrequests.CourseNotes LIKE ? ESCAPE '\\'"}
                                  << "ORDER BY Trainingrequests.ScheduledStartDate DESC";
        // Events and scores open with the same SELECT DISTINCT line. Scores has 17 fixed lines and
        // a shorter list of conditions.
        QTest::newRow("events") << int(Page::Events) << 19
                                << "SELECT DISTINCT Trainingevent.EventNo, Trainingevent.EventTitle,"
                                << QStringList{"AND Eventtrainee.Trainee = ?",
                                               "AND Trainingevent.InstructorCode = ?",
                                               "AND Trainingevent.CourseCode = ?",
                                               "AND Trainingevent.ScheduledStartDate >= ?",
                                               "AND Trainingevent.ScheduledEndDate <= ?",
                                               "AND Trainingevent.ActualStartDate >= ?",
                                               "AND Trainingevent.ActualEndDate <= ?",
                                               "AND Trainingevent.EventTypeCode = ?",
                                               "AND Eventtrainee.DepartmentCode = ?",
                                               "AND Trainingevent.EventTitle LIKE ? ESCAPE '\\'",
                                               "AND Trainingevent.Category LIKE ? ESCAPE '\\'",
                                               "AND Trainingevent.Status = ?",
                                               "AND Trainingevent.RefAudit LIKE ? ESCAPE '\\'",
                                               "AND Trainingevent.RefStandard LIKE ? ESCAPE '\\'"}
                                << "ORDER BY Trainingevent.EventNo DESC";
        QTest::newRow("scores") << int(Page::Scores) << 17
                                << "SELECT DISTINCT Trainingevent.EventNo, Trainingevent.EventTitle,"
                                << QStringList{"AND Eventtrainee.Trainee = ?",
                                               "AND Trainingevent.InstructorCode = ?",
                                               "AND Trainingevent.CourseCode = ?",
                                               "AND Trainingevent.ActualStartDate >= ?",
                                               "AND Trainingevent.ActualEndDate <= ?",
                                               "AND Trainingevent.EventTypeCode = ?",
                                               "AND Eventtrainee.DepartmentCode = ?",
                                               "AND Trainingevent.EventTitle LIKE ? ESCAPE '\\'",
                                               "AND Trainingevent.Category LIKE ? ESCAPE '\\'"}
                                << "ORDER BY Trainingevent.EventNo DESC";
        // Courses has 10 fixed lines and four equality conditions, none of them a date or a LIKE.
        QTest::newRow("courses")
            << int(Page::Courses) << 10
            << "SELECT DISTINCT Course.CourseCode, Course.CourseName, Course.CourseTypeCode,"
            << QStringList{"AND Course.CourseCode = ?", "AND Courseresource.ResourceCode = ?",
                           "AND Course.CourseTypeCode = ?", "AND Course.RefStandard = ?"}
            << "ORDER BY Course.CourseCode";
        QTest::newRow("employees")
            << int(Page::Employees) << 13 << "SELECT Employee.EmployeeNo, Employee.FullName,"
            << QStringList{"AND Employee.EmployeeNo = ?",     "AND Employee.FullName LIKE ? ESCAPE '\\'",
                           "AND Positions.PositionCode = ?",  "AND Employee.DepartmentCode = ?",
                           "AND Employee.GroupCode = ?",      "AND Employee.HireStartDate >= ?",
                           "AND Employee.HireStartDate <= ?", "AND Employee.HireEndDate >= ?",
                           "AND Employee.HireEndDate <= ?"}
            << "ORDER BY Employee.FullName";
    }
    void linesStandAsPeersReadThem() {
        QFETCH(int, page);
        QFETCH(int, fixedLines);
        QFETCH(QString, firstLine);
        QFETCH(QStringList, conditionLines);
        QFETCH(QString, orderLine);
        const Page p = Page(page);

        // Lines are split on "\r\n", so a line ending in a bare "\n" would show up as a mismatch
        // against the expected lines.
        const QStringList empty =
            SearchStatements::build(p, filled(p, QString())).text.split(QStringLiteral("\r\n"));
        // Blank boxes add no lines: the text is exactly the fixed lines plus the ORDER BY line.
        QCOMPARE(empty.size(), fixedLines + 1);
        QCOMPARE(empty.first(), firstLine);
        QCOMPARE(empty.last(), orderLine);
        // The last fixed line opens the filter with WHERE or "AND ( ". Each condition can
        // therefore be appended as its own "AND ..." line.
        QVERIFY(empty[fixedLines - 1].startsWith(QStringLiteral("WHERE ")) ||
                empty[fixedLines - 1].startsWith(QStringLiteral("AND ( ")));
        // A trailing space on any line fails here, and the line is printed in the failure message.
        for (const QString& line : empty)
            QVERIFY2(!line.endsWith(QLatin1Char(' ')), qPrintable(line));

        const BoundStatement all = SearchStatements::build(p, everyBox(p));
        const QStringList lines = all.text.split(QStringLiteral("\r\n"));
        // Filling boxes leaves the fixed lines untouched. The conditions follow them in definition
        // order, one line each, and the ORDER BY line comes last.
        QCOMPARE(lines.mid(0, fixedLines), empty.mid(0, fixedLines));
        QCOMPARE(lines.mid(fixedLines, conditionLines.size()), conditionLines);
        QCOMPARE(lines.last(), orderLine);
        // One bound value per filled box. The typed texts are never spliced into the SQL.
        QCOMPARE(all.values.size(), conditionLines.size());
    }

    void boxesBindWhatWasTyped() {
        // Blanks are a condition; an apostrophe goes in as typed, never into the text; wildcards
        // typed are escaped, so they find only themselves.
        QStringList boxes = filled(Page::Employees, QString());
        // On the employees page, box 0 is "EmployeeNo = ?" and box 1 is "FullName LIKE ?",
        // following the condition lines listed above.
        boxes[0] = QStringLiteral("  ");
        boxes[1] = QStringLiteral("O'Brien_%");
        const BoundStatement s = SearchStatements::build(Page::Employees, boxes);
        // Worked example: in "O'Brien_%" the _ and the % each get a backslash, matching the ESCAPE
        // '\' clause. The result is wrapped in % on both sides, so the name is found anywhere in
        // FullName. The two spaces are bound unchanged as the employee number.
        QCOMPARE(s.values, (QVariantList{QStringLiteral("  "), QStringLiteral("%O'Brien\\_\\%%")}));
        QVERIFY(!s.text.contains(QStringLiteral("O'Brien")));
    }

    void dateBoxesAreReadAsDates_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("bound"); // invalid: refused
        const QDate day(2026, 12, 31);
        // The short date is written with the run's locale and the program's short date format.
        // This row therefore follows the machine's regional settings.
        QTest::newRow("short date") << QLocale().toString(day, RegionalDates::shortDateFormat())
                                    << QDateTime(day, QTime(0, 0));
        QTest::newRow("ISO date") << "2026-12-31" << QDateTime(day, QTime(0, 0));
        QTest::newRow("ISO with a time") << "2026-12-31T08:30:00" << QDateTime(day, QTime(8, 30));
        // An invalid expected value marks a text that must be refused. Blanks in a date box are
        // refused, whereas an empty box adds no condition.
        QTest::newRow("no date") << "next friday" << QDateTime();
        QTest::newRow("blanks") << "   " << QDateTime();
    }
    void dateBoxesAreReadAsDates() {
        QFETCH(QString, typed);
        QFETCH(QDateTime, bound);
        QStringList boxes = filled(Page::Requests, QString());
        boxes[7] = typed; // "Request Date", to
        if (!bound.isValid()) {
            try {
                SearchStatements::build(Page::Requests, boxes);
                QFAIL("a text that is no date was taken");
            } catch (const ValueError& e) {
                // The message starts with the quoted box label, including "(to)", so the user can
                // tell which of the two bounds was wrong.
                QVERIFY2(e.text().startsWith(QStringLiteral("\"Request Date (to)\" does not hold a date.")),
                         qPrintable(e.text()));
            }
            return;
        }
        // Only box 7 holds text, so exactly one value is bound. A date without a time binds
        // midnight of that day.
        QCOMPARE(SearchStatements::build(Page::Requests, boxes).values, QVariantList{bound});
    }

    // A working query is closed until its first search, reads every row of it, keeps them as
    // they were whatever is edited meanwhile, and stays closed when a box or the database
    // refuses the search.
    void workingQueriesOpenCloseAndRefuse() {
        SKILLORY_REQUIRE_BACKEND();
        DemoModule demo;
        demo.dm.setReadingConnections(TrainingDatabase::factory(demo.testDb->settingsPath()));
        WorkingQuery& query = *demo.dm.CourseQuery;
        QCOMPARE(query.name(), QStringLiteral("CourseQuery"));
        QCOMPARE(demo.dm.workingQuery(Page::Courses), &query);
        QVERIFY(!query.isOpen());
        QVERIFY(query.rows() == nullptr);

        QSignalSpy finished(&query, &WorkingQuery::finished);
        query.open(filled(Page::Courses, QString()));
        // waitForReading returns once the read has ended, so finished has been emitted exactly
        // once by the next line.
        query.waitForReading();
        QCOMPARE(finished.size(), 1);
        QVERIFY(finished.at(0).at(0).toBool());
        QVERIFY(query.isOpen());
        const int courses =
            Sql::scalar(demo.conn->database(), QStringLiteral("SELECT count(*) FROM dbo.TrainingCourse"))
                .toInt();
        // With no box filled, every course is read. The count is checked against count(*) on the
        // course table.
        QCOMPARE(query.rows()->rowCount(), courses);
        const QString firstName =
            query.rows()->text(0, query.rows()->columnIndex(QStringLiteral("CourseName")));

        // The rows are changed in the database after they have been read. The next check shows the
        // query's rows still hold the old name.
        Sql::run(demo.conn->database(),
                 QStringLiteral("UPDATE dbo.TrainingCourse SET CourseName = 'Renamed'"));
        QCOMPARE(query.rows()->text(0, query.rows()->columnIndex(QStringLiteral("CourseName"))), firstName);

        // A box that holds no date: named, and the query stays closed.
        WorkingQuery& employees = *demo.dm.EmployeeQuery;
        QStringList texts = filled(Page::Employees, QString());
        // Box 5 of the employees page is "HireStartDate >= ?". "someday" is no date, so open
        // throws before any reading starts.
        texts[5] = QStringLiteral("someday");
        QVERIFY_THROWS_EXCEPTION(ValueError, employees.open(texts));
        QVERIFY(!employees.isOpen());

        // Refused by the database: its words, and the query closed again.
        Sql::execDirect(demo.conn->database(), QStringLiteral("DROP TABLE dbo.TrainingCourseResource"));
        query.open(filled(Page::Courses, QString()));
        query.waitForReading();
        QCOMPARE(finished.size(), 2);
        QVERIFY(!finished.at(1).at(1).toString().isEmpty());
        QVERIFY(!query.isOpen());
    }

    // What is sent to PostgreSQL to read (a DISTINCT as a GROUP BY of every column) reads the
    // same rows in the same order as the page's statement; it is plain SQL, so it is tried on
    // every backend. Other backends get the statement as it stands.
    void theStatementAsReadFindsTheSameRows() {
        SKILLORY_REQUIRE_BACKEND();
        DemoModule demo;
        const QSqlDatabase db = demo.conn->database();
        // Returns the rows as sorted text, with NULL written as <null> so that it differs from an
        // empty string. It also fills keys with the key field in the order the query returned the
        // rows.
        const auto rowsOf = [&](const QString& text, const QString& keyField, QStringList& keys) {
            QSqlQuery query = Sql::prepare(db, text);
            Sql::exec(query);
            QStringList rows;
            keys.clear();
            while (query.next()) {
                QStringList values;
                for (int c = 0; c < query.record().count(); ++c)
                    values << (query.isNull(c) ? QStringLiteral("<null>") : query.value(c).toString());
                rows << values.join(QLatin1Char('|'));
                keys << query.value(query.record().indexOf(keyField)).toString();
            }
            rows.sort();
            return rows;
        };
        int grouped = 0;
        for (Page page : SearchStatements::pages()) {
            const auto& d = SearchStatements::definition(page);
            const BoundStatement statement = SearchStatements::build(page, filled(page, QString()));
            // SQLite gets the page's statement text unchanged.
            QCOMPARE(SearchStatements::forReading(page, statement, Backend::Sqlite).text, statement.text);
            const BoundStatement read = SearchStatements::forReading(page, statement, Backend::PostgreSql);
            // Pages whose PostgreSQL text is unchanged (requests and employees, which have no
            // DISTINCT) have nothing to compare and are skipped.
            if (read.text == statement.text)
                continue;
            ++grouped;
            QVERIFY2(read.text.contains(QStringLiteral("GROUP BY 1, 2")), qPrintable(read.text));
            QStringList keys;
            QStringList readKeys;
            const QStringList rows = rowsOf(statement.text, d.keyField, keys);
            // More than one row is needed so that comparing the key order says something.
            QVERIFY2(rows.size() > 1, qPrintable(d.queryName));
            // Same rows as sets, and on the next line the same key order.
            QCOMPARE(rowsOf(read.text, d.keyField, readKeys), rows);
            QCOMPARE(readKeys, keys); // ordered by the key
        }
        QCOMPARE(grouped, 3); // events, scores, courses
    }

    // Each result holds the fields of its page under their names, and each row leads back to
    // its record.
    void resultsCarryTheirFieldsAndLeadBack() {
        SKILLORY_REQUIRE_BACKEND();
        DemoModule demo;
        TTrainingDataModule& dm = demo.dm;
        const auto conn = demo.conn.get();
        for (Page page : SearchStatements::pages()) {
            const auto& d = SearchStatements::definition(page);
            QSqlQuery query =
                Sql::prepare(conn->database(), SearchStatements::build(page, filled(page, QString())).text);
            Sql::exec(query);
            QVERIFY2(query.next(), qPrintable(d.queryName));
            const QSqlRecord record = query.record();
            // The result has exactly as many columns as the page's field list, and each field is
            // found under its own name.
            QCOMPARE(record.count(), qsizetype(d.fields.size()));
            for (const auto& field : d.fields)
                QVERIFY2(record.indexOf(field.name) >= 0,
                         qPrintable(d.queryName + QLatin1Char('.') + field.name));
            const QVariant key = query.value(record.indexOf(d.keyField));
            // open returns true once the record is found. The record data set's current first
            // primary-key field then holds the search row's key.
            QVERIFY(SearchRecord::open(dm, page, key));
            DataSet* records = dm.dataSet(d.recordDataSet);
            QCOMPARE(records->value(records->table().primaryKey.first()).toString(), key.toString());
        }
    }

    // A pending change is stored before the record moves; a record deleted since the search
    // leaves the data set where it was.
    void openingARowFinishesThePendingEdit() {
        SKILLORY_REQUIRE_BACKEND();
        DemoModule demo;
        TTrainingDataModule& dm = demo.dm;
        const auto conn = demo.conn.get();
        DataSet& courses = *dm.CourseTable;
        // The first course's RefStandard is changed. The cursor then moves to the next course, and
        // both codes are kept for later.
        courses.first();
        const QString first = courses.text(QStringLiteral("CourseCode"));
        courses.setValue(QStringLiteral("RefStandard"), QStringLiteral("Typed before the search row"));
        courses.next();
        const QString second = courses.text(QStringLiteral("CourseCode"));
        QVERIFY(courses.locate(first));
        // A second pending change on the first course. SearchRecord::open must store it before
        // moving the cursor, as the database check below shows.
        courses.setValue(QStringLiteral("RefStandard"), QStringLiteral("Changed"));
        QVERIFY(SearchRecord::open(dm, Page::Courses, second));
        QCOMPARE(
            Sql::scalar(conn->database(),
                        QStringLiteral("SELECT RefStandard FROM dbo.TrainingCourse WHERE CourseCode = ?"),
                        {first})
                .toString(),
            QStringLiteral("Changed"));
        QCOMPARE(courses.text(QStringLiteral("CourseCode")), second);
        // open returns false for the key GONE, and the cursor stays on the second course rather
        // than moving.
        QVERIFY(!SearchRecord::open(dm, Page::Courses, QStringLiteral("GONE")));
        QCOMPARE(courses.text(QStringLiteral("CourseCode")), second);
    }

    // A search streams its rows from a connection of its own in another thread: all of them, in
    // the query's order. (Stopping and refusals: tst_querystreamer.)
    void searchesStreamTheirRows() {
        SKILLORY_REQUIRE_BACKEND();
        auto testDb = TestDatabase::withDemoData(QStringLiteral("stream"));
        auto conn = testDb->connect(QStringLiteral("check"));
        const Page page = Page::Scores;
        const BoundStatement statement = SearchStatements::build(page, filled(page, QString()));
        // The expected count comes from running the same statement directly, on a separate "check"
        // connection.
        int expected = 0;
        {
            QSqlQuery direct = Sql::prepare(conn->database(), statement.text);
            Sql::exec(direct);
            while (direct.next())
                ++expected;
        }
        // More than 20 rows with a batch size of 7 makes several batches certain, which the
        // batches > 1 check relies on.
        QVERIFY(expected > 20);

        QueryStreamer streamer(TrainingDatabase::factory(testDb->settingsPath()));
        ResultStore rows(SearchStatements::resultColumns(page));
        int batches = 0;
        bool complete = false;
        QString error;
        bool ended = false;
        connect(&streamer, &QueryStreamer::rowsArrived, this, [&](std::shared_ptr<ResultStore> batch) {
            ++batches;
            rows.append(std::move(*batch));
        });
        connect(&streamer, &QueryStreamer::finished, this, [&](bool done, const QString& why) {
            complete = done;
            error = why;
            ended = true;
        });
        streamer.start(statement, SearchStatements::resultColumns(page), 7);
        QVERIFY(QTest::qWaitFor([&] { return ended; }, 30000));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(complete);
        QCOMPARE(rows.rowCount(), expected);
        QVERIFY(batches > 1);
        const int eventNo = rows.columnIndex(QStringLiteral("EventNo"));
        for (int r = 1; r < rows.rowCount(); ++r) // the query's own order: event numbers descending
            QVERIFY(rows.text(r - 1, eventNo) >= rows.text(r, eventNo));
        // The scores result includes FullName, and its first row has one.
        QVERIFY(!rows.text(0, rows.columnIndex(QStringLiteral("FullName"))).isEmpty());
    }

    // Each backend is read through its own client library; every value must come out as QtSql
    // gives it, and bound dates must find the same rows.
    void nativeReadingGivesWhatQtSqlGives() {
        SKILLORY_REQUIRE_BACKEND();
        auto testDb = TestDatabase::withDemoData(QStringLiteral("native"));
        int filteredRows = 0;
        for (Page page : SearchStatements::pages()) {
            QStringList boxes = filled(page, QString());
            const auto& conditions = SearchStatements::definition(page).conditions;
            // Every lower date bound ("AtLeast") is set to 2021-06-15, giving a second, filtered
            // statement that binds dates.
            for (size_t i = 0; i < conditions.size(); ++i)
                if (conditions[i].date && conditions[i].comparison == SearchStatements::Comparison::AtLeast)
                    boxes[qsizetype(i)] = QStringLiteral("2021-06-15");
            // Each page is streamed twice by each reader: unfiltered, then with the date boxes.
            for (const QStringList& texts : {filled(page, QString()), boxes}) {
                const BoundStatement statement = SearchStatements::build(page, texts);
                QString nativeError, qtError;
                const ResultStore native =
                    streamed(testDb->settingsPath(), page, statement, true, &nativeError);
                const ResultStore qt = streamed(testDb->settingsPath(), page, statement, false, &qtError);
                QVERIFY2(nativeError.isEmpty() && qtError.isEmpty(), qPrintable(nativeError + qtError));
                QCOMPARE(native.rowCount(), qt.rowCount());
                // A filtered run may find no rows, so only unfiltered runs must return some. A
                // page without a lower date bound, such as courses, has boxes equal to the blank
                // list and is checked like the unfiltered run.
                if (texts == boxes && texts != filled(page, QString()))
                    filteredRows += native.rowCount();
                else
                    QVERIFY(native.rowCount() > 0);
                // Rows equal in the order's columns may come in any order: compared as sets.
                QCOMPARE(rowTexts(native), rowTexts(qt));
            }
        }
    }

    // On the data: every page runs on the backend, and an upper date bound is midnight at the
    // start of its day, so a request stamped later that day falls outside.
    void statementsRunOnTheData() {
        SKILLORY_REQUIRE_BACKEND();
        auto testDb = TestDatabase::withDemoData(QStringLiteral("search"));
        auto conn = testDb->connect(QStringLiteral("search"));
        const QSqlDatabase db = conn->database();
        // Each page's unfiltered statement must return at least one row from the demo data. The
        // name of any page that fails is printed.
        for (Page page : {Page::Requests, Page::Events, Page::Scores, Page::Courses, Page::Employees}) {
            const BoundStatement s = SearchStatements::build(page, filled(page, QString()));
            QSqlQuery query = Sql::prepare(db, s.text);
            Sql::exec(query);
            QVERIFY2(query.next(), qPrintable(SearchStatements::definition(page).queryName));
        }
        const QDate day(2026, 3, 4);
        // A request for employee O'Brien is stamped 10:15 on 2026-03-04. The apostrophe is doubled
        // only inside this SQL literal.
        Sql::run(db,
                 QStringLiteral("INSERT INTO dbo.TrainingRequest (RequestID, EmployeeNo, RequestDate) "
                                "VALUES (987654, 'O''Brien', ?)"),
                 {QDateTime(day, QTime(10, 15))});
        // Returns the number of requests found for O'Brien. Box 6 is "RequestDate >= ?" and box 7
        // is "RequestDate <= ?", and every bound value is added in order.
        const auto found = [&](const QString& from, const QString& to) {
            QStringList boxes = filled(Page::Requests, QString());
            boxes[0] = QStringLiteral("O'Brien");
            boxes[6] = from;
            boxes[7] = to;
            const BoundStatement s = SearchStatements::build(Page::Requests, boxes);
            QSqlQuery query = Sql::prepare(db, s.text);
            for (const QVariant& v : s.values)
                query.addBindValue(v);
            Sql::exec(query);
            int rows = 0;
            while (query.next())
                ++rows;
            return rows;
        };
        QCOMPARE(found(QString(), QString()), 1);
        QCOMPARE(found(QStringLiteral("2026-03-04"), QString()), 1);
        // Worked example: "to 2026-03-04" binds 2026-03-04 00:00. The request at 10:15 that day is
        // later than that bound, so it is not found. "to 2026-03-05" binds midnight of the next
        // day and finds it. "from 2026-03-05" starts after the request and finds nothing.
        QCOMPARE(found(QString(), QStringLiteral("2026-03-04")), 0);
        QCOMPARE(found(QString(), QStringLiteral("2026-03-05")), 1);
        QCOMPARE(found(QStringLiteral("2026-03-05"), QString()), 0);
    }
};

// Runs the tests with a core application and no GUI. Its event loop delivers the signals the tests
// wait for.
QTEST_GUILESS_MAIN(TestSearchStatements)
#include "tst_searchstatements.moc"
