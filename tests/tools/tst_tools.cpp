// The command-line tools an administrator uses to set up a database.
#include "OlderSchema.h"
#include "TestDatabase.h"
#include "domain/KeptQualifications.h"
#include "domain/LoginService.h"
#include "domain/PasswordHasher.h"
#include "engine/SchemaInstaller.h"
#include "engine/SchemaUpgrade.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "settings/PasswordProtector.h"

#include <QProcess>
#include <QtTest>

namespace {

// Result of one tool run; if the process does not start within ten seconds, runTool returns it
// with these defaults: exit code -1 and empty texts.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the named tool from the build's bin folder and feeds it the given input. It closes
// standard input after writing, so a tool reading a line meets the end of input instead of waiting
// for more. It waits at most 120 seconds for the tool to finish, then returns the exit code and
// both output streams decoded as UTF-8.
Run runTool(const QString& name, const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    process.start(QStringLiteral(SKILLORY_BIN_DIR "/") + name, arguments);
    if (!process.waitForStarted(10000))
        return {};
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestTools : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test slot, so each test states its need for a configured backend.
    void init() { SKILLORY_REQUIRE_BACKEND(); }

    void createDatabaseMakesTablesAndAdministrator() {
        TestDatabase testDb(QStringLiteral("tool"));
        const QStringList args{QStringLiteral("--settings"), testDb.settingsPath()};

        // Eleven characters, one more than the limit the tool's error names, so this first run
        // must be refused before anything is made.
        const Run tooLong = runTool(QStringLiteral("skillory-create-db"), args, "01234567890\n");
        QVERIFY(tooLong.exitCode != 0);
        QVERIFY(tooLong.err.contains(QStringLiteral("1 to 10 characters")));

        // The apostrophe checks that the typed password reaches the stored administrator
        // unchanged; the sign-in below uses the same text.
        const Run first = runTool(QStringLiteral("skillory-create-db"), args, "Adm'n1\n");
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        auto conn = testDb.connect(QStringLiteral("check"));
        // Creation made every table the catalogue lists, no more and no fewer.
        QCOMPARE(SchemaInstaller::existingTables(conn->database(), conn->dialect()).size(),
                 qsizetype(TableCatalogue::tables().size()));
        const auto admin =
            LoginService(conn->database(), conn->dialect())
                .signIn(QStringLiteral("Admin"), QStringLiteral("Adm'n1"), BuiltInMessages::loginWindow());
        QVERIFY(admin);
        // The new administrator holds Insert/Delete on this screen right.
        QCOMPARE(admin->right(QStringLiteral("StrAuthDescriptions")), QStringLiteral("Insert/Delete"));

        // Users exist now, so a second run refuses. The sign-in that follows proves the first
        // administrator's password was left as it was.
        const Run second = runTool(QStringLiteral("skillory-create-db"), args, "other\n");
        QVERIFY(second.exitCode != 0);
        QVERIFY(second.err.contains(QStringLiteral("users already")));
        QVERIFY(
            LoginService(conn->database(), conn->dialect())
                .signIn(QStringLiteral("Admin"), QStringLiteral("Adm'n1"), BuiltInMessages::loginWindow()));
    }

    // A database made before the later tables is complete; the tool adds those tables.
    void createDatabaseCompletesAnOlderDatabase() {
        // The full schema is installed first, then the tables created on first use are dropped,
        // which gives the shape of a database made before them.
        TestDatabase testDb(QStringLiteral("oldertool"));
        testDb.installSchema();
        {
            auto conn = testDb.connect(QStringLiteral("older"));
            for (const TableDef& table : TableCatalogue::tables())
                if (TableCatalogue::createdOnFirstUse(table.name))
                    Sql::execDirect(conn->database(),
                                    QStringLiteral("DROP TABLE ") + conn->dialect().table(table.name));
        }
        // With --no-admin and empty input the tool asks for no password and only completes the
        // tables.
        const Run run =
            runTool(QStringLiteral("skillory-create-db"),
                    {QStringLiteral("--settings"), testDb.settingsPath(), QStringLiteral("--no-admin")}, {});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.contains(QStringLiteral("exist already")));
        auto conn = testDb.connect(QStringLiteral("check"));
        QCOMPARE(SchemaInstaller::existingTables(conn->database(), conn->dialect()).size(),
                 qsizetype(TableCatalogue::tables().size()));
    }

