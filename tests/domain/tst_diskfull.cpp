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

private slots:
    void init() {
        if (TestDatabase::backend() != Backend::Sqlite)
            QSKIP("A full disk is tried on the embedded database.");
        testDb = std::make_unique<TestDatabase>(QStringLiteral("full"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        dm = std::make_unique<TTrainingDataModule>(
            db(), conn->dialect(), userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")),
            BuiltInMessages::mainWindow(), prompt);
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

    // The rows kept are the ones the message counts: those before the row that did not fit, or
    // none when all or nothing was asked for.
    void anImportOntoAFullDiskStopsAndSaysWhy_data() {
        QTest::addColumn<ImportRun::Mode>("mode");
        QTest::newRow("stop at the first failure") << ImportRun::Mode::StopAtFirstFailure;
        QTest::newRow("all or nothing") << ImportRun::Mode::AllOrNothing;
    }
    void anImportOntoAFullDiskStopsAndSaysWhy() {
        QFETCH(ImportRun::Mode, mode);
        std::vector<ImportRun::SourceRow> rows;
        for (int n = 1; n <= 400; ++n)
            rows.push_back({n, {QStringLiteral("E%1").arg(n), notes(n)}});
        const std::vector<ImportField> fields = employeeImportFields();
        std::vector<FieldSource> sources(fields.size());
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (fields[f].field == QLatin1String("EmployeeNo"))
                sources[f] = {FieldSource::Kind::Column, 0, {}};
            else if (fields[f].field == QLatin1String("Notes"))
                sources[f] = {FieldSource::Kind::Column, 1, {}};
        roomFor(40); // some of the rows fit, not all
        ImportRun import(*dm->EmployeeTable, fields, sources);
        const ImportRun::Outcome outcome = import.run(rows, {}, mode);
        QVERIFY(!outcome.complete);
        QVERIFY2(outcome.failedRow > 1 && outcome.failedRow <= 400, qPrintable(outcome.message));
        QVERIFY2(outcome.message.contains(diskFull), qPrintable(outcome.message));
        QCOMPARE(sqlite3(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        if (mode == ImportRun::Mode::AllOrNothing) {
            QVERIFY2(outcome.message.contains(QStringLiteral("Nothing was stored")),
                     qPrintable(outcome.message));
            QCOMPARE(employeesInTheFile(), 0);
            return;
        }
        QCOMPARE(outcome.stored, outcome.failedRow - 1);
        QVERIFY2(
            outcome.message.contains(QStringLiteral("%1 row(s) before it were stored").arg(outcome.stored)),
            qPrintable(outcome.message));
        QCOMPARE(employeesInTheFile(), outcome.stored);
        QCOMPARE(sqlite3(QStringLiteral("SELECT max(CAST(substr(EmployeeNo, 2) AS INTEGER)) FROM Employee")),
                 QString::number(outcome.stored));
    }
};

QTEST_GUILESS_MAIN(TestDiskFull)
#include "tst_diskfull.moc"
