// Connections to the data source and the repair that runs when the first one fails.
#include "TestDatabase.h"
#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"
#include "settings/ConnectionRepair.h"

#include "i18n/IniFile.h"
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so comparing against the expected content
// fails instead of throwing.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, so a test can place a file where the embedded database will be
// looked for before any connection code runs.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before every test slot, so the backend requirement applies to each test in
    // this class.
    void init() { SKILLORY_REQUIRE_BACKEND(); }

    // Two connections share one settings file. login opens before the file is rewritten and
    // dataLayer opens after, so login still shows "English" while dataLayer shows "German".
    // Opening login again picks up "German", so each open reads the settings from the file rather
    // than keeping the copy from construction.
    void eachOpenReadsTheSettingsAnew() {
        TestDatabase testDb(QStringLiteral("conn"));
        testDb.installSchema();
        TrainingDatabase login(QStringLiteral("Training"), testDb.settingsPath());
        login.open();
        // Only a language line is written here. The record that login read at its earlier open
        // must not change until login is opened again.
        testDb.writeSettings(QStringLiteral("[ProgramSettings]\nLanguage=German\n"));
        TrainingDatabase dataLayer(QStringLiteral("TrainingDM"), testDb.settingsPath());
        dataLayer.open();
        QCOMPARE(login.settingsTable().current().Language, QStringLiteral("English"));
        QCOMPARE(dataLayer.settingsTable().current().Language, QStringLiteral("German"));
        login.open();
        QCOMPARE(login.settingsTable().current().Language, QStringLiteral("German"));
        // Both see the same tables through "dbo.".
        Sql::execDirect(login.database(),
                        QStringLiteral("INSERT INTO dbo.Department (DepartmentNo) VALUES ('D1')"));
        // A row inserted through one connection is counted through the other, so both resolve the
        // "dbo." prefix to the same table.
        QCOMPARE(
            Sql::scalar(dataLayer.database(), QStringLiteral("SELECT count(*) FROM dbo.Department")).toInt(),
            1);
    }

    // On the embedded backend, opening with no database file must throw ConnectionError of kind
    // DatabaseMissing. The file check after the catch proves that the failed open left no empty
    // file behind.
    void missingEmbeddedFileIsReportedAndNotCreated() {
        if (TestDatabase::backend() != Backend::Sqlite)
            QSKIP("embedded database only");
        TestDatabase testDb;
        TrainingDatabase db(QStringLiteral("Training"), testDb.settingsPath());
        try {
            db.open();
            QFAIL("connected to a missing file");
        } catch (const ConnectionError& e) {
            QCOMPARE(e.kind(), ConnectionError::Kind::DatabaseMissing);
        }
        QVERIFY(!QFileInfo::exists(testDb.sqliteFile()));
    }

    // Repair with empty options creates the missing file and installs the schema: the number of
    // existing tables must equal the catalogue's table count. A second object on the same settings
    // then gets Connected rather than CreatedNewDatabase, so repair leaves an existing database as
    // it is.
    void repairCreatesAMissingEmbeddedDatabase() {
        if (TestDatabase::backend() != Backend::Sqlite)
            QSKIP("embedded database only");
        TestDatabase testDb;
        TrainingDatabase connectionDB(QStringLiteral("ConnectionDB"), testDb.settingsPath());
        ConnectionRepair repair(connectionDB);
        QCOMPARE(repair.run({}), ConnectionRepair::Outcome::CreatedNewDatabase);
        QCOMPARE(SchemaInstaller::existingTables(connectionDB.database(), connectionDB.dialect()).size(),
                 qsizetype(TableCatalogue::tables().size()));
        // The next start finds it and connects plainly.
        TrainingDatabase again(QStringLiteral("ConnectionDB2"), testDb.settingsPath());
        ConnectionRepair secondStart(again);
        QCOMPARE(secondStart.run({}), ConnectionRepair::Outcome::Connected);
    }

    // Two files that exist but cannot be used: plain text repeated 200 times, and 24 bytes that
    // start with the SQLite header text and continue with garbage, repeated 100 times. The
    // explicit length keeps the embedded null byte and the bytes after it, which a C-string
    // constructor would cut off.
    void unusableEmbeddedFileIsNeverOverwritten_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a database") << QByteArray("These are my notes, not a database.\n").repeated(200);
        QTest::newRow("damaged header") << QByteArray("SQLite format 3\0garbage", 24).repeated(100);
    }
    // Repair must report Failed, put the file's path in the failure text, and leave the file's
    // bytes exactly as written, so a file it cannot open is never replaced.
    void unusableEmbeddedFileIsNeverOverwritten() {
        if (TestDatabase::backend() != Backend::Sqlite)
            QSKIP("embedded database only");
        QFETCH(QByteArray, content);
        TestDatabase testDb;
        writeFile(testDb.sqliteFile(), content);
        TrainingDatabase connectionDB(QStringLiteral("ConnectionDB"), testDb.settingsPath());
        ConnectionRepair repair(connectionDB);
        QCOMPARE(repair.run({}), ConnectionRepair::Outcome::Failed);
        QVERIFY(repair.failure().contains(testDb.sqliteFile()));
        QCOMPARE(readAll(testDb.sqliteFile()), content);
    }

    // An unknown driver name makes repair fail, and the failure text names the rejected driver so
    // the user can see the cause.
    void badSettingsFailWithTheirReason() {
        TestDatabase testDb;
        // Truncate drops whatever settings TestDatabase wrote, leaving only the bad driver line.
        QFile file(testDb.settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[DocumentSQL]\nDriver=mysql\n");
        file.close();
        TrainingDatabase connectionDB(QStringLiteral("ConnectionDB"), testDb.settingsPath());
        ConnectionRepair repair(connectionDB);
        QCOMPARE(repair.run({}), ConnectionRepair::Outcome::Failed);
        QVERIFY(repair.failure().contains(QStringLiteral("mysql")));
    }

    // A postgresql source on a closed loopback port must throw OpenFailed. The error text must be
    // non-empty and must not contain the configured password.
    void unreachableServerFailsQuicklyWithoutThePassword() {
        const int port = 1; // nothing listens on port 1 of loopback: refused at once
        TestDatabase testDb;
        QFile file(testDb.settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[SQLServer]\nloginName=trainer\nPassword=Pw'Secret9\n[DocumentSQL]\n"
                                  "Driver=postgresql\nServer=127.0.0.1\nPort=%1\n")
                       .arg(port)
                       .toUtf8());
        file.close();
        TrainingDatabase db(QStringLiteral("Training"), testDb.settingsPath());
        try {
            db.open();
            QFAIL("connected to a closed port");
        } catch (const ConnectionError& e) {
            QCOMPARE(e.kind(), ConnectionError::Kind::OpenFailed);
            QVERIFY(!e.text().isEmpty());
            QVERIFY(!e.text().contains(QStringLiteral("Pw'Secret9")));
        }
        // The password was loaded into the settings record even though the open failed. So its
        // absence from the error text does not come from it never being read.
        QCOMPARE(db.settingsTable().current().SQLPassword, QStringLiteral("Pw'Secret9"));
    }

    // On a server backend, repair does not create a database that is missing. A name unknown to
    // the server ends in Failed, and the failure text names that database.
    void serverDatabaseIsNotRepaired() {
        if (TestDatabase::backend() != Backend::PostgreSql)
            QSKIP("server database only");
        TestDatabase testDb;
        // Only the Database key of the DocumentSQL section is changed; the server settings
        // TestDatabase wrote stay in the file.
        IniFile ini(testDb.settingsPath());
        ini.setValue(QStringLiteral("DocumentSQL"), QStringLiteral("Database"),
                     QStringLiteral("no_such_database"));
        QVERIFY(ini.save(testDb.settingsPath()));
        TrainingDatabase connectionDB(QStringLiteral("ConnectionDB"), testDb.settingsPath());
        ConnectionRepair repair(connectionDB);
        QCOMPARE(repair.run({QStringLiteral("postgres"), {}, QStringLiteral("English")}),
                 ConnectionRepair::Outcome::Failed);
        QVERIFY(repair.failure().contains(QStringLiteral("no_such_database")));
    }
};

// QTEST_GUILESS_MAIN builds main around a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
