// Importing rows into the employee table through its data set: every insert rule and the user's
// right apply, the first failing row stops the import naming row, field and reason, and the rows
// before it stay.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/TTrainingDataModule.h"
#include "engine/DataSet.h"
#include "engine/Sql.h"
#include "exchange/DelimitedTextReader.h"
#include "exchange/ImportRun.h"
#include "i18n/BuiltInMessages.h"

#include <QtTest>

namespace {

// Field name, the title used in messages (the failure test looks for "Hire Start" and "Employee
// No"), and a flag that is true only for EmployeeNo.
const std::vector<ImportField> employeeFields{
    {QStringLiteral("EmployeeNo"), QStringLiteral("Employee No"), true},
    {QStringLiteral("FullName"), QStringLiteral("Full Name"), false},
    {QStringLiteral("HireStartDate"), QStringLiteral("Hire Start"), false},
    {QStringLiteral("City"), QStringLiteral("City"), false}};

// Columns: number, name, hire date; the city is a fixed value.
std::vector<FieldSource> employeeSources() {
    // The list is positional: entry i feeds employeeFields[i]. Column entries take cell i of the
    // source row. The Fixed entry has no column (-1) and puts its text into every row.
    return {{FieldSource::Kind::Column, 0, {}},
            {FieldSource::Kind::Column, 1, {}},
            {FieldSource::Kind::Column, 2, {}},
            {FieldSource::Kind::Fixed, -1, QStringLiteral("Springfield")}};
}

// The number is the row number reported in outcomes and messages, given by the caller, so it need
// not match the row's place in the list.
ImportRun::SourceRow row(int number, const char* no, const char* name, const char* hired) {
    return {number, {QString::fromUtf8(no), QString::fromUtf8(name), QString::fromUtf8(hired)}};
}

} // namespace

class TestImportRun : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;
    MsgLangRes messages = BuiltInMessages::mainWindow();
    ScriptedPrompt prompt;

    QSqlDatabase db() const { return conn->database(); }
    // Counting rows in the database itself shows what the import really stored. init leaves one
    // row (E-OLD), so the count starts at 1.
    int employees() { return Sql::scalar(db(), QStringLiteral("SELECT count(*) FROM dbo.Employee")).toInt(); }
    // The level is the user's right on the table. The tests use "Insert/Delete", which may add
    // rows, and "Read only", which is refused.
    std::unique_ptr<TTrainingDataModule> module(const QString& level) {
        return std::make_unique<TTrainingDataModule>(
            db(), conn->dialect(), userWith(QStringLiteral("Admin"), level), messages, prompt);
    }

