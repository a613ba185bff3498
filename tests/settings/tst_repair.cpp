// The SQL Server setup script and the tool that runs it.
#include "engine/SqlDialect.h"
#include "engine/TableCatalogue.h"
#include "settings/RepairToolRunner.h"
#include "settings/SqlServerSetupScript.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The script separates batches with a line holding only GO. Splitting on that line drops the
// separators, and a trailing separator leaves an empty last piece, which is removed. For example,
// "A\nGO\nB\nGO\n" splits into "A", "B" and "" and returns "A" and "B".
QStringList batchesOf(const QString& script) {
    QStringList batches = script.split(QStringLiteral("\nGO\n"));
    if (batches.last().isEmpty())
        batches.removeLast();
    return batches;
}

// Splits T-SQL text into the contents of its string literals and the text outside them.
// Returns false when a literal is left open.
bool splitLiterals(const QString& sql, QStringList& literals, QString& outside) {
    // Characters outside quotes are copied to outside unchanged. A quote starts a literal, which
    // is collected up to a lone closing quote and replaced in outside by "<lit>". For example,
    // "N'O''Brien'" yields the literal "O'Brien" and outside "N<lit>".
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] != QLatin1Char('\'')) {
            outside += sql[i];
            continue;
        }
        QString value;
        for (++i;; ++i) {
            // Reaching the end of the text before a closing quote means the literal was left open.
            if (i >= sql.size())
                return false;
            if (sql[i] == QLatin1Char('\'')) {
                // Two quotes in a row stand for one apostrophe. The second is skipped and scanning
                // stays inside the literal.
                if (i + 1 < sql.size() && sql[i + 1] == QLatin1Char('\'')) {
                    value += QLatin1Char('\'');
                    ++i;
                    continue;
                }
                break;
            }
            value += sql[i];
        }
        literals << value;
        outside += QStringLiteral("<lit>");
    }
    return true;
}

} // namespace

class TestRepair : public QObject {
    Q_OBJECT
private slots:
    // Batches 0 to 12 attach the data and log files from each of the 13 candidate folders, in
    // folder order. Batch 13 switches to the database. Batch 14 widens the Password column and
    // creates the tables made on first use. Batch 15 holds CREATE LOGIN and ends by turning auto
    // close off. Each later batch sets one option, then come a login batch and a user batch.
    void batchesComeInTheirOrder() {
        const QStringList batches =
            batchesOf(SqlServerSetupScript::build(QStringLiteral("zorvek"), QStringLiteral("pw")));
        const QStringList folders = SqlServerSetupScript::candidateFolders();
        QCOMPARE(folders.size(), 13);
        QCOMPARE(folders.first(), QStringLiteral("C:\\Program Files"));
        QCOMPARE(folders.last(), QStringLiteral("F:\\Program Files"));
        for (int i = 0; i < folders.size(); ++i) {
            QVERIFY(batches[i].contains(folders[i] + QStringLiteral("\\Zorvek\\Data\\Document.mdf")));
            QVERIFY(batches[i].contains(folders[i] + QStringLiteral("\\Zorvek\\Data\\Document_log.LDF")));
            QVERIFY(batches[i].contains(QStringLiteral("FOR ATTACH")));
        }
        QCOMPARE(batches[13], QStringLiteral("USE [Document];"));
        // An older database holds ten characters of a password, too few for its hash.
        QVERIFY(batches[14].startsWith(
            QStringLiteral("IF EXISTS (SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = N'dbo'\n"
                           "           AND TABLE_NAME = N'User' AND COLUMN_NAME = N'Password'\n"
                           "           AND CHARACTER_MAXIMUM_LENGTH BETWEEN 1 AND 254)\n"
                           "    ALTER TABLE dbo.[User] ALTER COLUMN [Password] nvarchar(255) NULL;\n")));
        // The program's login cannot create tables: the script makes the later ones.
        for (const TableDef& table : TableCatalogue::tables()) {
            // Only tables flagged as created on first use are expected in the script. Each is
            // wrapped in an OBJECT_ID check, so running the script again leaves existing tables in
            // place.
            if (!TableCatalogue::createdOnFirstUse(table.name))
                continue;
            // The table name after CREATE TABLE comes from the SQL Server dialect, so this check
            // follows whatever quoting that dialect applies.
            const QString create =
                QStringLiteral("IF OBJECT_ID(N'dbo.%1', N'U') IS NULL\nBEGIN\n    CREATE TABLE %2 (\n")
                    .arg(table.name, SqlDialect::of(Backend::SqlServer).table(table.name));
            QVERIFY2(batches[14].contains(create), qPrintable(table.name));
        }
        QVERIFY(batches[15].contains(QStringLiteral("CREATE LOGIN")));
        QVERIFY(batches[15].endsWith(QStringLiteral("SET AUTO_CLOSE OFF;")));

        // Options are listed in the exact order and number of the batches, including the repeated
        // RECOVERY FULL and MULTI_USER. These 18 entries must match batches 16 to 33 exactly.
        const QStringList options{"RECOVERY FULL",
                                  "RECOVERY FULL",
                                  "PAGE_VERIFY TORN_PAGE_DETECTION",
                                  "READ_WRITE",
                                  "MULTI_USER",
                                  "MULTI_USER",
                                  "AUTO_SHRINK OFF",
                                  "ANSI_NULL_DEFAULT OFF",
                                  "RECURSIVE_TRIGGERS OFF",
                                  "ANSI_NULLS OFF",
                                  "CONCAT_NULL_YIELDS_NULL OFF",
                                  "CURSOR_CLOSE_ON_COMMIT OFF",
                                  "CURSOR_DEFAULT GLOBAL",
                                  "QUOTED_IDENTIFIER OFF",
                                  "ANSI_WARNINGS OFF",
                                  "AUTO_CREATE_STATISTICS ON",
                                  "AUTO_UPDATE_STATISTICS ON",
                                  "DB_CHAINING OFF"};
        for (int i = 0; i < options.size(); ++i)
            QCOMPARE(batches[16 + i], QStringLiteral("ALTER DATABASE [Document] SET %1;").arg(options[i]));
        // With 18 options afterOptions is 34, so the script must end with exactly 36 batches.
        const int afterOptions = 16 + int(options.size());
        QVERIFY(batches[afterOptions].startsWith(QStringLiteral("USE [Document];\n")));
        QVERIFY(batches[afterOptions].contains(QStringLiteral("CREATE LOGIN")));
        QVERIFY(batches[afterOptions + 1].contains(QStringLiteral("CREATE USER")));
        QCOMPARE(batches.size(), afterOptions + 2);
    }

