// The read server: ReadServer/ReadPort as the settings give them, and on PostgreSQL a real
// streaming replica of the test cluster beside it. Searches, lookups and reports read there;
// the data module's own data sets read and write on the database server; a row this user
// stored is never read older than stored; and a read server that cannot be reached leaves
// everything working, with one note in the program's log.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/LookupQuery.h"
#include "domain/SearchStatements.h"
#include "domain/TTrainingDataModule.h"
#include "domain/WorkingQuery.h"
#include "engine/QueryStreamer.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "i18n/IniFile.h"
#include "reports/InfoReport.h"
#include "settings/ProgramLog.h"

#include <QProcess>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUuid>

#include <QtTest>

using SearchStatements::Page;

namespace {

int primaryPort() {
    return qEnvironmentVariableIntValue("SKILLORY_TEST_PG_PORT");
}

// A streaming replica of the whole test cluster on a loopback port of its own, stopped and
// removed again when the object goes. The shared cluster itself is never touched.
class Replica {
public:
    Replica()
        : dir_(QDir::tempPath() + QStringLiteral("/skillory-replica-") +
               QUuid::createUuid().toString(QUuid::Id128)) {
        QProcess script;
        script.start(QStringLiteral(PG_CLUSTER),
                     {QStringLiteral("replica"), dir_, QString::number(primaryPort())});
        if (!script.waitForFinished(120000) || script.exitCode() != 0) {
            error_ = QString::fromUtf8(script.readAllStandardError());
            return;
        }
        port_ = script.readAllStandardOutput().trimmed().toInt();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port_);
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open())
            error_ = db.lastError().text();
    }
    ~Replica() {
        if (QSqlDatabase::contains(name_)) {
            QSqlDatabase::database(name_, false).close();
            QSqlDatabase::removeDatabase(name_);
        }
        QProcess::execute(QStringLiteral(PG_CLUSTER), {QStringLiteral("stop"), dir_});
    }
    const QString& error() const { return error_; }
    int port() const { return port_; }
    QVariant ask(const QString& statement, std::initializer_list<QVariant> values = {}) const {
        return Sql::scalar(QSqlDatabase::database(name_, false), statement, values);
    }
    // Waits until the replica has replayed everything the primary had written when asked.
    bool catchUp(const QSqlDatabase& primary) const {
        const QString end =
            Sql::scalar(primary, QStringLiteral("SELECT pg_current_wal_insert_lsn()::text")).toString();
        return QTest::qWaitFor(
            [&] {
                return ask(QStringLiteral("SELECT pg_last_wal_replay_lsn() >= CAST(? AS pg_lsn)"), {end})
                    .toBool();
            },
            30000);
    }
    bool pause() const {
        ask(QStringLiteral("SELECT pg_wal_replay_pause()"));
        return QTest::qWaitFor(
            [&] {
                return ask(QStringLiteral("SELECT pg_get_wal_replay_pause_state()")).toString() ==
                       QStringLiteral("paused");
            },
            30000);
    }
    void resume() const { ask(QStringLiteral("SELECT pg_wal_replay_resume()")); }

private:
    QString dir_;
    QString name_ = QStringLiteral("skillory-test-replica-admin");
    int port_ = 0;
    QString error_;
};

// The data module of one workstation, on the connection named TrainingDM.
struct Workstation {
    explicit Workstation(const TestDatabase& db)
        : conn(db.connect(QStringLiteral("TrainingDM"))),
          dm(conn->database(), conn->dialect(),
             userWith(QStringLiteral("T"), QStringLiteral("Insert/Delete")), messages, prompt) {
        dm.setReadingConnections(TrainingDatabase::factory(db.settingsPath()));
    }
    std::unique_ptr<TrainingDatabase> conn;
    MsgLangRes messages = BuiltInMessages::mainWindow();
    ScriptedPrompt prompt;
    TTrainingDataModule dm;

