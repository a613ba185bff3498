// A client killed with SIGKILL at random moments (seeded) while it posts, while it deletes a
// master with its details, and while it imports: afterwards the database passes its own check
// (SQLite's integrity and foreign-key checks through sqlite3; on PostgreSQL the killed session is
// gone and holds nothing), no master lost only some of its details, and every row the client
// reported as committed is there. The killed import keeps what it promises: stopping at the
// first failure keeps a prefix of the source in whole commits, all or nothing keeps all or none.
// The client is skillory-crash; the database is read with sqlite3 or psql and with our own
// connection, the same statements in both.
#include "TestDatabase.h"
#include "engine/Sql.h"
#include "exchange/ImportRun.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlRecord>
#include <QtTest>
#include <random>

namespace {

constexpr int KillsPerKind = 10;
constexpr int ImportRows = ImportRun::rowsPerCommit * 5 / 2; // as skillory-crash imports
constexpr int Trainees = 1500, Resources = 300, CourseResources = 1500;

// What the client said, run after run: its lines, and the key it had begun but not reported
// when it was killed.
struct Said {
    QList<QStringList> lines; // each line split at spaces
    QSet<QString> unsure;     // begun, not reported: either outcome is right
    int killedInside = 0;     // kills that landed between a "begin" and its report

    void take(const QByteArray& output) {
        QStringList last;
        for (const QByteArray& line : output.split('\n')) {
            const QStringList words = QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.isEmpty())
                continue;
            lines << words;
            last = words;
        }
        if (last.value(0) == QLatin1String("begin")) {
            unsure.insert(last.value(1));
            ++killedInside;
        }
    }
};

} // namespace

class TestCrash : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;
    std::mt19937 random{20261217};

    QSqlDatabase db() const { return conn->database(); }
    const SqlDialect& dialect() const { return conn->dialect(); }
    QString table(const char* name) const { return dialect().table(QString::fromLatin1(name)); }
    QString column(const char* name) const { return dialect().quote(QString::fromLatin1(name)); }

    // The rows of a statement, as "a|b|c" lines in order, through our connection and through
    // the Debian reader; both must read the same.
    void read(const QString& statement, QStringList& rows) {
        rows.clear();
        QSqlQuery query = Sql::run(db(), statement);
        while (query.next()) {
            QStringList values;
            for (int c = 0; c < query.record().count(); ++c)
                values << query.value(c).toString();
            rows << values.join(QLatin1Char('|'));
        }
        rows.sort();
        QStringList theirs = reader(statement).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        theirs.sort();
        QCOMPARE(theirs, rows);
    }
    // The statement's rows as key -> the other columns.
    void readByKey(const QString& statement, QHash<QString, QString>& byKey) {
        QStringList rows;
        read(statement, rows);
        byKey.clear();
        for (const QString& row : std::as_const(rows))
            byKey.insert(row.section(QLatin1Char('|'), 0, 0), row.section(QLatin1Char('|'), 1));
    }

    // sqlite3 on the file attached as dbo, as the program attaches it; psql on the server.
    QString reader(const QString& statement) const {
        QProcess process;
        if (TestDatabase::backend() == Backend::Sqlite) {
            process.start(QStringLiteral("sqlite3"),
                          {QStringLiteral(":memory:"), QStringLiteral("-cmd"),
                           QStringLiteral("ATTACH '%1' AS dbo").arg(testDb->sqliteFile()), statement});
        } else {
            process.start(QStringLiteral("psql"),
                          {QStringLiteral("-X"), QStringLiteral("-At"), QStringLiteral("-h"),
                           qEnvironmentVariable("SKILLORY_TEST_PG_HOST"), QStringLiteral("-p"),
                           qEnvironmentVariable("SKILLORY_TEST_PG_PORT"), QStringLiteral("-U"),
                           qEnvironmentVariable("SKILLORY_TEST_PG_USER", QStringLiteral("postgres")),
                           QStringLiteral("-d"), db().databaseName(), QStringLiteral("-c"), statement});
        }
        if (!process.waitForFinished(20000) || process.exitCode() != 0)
            return QStringLiteral("(reader failed: %1)")
                .arg(QString::fromUtf8(process.readAllStandardError()));
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // Starts the client, waits for it to be ready, lets it work a random while and kills it.
    void killOnce(const QString& work, int first, Said& said) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QStringLiteral(SKILLORY_BIN_DIR "/skillory-crash"),
                    {QStringLiteral("--settings"), testDb->settingsPath(), QStringLiteral("--work"), work,
                     QStringLiteral("--first"), QString::number(first)});
        QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
        QByteArray output;
        QElapsedTimer clock;
        clock.start();
        while (!output.contains("ready\n") && clock.elapsed() < 20000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(200);
            output += child.readAllStandardOutput();
        }
        QVERIFY2(output.contains("ready\n"), child.readAllStandardError().constData());
        const int workMs = std::uniform_int_distribution<int>(10, 600)(random);
        clock.restart();
        // Reading on while it works, so that a full pipe never holds it up.
        while (clock.elapsed() < workMs && child.state() == QProcess::Running) {
            child.waitForReadyRead(int(std::max<qint64>(1, workMs - clock.elapsed())));
            output += child.readAllStandardOutput();
        }
        QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().constData());
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished(10000));
        output += child.readAllStandardOutput();
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        said.take(output);
        databaseIsWhole();
    }

    void databaseIsWhole() {
        if (TestDatabase::backend() == Backend::Sqlite) {
            QCOMPARE(reader(QStringLiteral("PRAGMA dbo.integrity_check")), QStringLiteral("ok"));
            QCOMPARE(reader(QStringLiteral("PRAGMA dbo.foreign_key_check")), QString());
        } else {
            // The server ends the killed client's session and rolls its transaction back; wait
            // for that, as the next client would wait for its locks.
            QTRY_COMPARE_WITH_TIMEOUT(
                reader(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                      "current_database() AND pid <> pg_backend_pid()")),
                QStringLiteral("1"), 10000); // our own connection
        }
        struct Owned {
            const char* detail;
            const char* master;
            const char* column;
        };
        for (const Owned& o : {Owned{"TrainingEventTrainee", "TrainingEvent", "EventNo"},
                               Owned{"TrainingEventResource", "TrainingEvent", "EventNo"},
                               Owned{"TrainingCourseResource", "TrainingCourse", "CourseCode"}}) {
            QStringList orphans;
            read(QStringLiteral(
                     "SELECT count(*) FROM %1 d WHERE NOT EXISTS (SELECT 1 FROM %2 m WHERE m.%3 = d.%3)")
                     .arg(table(o.detail), table(o.master), column(o.column)),
                 orphans);
            QCOMPARE(orphans, QStringList{QStringLiteral("0")});
        }
    }