    void upgradeWidensTheOlderPasswordColumn() {
        PasswordHasher::useCheapestLimitsForTests();
        TestDatabase testDb(QStringLiteral("upgrade"));
        const QStringList args{QStringLiteral("--settings"), testDb.settingsPath(),
                               QStringLiteral("--upgrade")};
        // An upgrade of a database that has no schema yet fails, and the error says nothing was
        // changed.
        const Run empty = runTool(QStringLiteral("skillory-create-db"), args, {});
        QVERIFY(empty.exitCode != 0);
        QVERIFY(empty.err.contains(QStringLiteral("nothing was upgraded")));

        testDb.installSchema();
        auto conn = testDb.connect(QStringLiteral("check"));
        const QSqlDatabase db = conn->database();
        // User.Password is remade only 10 characters wide, the width the upgrade must widen to
        // 255.
        recreateWithNarrowColumn(db, conn->dialect(), QStringLiteral("User"), QStringLiteral("Password"), 10);
        // An older database also lacks the bookkeeping tables that came later.
        for (const TableDef& table : TableCatalogue::tables())
            if (TableCatalogue::createdOnFirstUse(table.name))
                Sql::execDirect(db, QStringLiteral("DROP TABLE ") + conn->dialect().table(table.name));
        // A plain-text password as an older database held it. After the upgrade and sign-in the
        // stored value must be a hash (checked below).
        Sql::run(db, QStringLiteral("INSERT INTO %1 (UserName, Password) VALUES ('Old', 'Plain1')")
                         .arg(conn->dialect().table("User")));
        // A right row for screen Courses, which the signed-in user must see as StrAuthCourses =
        // Update.
        Sql::run(db, QStringLiteral("INSERT INTO dbo.TrainingAuthority (UserName, ScreenName, Authority) "
                                    "VALUES ('Old', 'Courses', 'Update')"));
        // A completed course, which the kept qualification state must hold after the upgrade.
        Sql::run(db,
                 QStringLiteral("INSERT INTO dbo.TrainingEvent (EventNo, CourseCode, Status, ActualEndDate) "
                                "VALUES ('V1', 'C1', 'Completed', ?)"),
                 {QDateTime(QDate(2025, 3, 1), QTime(0, 0))});
        // Trainee E1 on completed event V1 of course C1 should give exactly one holding with
        // LastCompleted set.
        Sql::run(db, QStringLiteral(
                         "INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee) VALUES ('V1', 'E1')"));

        const Run upgrade = runTool(QStringLiteral("skillory-create-db"), args, {});
        QVERIFY2(upgrade.exitCode == 0, qPrintable(upgrade.err));
        // The upgrade reports exactly one change, the widening from 10 to 255.
        QCOMPARE(upgrade.out.trimmed(), QStringLiteral("Widened dbo.User.Password: 10 -> 255 characters."));
        QCOMPARE(SchemaUpgrade::storedWidth(db, conn->dialect(), QStringLiteral("User"),
                                            QStringLiteral("Password")),
                 255);
        QCOMPARE(SchemaInstaller::existingTables(db, conn->dialect()).size(),
                 qsizetype(TableCatalogue::tables().size()));
        // After the upgrade the kept qualification state is present, so its holdings exist without
        // a rebuild.
        QVERIFY(KeptQualifications(db, conn->dialect()).keepsFor({}));
        QCOMPARE(
            Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM dbo.QualificationHolding WHERE EmployeeNo = "
                                           "'E1' AND CourseCode = 'C1' AND LastCompleted IS NOT NULL"))
                .toInt(),
            1);
        // The old user still signs in with the plain password stored before the upgrade.
        const auto old =
            LoginService(db, conn->dialect())
                .signIn(QStringLiteral("Old"), QStringLiteral("Plain1"), BuiltInMessages::loginWindow());
        QVERIFY(old);
        QCOMPARE(old->right(QStringLiteral("StrAuthCourses")), QStringLiteral("Update"));
        QVERIFY(PasswordHasher::isHashed(
            Sql::scalar(db, QStringLiteral("SELECT Password FROM %1").arg(conn->dialect().table("User")))
                .toString()));

        // Running the upgrade again changes nothing, succeeds and says so.
        const Run again = runTool(QStringLiteral("skillory-create-db"), args, {});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QCOMPARE(again.out.trimmed(), QStringLiteral("The database is up to date."));
    }

    void protectedPasswordReadsBackFromTheSettingsFile() {
        // The tool touches no database, so it runs under one backend only, SQLite.
        if (TestDatabase::backend() != Backend::Sqlite)
            QSKIP("needs no database");
        // The tool reads the password from standard input and prints one settings line, Password=
        // followed by the protector's marker.
        const Run run = runTool(QStringLiteral("skillory-protect-password"), {}, "s'cret pw\n");
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString line = run.out.trimmed();
        QVERIFY(line.startsWith(QStringLiteral("Password=") + PasswordProtector::marker()));
        // The plain password must not appear anywhere in the output.
        QVERIFY(!run.out.contains(QStringLiteral("s'cret")));
        TestDatabase testDb;
        // The printed line is put under [SQLServer] in a settings file; reading that file must
        // give back the original password.
        testDb.writeSettings(QStringLiteral("[SQLServer]\n") + line + QLatin1Char('\n'));
        LocalSettingsTable table;
        QCOMPARE(table.readFrom(testDb.settingsPath()).SQLPassword, QStringLiteral("s'cret pw"));
    }
};

QTEST_GUILESS_MAIN(TestTools)
#include "tst_tools.moc"