    void storeCourse(const QString& code) {
        dm.CourseTable->append();
        dm.CourseTable->setValue(QStringLiteral("CourseCode"), code);
        dm.CourseTable->setValue(QStringLiteral("CourseName"), QStringLiteral("Course ") + code);
        dm.CourseTable->post();
    }
    // The course codes the course search finds.
    QStringList searched() {
        WorkingQuery& query = *dm.CourseQuery;
        query.open(
            QStringList(qsizetype(SearchStatements::definition(Page::Courses).conditions.size()), QString()));
        query.waitForReading();
        QStringList codes;
        if (!query.rows())
            return {QStringLiteral("search refused")};
        const int column = query.rows()->columnIndex(QStringLiteral("CourseCode"));
        for (int r = 0; r < query.rows()->rowCount(); ++r)
            codes << query.rows()->text(r, column);
        codes.sort();
        return codes;
    }
    // The course codes the course lookup lists, read the way the lookup dialog reads them.
    QStringList lookedUp() {
        const std::vector<LookupColumn> columns{
            {QStringLiteral("Name"), QStringLiteral("CourseName"), {}, {}, {}}};
        const QString table = QStringLiteral("TrainingCourse");
        const QString key = QStringLiteral("CourseCode");
        QueryStreamer streamer(dm.readingConnections());
        QStringList codes;
        bool ended = false;
        QObject::connect(&streamer, &QueryStreamer::rowsArrived, [&](std::shared_ptr<ResultStore> batch) {
            for (int r = 0; r < batch->rowCount(); ++r)
                codes << batch->text(r, batch->columnIndex(LookupQuery::KeyColumn));
        });
        QObject::connect(&streamer, &QueryStreamer::finished, [&](bool, const QString& error) {
            if (!error.isEmpty())
                codes << error;
            ended = true;
        });
        streamer.start(
            {LookupQuery(conn->database(), conn->dialect()).selectStatement(table, key, columns), {}},
            LookupQuery::rowColumns(table, key, columns));
        if (!QTest::qWaitFor([&] { return ended; }, 30000))
            codes << QStringLiteral("no end");
        codes.sort();
        return codes;
    }
    // How many rows the course report's first dataset holds for the course, as a print reads it.
    int reported(const QString& code) {
        InfoReport report(ReportSources::Report::Course, conn->database(), conn->dialect());
        report.setReadingConnections(dm.readingConnections());
        report.setKey(code);
        const ReportData data = report.readData();
        const ReportDataSet* courses = data.find(QStringLiteral("_CourseDataSet"));
        return courses ? courses->rowCount() : -1;
    }
    // Whether the reading connections read on a server in recovery, that is the replica.
    bool readsOnReplica() {
        const std::unique_ptr<QueryConnection> probe =
            dm.readingConnections()(QStringLiteral("skillory-probe"));
        return Sql::scalar(probe->database(), QStringLiteral("SELECT pg_is_in_recovery()")).toBool();
    }
};

QStringList logLinesWith(const QString& text) {
    QFile file(ProgramLog::path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (line.contains(text))
            found << line;
    return found;
}

#define SKIP_UNLESS_POSTGRESQL()                                                                             \
    do {                                                                                                     \
        SKILLORY_REQUIRE_BACKEND();                                                                          \
        if (TestDatabase::backend() != Backend::PostgreSql)                                                  \
            QSKIP("A read server is a server's replica; the embedded database has none.");                   \
    } while (false)

} // namespace

class TestReadServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(logFolder_.isValid());
        ProgramLog::setPath(logFolder_.filePath(QStringLiteral("skillory.log")));
    }

    void settingsKeys_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("readServer");
        QTest::addColumn<int>("readPort");
        QTest::addColumn<QString>("error");
        const QString pg = QStringLiteral("Driver=postgresql\nServer=db.example\nPort=5433\n");
        QTest::newRow("none") << pg << "" << 0 << "";
        QTest::newRow("both") << pg + "ReadServer=replica.example\nReadPort=5440\n"
                              << "replica.example" << 5440 << "";
        QTest::newRow("server alone: the database port") << pg + "ReadServer=replica.example\n"
                                                         << "replica.example" << 5433 << "";
        QTest::newRow("port alone: the database server") << pg + "ReadPort=5440\n"
                                                         << "db.example" << 5440 << "";
        QTest::newRow("sql server") << "Driver=sqlserver\nServer=db.example\nReadServer=replica.example\n"
                                    << "replica.example" << 1433 << "";
        QTest::newRow("sqlite ignores both")
            << "Driver=sqlite\nReadServer=replica.example\nReadPort=nonsense\n"
            << "" << 0 << "";
        QTest::newRow("port too big") << pg + "ReadServer=replica.example\nReadPort=70000\n"
                                      << "" << 0
                                      << "The settings file gives \"70000\" as the read server's port in its "
                                         "[DocumentSQL] section; a port is a number from 1 to 65535.";
        QTest::newRow("port no number") << pg + "ReadPort=54x\n"
                                        << "" << 0 << "\"54x\" as the read server's port";
    }
    void settingsKeys() {
        QFETCH(QString, lines);
        QFETCH(QString, readServer);
        QFETCH(int, readPort);
        QFETCH(QString, error);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("localsettings.dat"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("[DocumentSQL]\n" + lines).toUtf8());
        file.close();
        try {
            const DataSourceSettings settings = DataSourceSettings::fromFile(path);
            QVERIFY2(error.isEmpty(), "a bad read port was taken");
            QCOMPARE(settings.readServer, readServer);
            QCOMPARE(settings.readPort, readPort);
            QCOMPARE(settings.hasReadServer(), !readServer.isEmpty());
            if (settings.hasReadServer()) {
                QCOMPARE(settings.readSide().server, readServer);
                QCOMPARE(settings.readSide().port, readPort);
                QVERIFY(!settings.readSide().hasReadServer());
            }
        } catch (const DataSourceSettings::Error& e) {
            QVERIFY2(!error.isEmpty(), e.what());
            QVERIFY2(QString::fromUtf8(e.what()).contains(error), e.what());
        }
    }

    // With replay paused on the replica, another workstation's new row is missing from what
    // searches, lookups and reports read, while the data sets see it; a row this user stores
    // is read at once all the same, and once the replica has it the reads go back there.
    void readsOnTheReplicaAndSeeOwnWrites() {
        SKIP_UNLESS_POSTGRESQL();
        TestDatabase db(QStringLiteral("replica"));
        db.installSchema();
        // Another workstation: opened before the settings name the read server, it writes as a
        // stranger whose writes this program does not wait for.
        const std::unique_ptr<TrainingDatabase> other = db.connect(QStringLiteral("OtherWorkstation"));
        const auto otherStores = [&](const QString& code) {
            Sql::run(other->database(),
                     QStringLiteral("INSERT INTO dbo.TrainingCourse (CourseCode, CourseName) VALUES (?, ?)"),
                     {code, QStringLiteral("Course ") + code});
        };
        otherStores(QStringLiteral("SEED1"));

        const Replica replica;
        QVERIFY2(replica.error().isEmpty(), qPrintable(replica.error()));
        db.writeSettings(QStringLiteral("ReadServer=127.0.0.1\nReadPort=%1\n").arg(replica.port()));
        Workstation mine(db);
        QVERIFY(replica.catchUp(other->database()));
        QVERIFY(mine.readsOnReplica());
        QVERIFY(!Sql::scalar(mine.conn->database(), QStringLiteral("SELECT pg_is_in_recovery()")).toBool());
        QCOMPARE(mine.searched(), QStringList{"SEED1"});

        QVERIFY(replica.pause());
        otherStores(QStringLiteral("OTHER1"));
        const QStringList seedOnly{"SEED1"};
        QCOMPARE(mine.searched(), seedOnly);
        QCOMPARE(mine.lookedUp(), seedOnly);
        QCOMPARE(mine.reported(QStringLiteral("OTHER1")), 0);
        QCOMPARE(mine.reported(QStringLiteral("SEED1")), 1);
        // The data sets, and with them the row read again before an edit, are on the server.
        mine.dm.CourseTable->refresh();
        QVERIFY(mine.dm.CourseTable->locate(QStringLiteral("OTHER1")));

        mine.storeCourse(QStringLiteral("MINE1"));
        const QStringList all{"MINE1", "OTHER1", "SEED1"};
        QCOMPARE(mine.searched(), all);
        QCOMPARE(mine.lookedUp(), all);
        QCOMPARE(mine.reported(QStringLiteral("MINE1")), 1);
        QVERIFY(!mine.readsOnReplica());

        // An edit stored through the data set counts the same as a new row.
        replica.resume();
        QVERIFY(replica.catchUp(other->database()));
        QVERIFY(mine.readsOnReplica());
        QVERIFY(replica.pause());
        QVERIFY(mine.dm.CourseTable->locate(QStringLiteral("SEED1")));
        mine.dm.CourseTable->setValue(QStringLiteral("CourseName"), QStringLiteral("Renamed here"));
        mine.dm.CourseTable->post();
        QVERIFY(!mine.readsOnReplica());
        replica.resume();
        QVERIFY(replica.catchUp(other->database()));
        QVERIFY(mine.readsOnReplica());
        QVERIFY(logLinesWith(QStringLiteral("127.0.0.1:%1 (").arg(replica.port())).isEmpty());
    }

    // A read port nothing listens on: every read still works, on the database server, and the
    // log says so once, without the password.
    void unreachableReadServerReadsOnTheServer() {
        SKIP_UNLESS_POSTGRESQL();
        TestDatabase db(QStringLiteral("readdown"));
        db.installSchema();
        QString database;
        {
            const std::unique_ptr<TrainingDatabase> seeder = db.connect(QStringLiteral("Seeder"));
            database = seeder->dataSource().database;
            Sql::run(seeder->database(),
                     QStringLiteral(
                         "INSERT INTO dbo.TrainingCourse (CourseCode, CourseName) VALUES ('SEED1', 'Seed')"));
        }
        const int port = 1; // nothing listens on port 1 of loopback: refused at once
        const QString password = QStringLiteral("Never-In-The-Log-7");
        QFile settings(db.settingsPath());
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(
            QStringLiteral("[SQLServer]\nloginName=postgres\nPassword=%1\n[DocumentSQL]\nDriver=postgresql\n"
                           "Server=127.0.0.1\nPort=%2\nDatabase=%3\nReadPort=%4\n")
                .arg(password)
                .arg(primaryPort())
                .arg(database)
                .arg(port)
                .toUtf8());
        settings.close();

        Workstation mine(db);
        const QStringList seed{"SEED1"};
        QCOMPARE(mine.searched(), seed);
        QCOMPARE(mine.lookedUp(), seed);
        QCOMPARE(mine.reported(QStringLiteral("SEED1")), 1);
        QVERIFY(!mine.readsOnReplica());
        mine.storeCourse(QStringLiteral("MINE1"));
        QCOMPARE(mine.searched(), (QStringList{"MINE1", "SEED1"}));

        const QStringList notes = logLinesWith(QStringLiteral("127.0.0.1:%1 (").arg(port));
        QCOMPARE(notes.size(), 1); // once, not once per read
        QVERIFY2(notes.front().contains(QStringLiteral("cannot be reached")), qPrintable(notes.front()));
        QVERIFY2(notes.front().contains(database), qPrintable(notes.front()));
        QVERIFY(logLinesWith(password).isEmpty());
    }

private:
    QTemporaryDir logFolder_;
};

QTEST_MAIN(TestReadServer)
#include "tst_readserver.moc"