private slots:
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("crash"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("crash-check"));
        Sql::run(db(),
                 QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                     .arg(table("TrainingCourse"), column("CourseCode"), column("CourseName")),
                 {QStringLiteral("C01"), QStringLiteral("Course")});
        Sql::run(db(),
                 QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                     .arg(table("TrainingInstructor"), column("InstructorCode"), column("InstructorName")),
                 {QStringLiteral("I01"), QStringLiteral("Instructor")});
    }
    void cleanup() {
        conn.reset();
        testDb.reset();
    }

    // Each post its own commit: every reported post is there with the title it reported; the
    // one in flight is there or not, with its old or new title.
    void killedWhilePosting() {
        Said said;
        for (int kill = 0; kill < KillsPerKind && !QTest::currentTestFailed(); ++kill)
            killOnce(QStringLiteral("post"), 1 + kill * 100000, said);
        QHash<QString, QStringList> titles; // what each reported row may hold
        for (const QStringList& line : std::as_const(said.lines)) {
            if (line.value(0) == QLatin1String("posted"))
                titles[line[1]] = {line[2], line[2] + QStringLiteral("-edited")};
            else if (line.value(0) == QLatin1String("edited"))
                titles[line[1]] = {line[2]};
        }
        QVERIFY(!titles.isEmpty());
        QHash<QString, QString> stored;
        readByKey(QStringLiteral("SELECT %2, %3 FROM %1")
                      .arg(table("TrainingEvent"), column("EventNo"), column("EventTitle")),
                  stored);
        for (auto it = titles.cbegin(); it != titles.cend(); ++it)
            QVERIFY2(it.value().contains(stored.value(it.key())),
                     qPrintable(it.key() + QStringLiteral(": ") + stored.value(it.key())));
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QVERIFY2(titles.contains(it.key()) || said.unsure.contains(it.key()), qPrintable(it.key()));
        qInfo() << said.killedInside << "of" << KillsPerKind << "kills landed inside a post";
    }

    // A master and its details are made in one transaction and deleted in one: whatever the
    // moment of the kill, a master is there with every detail or gone with all of them.
    void killedWhileDeletingWithDetails() {
        Said said;
        for (int kill = 0; kill < KillsPerKind && !QTest::currentTestFailed(); ++kill)
            killOnce(QStringLiteral("cascade"), 1 + kill * 100000, said);
        QSet<QString> made, deleted;
        for (const QStringList& line : std::as_const(said.lines)) {
            if (line.value(0) == QLatin1String("made"))
                made.insert(line[1]);
            else if (line.value(0) == QLatin1String("deleted"))
                deleted.insert(line[1]);
        }
        QVERIFY(!deleted.isEmpty());
        // Each master with its details' counts; each detail table's keys with theirs.
        const QString counted = QStringLiteral("(SELECT count(*) FROM %1 d WHERE d.%2 = m.%2)");
        QHash<QString, QString> masters, events;
        readByKey(QStringLiteral("SELECT m.%2, %3, %4 FROM %1 m")
                      .arg(table("TrainingEvent"), column("EventNo"),
                           counted.arg(table("TrainingEventTrainee"), column("EventNo")),
                           counted.arg(table("TrainingEventResource"), column("EventNo"))),
                  events);
        readByKey(QStringLiteral("SELECT m.%2, %3 FROM %1 m")
                      .arg(table("TrainingCourse"), column("CourseCode"),
                           counted.arg(table("TrainingCourseResource"), column("CourseCode"))),
                  masters);
        masters.insert(events);
        const auto whole = [](const QString& key) {
            return key.startsWith(QLatin1Char('X')) ? QStringLiteral("%1|%2").arg(Trainees).arg(Resources)
                                                    : QString::number(CourseResources);
        };
        QSet<QString> keys = made + said.unsure;
        for (auto it = masters.cbegin(); it != masters.cend(); ++it)
            if (it.key() != QLatin1String("C01"))
                keys.insert(it.key());
        for (const QString& key : std::as_const(keys)) {
            const bool present = masters.contains(key);
            const QString what = key + (present ? QStringLiteral(" (there)") : QStringLiteral(" (gone)"));
            QVERIFY2(made.contains(key) || said.unsure.contains(key), qPrintable(what + " never made"));
            if (!said.unsure.contains(key))
                QVERIFY2(present != deleted.contains(key), qPrintable(what));
            if (present) // and when gone, databaseIsWhole found no detail without its master
                QVERIFY2(masters.value(key) == whole(key),
                         qPrintable(what + " half done: " + masters.value(key)));
        }
        qInfo() << said.killedInside << "of" << KillsPerKind << "kills landed inside a transaction";
        QVERIFY(said.killedInside > 0);
    }

    // Stopping at the first failure commits every ImportRun::rowsPerCommit rows: a killed
    // import leaves the rows up to its last commit, a prefix of the source; all or nothing
    // leaves every row or none.
    void killedWhileImporting_data() {
        QTest::addColumn<QString>("work");
        QTest::newRow("stop at the first failure") << "import";
        QTest::newRow("all or nothing") << "import-all";
    }
    void killedWhileImporting() {
        QFETCH(QString, work);
        const bool allOrNothing = work == QLatin1String("import-all");
        Said said;
        for (int kill = 0; kill < KillsPerKind && !QTest::currentTestFailed(); ++kill)
            killOnce(work, 1 + kill * 1000, said);
        QMap<QString, int> reported; // round -> rows it said were kept
        for (const QStringList& line : std::as_const(said.lines))
            if (line.value(0) == QLatin1String("begin"))
                reported.insert(line[1], 0);
            else if (line.value(0) == QLatin1String("kept") || line.value(0) == QLatin1String("imported"))
                reported[line[1]] = line[2].toInt();
        QVERIFY(!reported.isEmpty());
        // Keys I<round>-<row>: per round, how many rows and the highest row number.
        QStringList employees;
        read(QStringLiteral("SELECT %2 FROM %1").arg(table("Employee"), column("EmployeeNo")), employees);
        QMap<QString, QPair<int, int>> rounds;
        for (const QString& key : std::as_const(employees)) {
            const QString round = key.section(QLatin1Char('-'), 0, 0).mid(1);
            QVERIFY2(reported.contains(round), qPrintable(key + QStringLiteral(" of a round never begun")));
            auto& [rows, highest] = rounds[round];
            ++rows;
            highest = std::max(highest, key.section(QLatin1Char('-'), 1).toInt());
        }
        for (auto it = reported.cbegin(); it != reported.cend(); ++it) {
            const auto [stored, highest] = rounds.value(it.key());
            const QString round = QStringLiteral("round %1: %2 rows stored, %3 reported")
                                      .arg(it.key())
                                      .arg(stored)
                                      .arg(it.value());
            QVERIFY2(stored >= it.value(), qPrintable(round));
            if (allOrNothing)
                QVERIFY2(stored == 0 || stored == ImportRows, qPrintable(round));
            else
                QVERIFY2(stored % ImportRun::rowsPerCommit == 0 || stored == ImportRows, qPrintable(round));
            QVERIFY2(highest == stored, qPrintable(round + QStringLiteral(", not the first ones")));
        }
        qInfo() << said.killedInside << "of" << KillsPerKind << "kills landed inside an import";
        QVERIFY(said.killedInside > 0);
    }
};

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