private slots:
    // Runs before each test: a fresh database with the schema and one employee, E-OLD, whose
    // number an imported row can collide with.
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("import"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        Sql::run(db(), QStringLiteral(
                           "INSERT INTO dbo.Employee (EmployeeNo, FullName) VALUES ('E-OLD', 'Old Hand')"));
    }
    // The prompt is reset so messages shown in one test do not count in the next. The connection
    // is dropped before the database it points into.
    void cleanup() {
        prompt = ScriptedPrompt();
        conn.reset();
        testDb.reset();
    }

    // Non-Latin names check that text is stored as Unicode. "3/7/2024" must come back as 7 March,
    // so a slashed date is read month first. An ISO date is accepted as well. The count of 3 is
    // E-OLD plus the two rows imported.
    void everyRowIsStoredWithItsTypedValues() {
        auto dm = module(QStringLiteral("Insert/Delete"));
        ImportRun import(*dm->EmployeeTable, employeeFields, employeeSources());
        const ImportRun::Outcome outcome = import.run(
            {row(1, "E-1", "Ünal Çelik", "3/7/2024"), row(2, "E-2", "Жанна Петрова", "2024-11-27")});
        QVERIFY2(outcome.complete, qPrintable(outcome.message));
        QCOMPARE(outcome.stored, 2);
        QCOMPARE(employees(), 3);
        QCOMPARE(
            Sql::scalar(db(), QStringLiteral("SELECT FullName FROM dbo.Employee WHERE EmployeeNo = 'E-2'"))
                .toString(),
            QStringLiteral("Жанна Петрова"));
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT City FROM dbo.Employee WHERE EmployeeNo = 'E-1'"))
                     .toString(),
                 QStringLiteral("Springfield"));
        QCOMPARE(Sql::scalar(
                     db(), QStringLiteral("SELECT HireStartDate FROM dbo.Employee WHERE EmployeeNo = 'E-1'"))
                     .toDateTime()
                     .date(),
                 QDate(2024, 3, 7));
    }

    // Row 3 fails: rows 1 and 2 stay, row 4 is never tried, and the message names row and reason.
    void theFirstFailingRowStopsTheImport_data() {
        // Each case makes row 3 fail in a different way, and "said" is a part its message must
        // contain.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("hired");
        QTest::addColumn<QString>("said"); // in the message
        // E-OLD already exists from init, so inserting it again fails.
        QTest::newRow("number taken") << "E-OLD"
                                      << "3/7/2024"
                                      << "row 3";
        // A dotted day-first date is not among the forms the import reads.
        QTest::newRow("date that does not parse") << "E-3"
                                                  << "31.12.2024"
                                                  << "Hire Start: \"31.12.2024\" is not a date";
        // Forty characters are more than the EmployeeNo column holds, so the message names that
        // field.
        QTest::newRow("text longer than its column") << QString(40, QLatin1Char('N')) << "3/7/2024"
                                                     << "Employee No";
    }
    void theFirstFailingRowStopsTheImport() {
        QFETCH(QString, number);
        QFETCH(QString, hired);
        QFETCH(QString, said);
        auto dm = module(QStringLiteral("Insert/Delete"));
        ImportRun import(*dm->EmployeeTable, employeeFields, employeeSources());
        // The UTF-8 arrays are kept in locals so the pointers passed to row() stay valid until
        // row() has copied them into QStrings.
        const QByteArray numberBytes = number.toUtf8();
        const QByteArray hiredBytes = hired.toUtf8();
        const ImportRun::Outcome outcome = import.run(
            {row(1, "E-1", "One", "1/1/2020"), row(2, "E-2", "Two", ""),
             row(3, numberBytes.constData(), "Three", hiredBytes.constData()), row(4, "E-4", "Four", "")});
        // The count of 3 below also shows that row 4 (E-4) was never inserted.
        QVERIFY(!outcome.complete);
        QCOMPARE(outcome.failedRow, 3);
        QCOMPARE(outcome.stored, 2);
        QVERIFY2(outcome.message.contains(QStringLiteral("row 3")), qPrintable(outcome.message));
        QVERIFY2(outcome.message.contains(said), qPrintable(outcome.message));
        QCOMPARE(employees(), 3); // E-OLD, E-1, E-2
        // The insert of the failing row must be cancelled, not left open on the data set.
        QVERIFY(!dm->EmployeeTable->isEditing());
    }

    // In AllOrNothing mode, rows 1 and 2 are rolled back when row 3 collides with E-OLD, so only
    // E-OLD remains.
    void allOrNothingStoresNothingWhenARowFails() {
        auto dm = module(QStringLiteral("Insert/Delete"));
        ImportRun import(*dm->EmployeeTable, employeeFields, employeeSources());
        const ImportRun::Outcome outcome =
            import.run({row(1, "E-1", "One", ""), row(2, "E-2", "Two", ""), row(3, "E-OLD", "Taken", "")}, {},
                       ImportRun::Mode::AllOrNothing);
        QCOMPARE(outcome.failedRow, 3);
        QVERIFY2(outcome.message.contains(QStringLiteral("Nothing was stored")), qPrintable(outcome.message));
        QCOMPARE(employees(), 1);
        // After the rollback the data set was read again, so it cannot find E-1 even though E-1
        // had been inserted during the run.
        QVERIFY(!dm->EmployeeTable->locate(QStringLiteral("E-1"))); // what the page shows was read again

        // The same rows without the failing one are stored, all of them.
        const ImportRun::Outcome good = import.run({row(1, "E-1", "One", ""), row(2, "E-2", "Two", "")}, {},
                                                   ImportRun::Mode::AllOrNothing);
        QVERIFY2(good.complete, qPrintable(good.message));
        QCOMPARE(employees(), 3);
    }

    // Every failing row is listed, a number the file repeats included, and nothing is stored.
    void checkOnlyListsEveryFailingRow() {
        auto dm = module(QStringLiteral("Insert/Delete"));
        ImportRun import(*dm->EmployeeTable, employeeFields, employeeSources());
        const ImportRun::Outcome outcome = import.run(
            {row(1, "E-1", "One", ""), row(2, "E-2", "Two", "not a date"), row(3, "E-3", "Three", ""),
             row(4, "E-1", "One again", ""), row(5, "E-OLD", "Taken", "")},
            {}, ImportRun::Mode::CheckOnly);
        QVERIFY(!outcome.complete);
        QCOMPARE(outcome.stored, 2);
        std::vector<int> failing;
        for (const ImportRun::Problem& problem : outcome.problems)
            failing.push_back(problem.row);
        QCOMPARE(failing, (std::vector<int>{2, 4, 5}));
        QVERIFY(outcome.problems.front().reason.contains(QStringLiteral("Hire Start")));
        QCOMPARE(employees(), 1);
        // The connection is usable afterwards: an ordinary import goes through.
        QVERIFY(import.run({row(1, "E-9", "Nine", "")}).complete);
        QCOMPARE(employees(), 2);
    }

    // The refusal reaches the user through the prompt, not only through the outcome. No row is
    // stored and the count stays at E-OLD's 1.
    void aReadOnlyUserIsRefusedAtTheFirstRow() {
        auto dm = module(QStringLiteral("Read only"));
        ImportRun import(*dm->EmployeeTable, employeeFields, employeeSources());
        const ImportRun::Outcome outcome = import.run({row(1, "E-1", "One", ""), row(2, "E-2", "Two", "")});
        QCOMPARE(outcome.failedRow, 1);
        QCOMPARE(outcome.stored, 0);
        QVERIFY2(prompt.shown.join('|').contains(QStringLiteral("Access denied!")),
                 qPrintable(prompt.shown.join('|')));
        QCOMPARE(employees(), 1);
    }

    // The callback receives the number of rows tried so far and returns whether to go on. It
    // returns false once 2 rows have been tried, so row 3 is never read. The outcome is marked
    // stopped, not failed, and reports 2 rows.
    void progressMayStopBetweenRows() {
        auto dm = module(QStringLiteral("Insert/Delete"));
        ImportRun import(*dm->EmployeeTable, employeeFields, employeeSources());
        const ImportRun::Outcome outcome =
            import.run({row(1, "E-1", "One", ""), row(2, "E-2", "Two", ""), row(3, "E-3", "Three", "")},
                       [](int tried) { return tried < 2; });
        QVERIFY(outcome.stopped);
        QCOMPARE(outcome.stored, 2);
        QCOMPARE(employees(), 3);
        QVERIFY(outcome.message.contains(QStringLiteral("2 row")));
    }

    // The rows are stored without reading each back; once the import ends the table shows the
    // last row stored, and those who follow the table hear of the writing once.
    void theTableShowsTheLastRowStoredAfterwards() {
        auto dm = module(QStringLiteral("Insert/Delete"));
        DataSet& table = *dm->EmployeeTable;
        // dataWritten must fire once for the whole import, not once per row; the spy checks this.
        QSignalSpy written(&table, &DataSet::dataWritten);
        ImportRun import(table, employeeFields, employeeSources());
        const ImportRun::Outcome outcome = import.run(
            {row(1, "E-1", "One", ""), row(2, "E-2", "Two", ""), row(3, "E-3", "Three", "3/4/2024")});
        QVERIFY2(outcome.complete, qPrintable(outcome.message));
        QCOMPARE(written.count(), 1);
        QCOMPARE(table.text(QStringLiteral("EmployeeNo")), QStringLiteral("E-3"));
        // "3/4/2024" is read month first: 4 March at midnight.
        QCOMPARE(table.value(QStringLiteral("HireStartDate")).toDateTime(),
                 QDateTime(QDate(2024, 3, 4), QTime(0, 0)));
        QCOMPARE(table.text(QStringLiteral("City")), QStringLiteral("Springfield"));
        // Moving on reads as always.
        QVERIFY(table.locate(QStringLiteral("E-OLD")));
        QCOMPARE(table.text(QStringLiteral("FullName")), QStringLiteral("Old Hand"));
    }

    // A file that turns out bad half way stops the import like a failing row: the rows read
    // before it stay, unless the import is all or nothing.
    void aSourceThatFailsHalfWayStopsTheImport_data() {
        // The mode is kept as an int so that QTest can hold it in a column; it is cast back to
        // ImportRun::Mode in the test.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kept");
        QTest::newRow("stop at first failure") << int(ImportRun::Mode::StopAtFirstFailure) << 2;
        QTest::newRow("all or nothing") << int(ImportRun::Mode::AllOrNothing) << 0;
    }
    void aSourceThatFailsHalfWayStopsTheImport() {
        QFETCH(int, mode);
        QFETCH(int, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("staff.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Row 2 checks quoting: a comma inside quotes and doubled quotes come back as "Two, "the
        // second"". Row 3 opens a quote that never closes before the end of the file, so the
        // reader fails at row 3 after rows 1 and 2 were handed over.
        file.write(
            "No,Name,Hired\r\nE-1,One,\r\nE-2,\"Two, \"\"the second\"\"\",\r\nE-3,\"Three,\r\nE-4,Four,\r\n");
        file.close();
        auto dm = module(QStringLiteral("Insert/Delete"));
        ImportRun import(*dm->EmployeeTable, employeeFields, employeeSources());
        DelimitedTextSource source(path, DelimitedTextOptions{});
        const ImportRun::Outcome outcome = import.run(source, {}, ImportRun::Mode(mode));
        QVERIFY(!outcome.complete);
        QVERIFY2(outcome.message.contains(QStringLiteral("Row 3")), qPrintable(outcome.message));
        QCOMPARE(outcome.stored, kept);
        // The count is E-OLD plus whatever the mode kept: 2 when stopping at the first failure, 0
        // for all or nothing.
        QCOMPARE(employees(), 1 + kept);
        if (kept)
            QCOMPARE(Sql::scalar(db(),
                                 QStringLiteral("SELECT FullName FROM dbo.Employee WHERE EmployeeNo = 'E-2'"))
                         .toString(),
                     QStringLiteral("Two, \"the second\""));
    }
};

QTEST_MAIN(TestImportRun)
#include "tst_importrun.moc"
