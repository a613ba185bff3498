// The SQLite database's disk fills up. PRAGMA max_page_count on the attached file gives SQLite's
// own SQLITE_FULL, "database or disk is full", exactly as a full disk does. A post is refused
// with that text and the typed record stays to be stored once there is room; an import stops at
// the row that did not fit and says how many rows before it were kept, and those are the rows
// the database holds. sqlite3 finds the file whole each time.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/TTrainingDataModule.h"
#include "engine/DataSet.h"
#include "engine/DatabaseError.h"
#include "engine/Sql.h"
#include "exchange/EmployeeImport.h"
#include "exchange/ImportRun.h"
#include "i18n/BuiltInMessages.h"

#include <QProcess>
#include <QtTest>

namespace {

const QString diskFull = QStringLiteral("database or disk is full");

} // namespace

Q_DECLARE_METATYPE(ImportRun::Mode)

class TestDiskFull : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;
    std::unique_ptr<TTrainingDataModule> dm;
    MsgLangRes messages = BuiltInMessages::mainWindow();
    ScriptedPrompt prompt;

    QSqlDatabase db() const { return conn->database(); }

    // The file may grow by `pages` pages more, on this connection (the file is schema dbo).
    void roomFor(int pages) {
        const int now = Sql::scalar(db(), QStringLiteral("PRAGMA dbo.page_count")).toInt();
        Sql::execDirect(db(), QStringLiteral("PRAGMA dbo.max_page_count = %1").arg(now + pages));
    }
    void plentyOfRoom() { Sql::execDirect(db(), QStringLiteral("PRAGMA dbo.max_page_count = 1073741823")); }

    // sqlite3 on the file itself.
    QString sqlite3(const QString& statement) const {
        QProcess process;
        process.start(QStringLiteral("sqlite3"), {testDb->sqliteFile(), statement});
        if (!process.waitForFinished(20000) || process.exitCode() != 0)
            return QStringLiteral("(sqlite3 failed: %1)")
                .arg(QString::fromUtf8(process.readAllStandardError()));
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    int employeesInTheFile() const {
        return sqlite3(QStringLiteral("SELECT count(*) FROM Employee")).toInt();
    }

    static QString notes(int n) { return QStringLiteral("Notes of %1 ").arg(n).repeated(100); }

    // About the pages `count` imported rows take, their change history with them.
    static int pagesFor(int count) { return count * 3 / 4; }

    // Employees E<first>... with long notes, imported through the data layer.
    ImportRun::Outcome import(int first, int count, ImportRun::Mode mode) {
        std::vector<ImportRun::SourceRow> rows;
        for (int n = first; n < first + count; ++n)
            rows.push_back({n - first + 1, {QStringLiteral("E%1").arg(n), notes(n)}});
        const std::vector<ImportField> fields = employeeImportFields();
        std::vector<FieldSource> sources(fields.size());
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (fields[f].field == QLatin1String("EmployeeNo"))
                sources[f] = {FieldSource::Kind::Column, 0, {}};
            else if (fields[f].field == QLatin1String("Notes"))
                sources[f] = {FieldSource::Kind::Column, 1, {}};
        ImportRun run(*dm->EmployeeTable, fields, sources);
        return run.run(rows, {}, mode);
    }

private slots:
    void init() {
        if (TestDatabase::backend() != Backend::Sqlite)
            QSKIP("A full disk is tried on the embedded database.");
        testDb = std::make_unique<TestDatabase>(QStringLiteral("full"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        dm = std::make_unique<TTrainingDataModule>(
            db(), conn->dialect(), userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")),
            messages, prompt);
    }
    void cleanup() {
        dm.reset();
        conn.reset();
        testDb.reset();
    }

    void aPostOntoAFullDiskKeepsTheTypedRecord() {
        DataSet& employees = *dm->EmployeeTable;
        employees.insert();
        employees.setValue(QStringLiteral("EmployeeNo"), QStringLiteral("E1"));
        employees.setValue(QStringLiteral("Notes"), notes(1).repeated(10)); // pages of its own
        roomFor(0);
        try {
            employees.post();
            QFAIL("a post onto a full disk was reported as stored");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.text().contains(diskFull), qPrintable(e.text()));
        }
        QCOMPARE(employees.state(), DataSet::State::Insert);
        QCOMPARE(employees.text(QStringLiteral("EmployeeNo")), QStringLiteral("E1"));
        QCOMPARE(employees.text(QStringLiteral("Notes")), notes(1).repeated(10));
        QCOMPARE(sqlite3(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        QCOMPARE(employeesInTheFile(), 0);

        plentyOfRoom(); // room made: the same record is stored as typed
        employees.post();
        QCOMPARE(employees.state(), DataSet::State::Browse);
        QCOMPARE(sqlite3(QStringLiteral("SELECT EmployeeNo, length(Notes) FROM Employee")),
                 QStringLiteral("E1|%1").arg(notes(1).size() * 10));
        QCOMPARE(sqlite3(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }

    // The rows kept are the ones the message counts. SQLite undoes the whole transaction when
    // the disk is full, so of the rows before the one that did not fit only those of earlier
    // commits are kept (every ImportRun::rowsPerCommit rows), or none when all or nothing was
    // asked for.
    void anImportOntoAFullDiskStopsAndSaysWhy_data() {
        QTest::addColumn<ImportRun::Mode>("mode");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages"); // the room left
        QTest::addColumn<int>("kept");
        const int perCommit = ImportRun::rowsPerCommit;
        QTest::newRow("stop at the first failure") << ImportRun::Mode::StopAtFirstFailure << 400 << 40 << 0;
        QTest::newRow("full after a commit") << ImportRun::Mode::StopAtFirstFailure << perCommit * 2
                                             << pagesFor(perCommit * 3 / 2) << perCommit;
        QTest::newRow("all or nothing") << ImportRun::Mode::AllOrNothing << 400 << 40 << 0;
        QTest::newRow("all or nothing, full after many rows")
            << ImportRun::Mode::AllOrNothing << perCommit * 2 << pagesFor(perCommit * 3 / 2) << 0;
        QTest::newRow("check only") << ImportRun::Mode::CheckOnly << 400 << 40 << 0;
    }
    void anImportOntoAFullDiskStopsAndSaysWhy() {
        QFETCH(ImportRun::Mode, mode);
        QFETCH(int, rows);
        QFETCH(int, pages);
        QFETCH(int, kept);
        roomFor(pages);
        const ImportRun::Outcome outcome = import(1, rows, mode);
        QVERIFY(!outcome.complete);
        QVERIFY2(outcome.failedRow > 1 && outcome.failedRow < rows, qPrintable(outcome.message));
        QVERIFY2(outcome.message.contains(diskFull), qPrintable(outcome.message));
        QCOMPARE(sqlite3(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        QCOMPARE(employeesInTheFile(), kept);
        if (mode == ImportRun::Mode::StopAtFirstFailure) {
            QCOMPARE(outcome.stored, kept);
            QVERIFY2(outcome.message.contains(QStringLiteral("%1 row(s) before it were stored").arg(kept)),
                     qPrintable(outcome.message));
            if (kept > 0)
                QCOMPARE(sqlite3(QStringLiteral(
                             "SELECT max(CAST(substr(EmployeeNo, 2) AS INTEGER)) FROM Employee")),
                         QString::number(kept));
        } else {
            QVERIFY2(outcome.message.contains(QStringLiteral("Nothing was stored")),
                     qPrintable(outcome.message));
        }
        // Room made, the same connection imports again as if nothing had happened.
        plentyOfRoom();
        const ImportRun::Outcome again = import(rows + 1, 10, ImportRun::Mode::StopAtFirstFailure);
        QVERIFY2(again.complete, qPrintable(again.message));
        QCOMPARE(employeesInTheFile(), kept + 10);
    }
};

QTEST_GUILESS_MAIN(TestDiskFull)
#include "tst_diskfull.moc"