    // The login may get only the database read and write roles. No server role, role-adding
    // procedure or db_owner may appear anywhere in the script, compared without case.
    void loginGetsTheTrainingDatabaseOnly() {
        const QString script = SqlServerSetupScript::build(QStringLiteral("zorvek"), QStringLiteral("pw"));
        QVERIFY(script.contains(QStringLiteral("db_datareader")));
        QVERIFY(script.contains(QStringLiteral("db_datawriter")));
        for (const char* serverRole :
             {"sysadmin", "securityadmin", "serveradmin", "setupadmin", "processadmin", "diskadmin",
              "dbcreator", "sp_addsrvrolemember", "db_owner"})
            QVERIFY2(!script.contains(QLatin1String(serverRole), Qt::CaseInsensitive), serverRole);
    }

    // Logins and passwords containing apostrophes, statement text and brackets, plus an empty
    // password. Each value must end up wholly inside string literals.
    void namesAndPasswordsStayInsideLiterals_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("apostrophes") << "O'Brien"
                                     << "it's'me";
        QTest::newRow("injection attempt") << "x'; DROP LOGIN sa; --"
                                           << "'); SHUTDOWN; --";
        QTest::newRow("brackets") << "a]b[c"
                                  << "]]'";
        QTest::newRow("empty password") << "zorvek"
                                        << "";
    }
    // The script must scan with no literal left open. The login must appear as a literal at least
    // three times, and a non-empty password exactly twice.
    void namesAndPasswordsStayInsideLiterals() {
        QFETCH(QString, login);
        QFETCH(QString, password);
        const QString script = SqlServerSetupScript::build(login, password);
        QStringList literals;
        QString outside;
        QVERIFY2(splitLiterals(script, literals, outside), "a string literal is left open");
        QVERIFY(literals.count(login) >= 3); // two login batches and the database user
        if (!password.isEmpty())
            QCOMPARE(literals.count(password), 2); // once per login batch
        // Only parts longer than three characters are searched for outside literals, because a
        // very short part, such as the empty password, would match ordinary script text.
        for (const QString& part : {login, password})
            if (part.size() > 3)
                QVERIFY2(!outside.contains(part), qPrintable(part));
        // literal wraps the text in N'...' and doubles each apostrophe, so "O'Brien" becomes
        // N'O''Brien'.
        QCOMPARE(SqlServerSetupScript::literal(login),
                 QStringLiteral("N'") + QString(login).replace(QLatin1String("'"), QLatin1String("''")) +
                     QLatin1Char('\''));
    }

    // The runner must pass -E, -S, (local)\SQLEXPRESS, -i with the script path and -o with the log
    // path, so the script is $5 and the log is $7 in the shell. While the tool runs, the script
    // must have mode 600 and hold the exact text. Afterwards the script must be gone and the log
    // kept.
    void toolRunsOnAPrivateScriptThatIsRemovedAfterwards() {
        QTemporaryDir dir;
        const QString capture = dir.filePath(QStringLiteral("capture.txt"));
        const QString tool = dir.filePath(QStringLiteral("fake-sqlcmd"));
        QFile script(tool);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Records its arguments, the script's permission bits and text, and writes the log.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "for a in \"$@\"; do echo \"arg:$a\" >> '%1'; done\n"
                                    "echo \"mode:$(stat -c %a \"$5\")\" >> '%1'\n"
                                    "cat \"$5\" >> '%1'\n"
                                    "echo attached > \"$7\"\n")
                         .arg(capture)
                         .toUtf8());
        script.close();
        // Owner-only permissions that include execute, so the runner can start the file as a
        // program.
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        RepairToolRunner::Settings settings;
        settings.tool = tool;
        settings.folder = dir.filePath(QStringLiteral("Zorvek/DATA"));
        const RepairToolRunner runner(settings);
        QVERIFY(runner.run(QStringLiteral("SELECT 1;\nGO\n")));

        QFile captured(capture);
        QVERIFY(captured.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(captured.readAll());
        const QString expectedArgs =
            QStringLiteral("arg:-E\narg:-S\narg:(local)\\SQLEXPRESS\narg:-i\narg:%1\narg:-o\narg:%2\n")
                .arg(runner.scriptPath(), runner.logPath());
        QVERIFY2(text.startsWith(expectedArgs), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("mode:600\nSELECT 1;\nGO\n")));
        QVERIFY(!QFileInfo::exists(runner.scriptPath()));
        QVERIFY(QFileInfo::exists(runner.logPath()));
    }

    // Three failures: no tool file, a tool exiting with status 3, and a tool sleeping past the
    // wait. started is what run must return, false only when the tool never started. In every row
    // the script file must be removed.
    void failuresLeaveNoScriptBehind_data() {
        QTest::addColumn<QString>("toolBody"); // empty: no tool at all
        QTest::addColumn<bool>("started");
        QTest::newRow("tool missing") << QString() << false;
        QTest::newRow("tool fails") << "#!/bin/sh\nexit 3\n" << true;
        QTest::newRow("tool hangs") << "#!/bin/sh\nexec sleep 30\n" << true;
    }
    void failuresLeaveNoScriptBehind() {
        QFETCH(QString, toolBody);
        QFETCH(bool, started);
        QTemporaryDir dir;
        RepairToolRunner::Settings settings;
        settings.tool = dir.filePath(QStringLiteral("tool"));
        settings.folder = dir.filePath(QStringLiteral("DATA"));
        // A one-second wait keeps the hanging row short, since that tool sleeps for 30 seconds.
        settings.waitSeconds = 1;
        if (!toolBody.isEmpty()) {
            QFile tool(settings.tool);
            QVERIFY(tool.open(QIODevice::WriteOnly));
            tool.write(toolBody.toUtf8());
            tool.close();
            // The owner gets read and execute but no write, which is enough to start the tool.
            QFile::setPermissions(settings.tool, QFile::ReadOwner | QFile::ExeOwner);
        }
        const RepairToolRunner runner(settings);
        QCOMPARE(runner.run(QStringLiteral("secret script")), started);
        QVERIFY(!QFileInfo::exists(runner.scriptPath()));
    }

    // A regular file named DATA sits where the folder should go, so the folder cannot be created
    // there. run must return false even though /bin/true itself would succeed.
    void unwritableFolderIsAFailedRepair() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("DATA")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        RepairToolRunner::Settings settings;
        settings.tool = QStringLiteral("/bin/true");
        settings.folder = blocker.fileName();
        QVERIFY(!RepairToolRunner(settings).run(QStringLiteral("x")));
    }
};

// GUI-less main for this test class.
QTEST_GUILESS_MAIN(TestRepair)
#include "tst_repair.moc"
