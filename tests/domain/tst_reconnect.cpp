// The database goes away while the program is open (the server stops, the file's folder is
// taken away) and comes back: the user is told in plain words, keeps what was typed and
// stores it once the database is back, without a restart.
#include "DatabaseOutage.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/TTrainingDataModule.h"
#include "domain/WorkingQuery.h"
#include "engine/ConnectionLoss.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QString Instructors =
    QStringLiteral("SELECT InstructorCode, InstructorName FROM dbo.TrainingInstructor "
                   "ORDER BY InstructorCode");

// What a fresh connection finds: "code=name" per row.
QStringList storedRows(const TestDatabase& database) {
    const auto fresh = database.connect(QStringLiteral("skillory-test-check"));
    QSqlQuery query = Sql::run(fresh->database(), Instructors);
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
    return rows;
}

// The per-connection set-up, as the connection answers for it.
QStringList setUpAnswers(const QSqlDatabase& db, Backend backend) {
    const QStringList statements =
        backend == Backend::Sqlite
            ? QStringList{QStringLiteral("PRAGMA foreign_keys"), QStringLiteral("PRAGMA dbo.journal_mode"),
                          QStringLiteral(
                              "SELECT count(*) FROM TrainingInstructor WHERE InstructorCode = 'none'")}
            : QStringList{
                  QStringLiteral("SELECT current_setting('search_path')"),
                  QStringLiteral("SELECT current_setting('TimeZone')"),
                  QStringLiteral("SELECT count(*) FROM TrainingInstructor WHERE InstructorCode = 'none'")};
    QStringList answers;
    for (const QString& statement : statements)
        answers << Sql::scalar(db, statement).toString();
    return answers;
}

} // namespace

class TestReconnect : public QObject {
    Q_OBJECT

    std::unique_ptr<DatabaseOutage> outage;
    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;
    MsgLangRes messages = BuiltInMessages::mainWindow();
    ScriptedPrompt prompt;
    std::unique_ptr<TTrainingDataModule> dm;

    QSqlDatabase db() const { return conn->database(); }

    // Runs `action`, which must fail for the lost connection with the user's text first.
    static bool failsAsLost(const std::function<void()>& action) {
        try {
            action();
        } catch (const DatabaseError& e) {
            if (e.connectionLost() && e.text().startsWith(ConnectionLoss::text()))
                return true;
            qWarning("another error: %s", qPrintable(e.text()));
        }
        return false;
    }

private slots:
    void initTestCase() {
        outage = std::make_unique<DatabaseOutage>();
        if (!outage->unavailableReason().isEmpty())
            QFAIL(qPrintable(outage->unavailableReason()));
    }
    void cleanupTestCase() { outage.reset(); }
    void init() {
        testDb = std::make_unique<TestDatabase>(QStringLiteral("reconnect"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        dm = std::make_unique<TTrainingDataModule>(
            db(), conn->dialect(), userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")),
            messages, prompt);
        dm->InstructorTable->open();
    }
    void cleanup() {
        dm.reset();
        conn.reset();
        testDb.reset();
        prompt = ScriptedPrompt();
    }

    // A new row and a changed row: refused while the database is away with the user's text,
    // kept as typed, and stored once by the next Post when it is back. Away and back while
    // nobody acted, the first Post stores.
    void postStoresOnceTheDatabaseIsBack_data() {
        QTest::addColumn<bool>("newRow");
        QTest::addColumn<int>("postsWhileAway");
        QTest::newRow("insert") << true << 2;
        QTest::newRow("edit") << false << 2;
        QTest::newRow("insert, nobody acted") << true << 0;
        QTest::newRow("edit, nobody acted") << false << 0;
    }
    void postStoresOnceTheDatabaseIsBack() {
        QFETCH(bool, newRow);
        QFETCH(int, postsWhileAway);
        DataSet& instructors = *dm->InstructorTable;
        if (newRow) {
            instructors.insert();
            instructors.setValue(QStringLiteral("InstructorCode"), QStringLiteral("I1"));
        } else {
            Sql::run(db(),
                     QStringLiteral("INSERT INTO dbo.TrainingInstructor (InstructorCode, InstructorName) "
                                    "VALUES ('I1', 'Before')"));
            instructors.refresh();
            instructors.first();
        }
        instructors.setValue(QStringLiteral("InstructorName"), QStringLiteral("Typed"));
        const DataSet::State editing = instructors.state();
        const QStringList before = setUpAnswers(db(), TestDatabase::backend());

        outage->begin(*testDb);
        // The second time the connection is tried again, and still cannot be opened.
        for (int attempt = 0; attempt < postsWhileAway; ++attempt) {
            QVERIFY(failsAsLost([&] { instructors.post(); }));
            QCOMPARE(instructors.state(), editing);
            QCOMPARE(instructors.text(QStringLiteral("InstructorName")), QStringLiteral("Typed"));
        }
        outage->end(*testDb);

        instructors.post();
        QCOMPARE(instructors.state(), DataSet::State::Browse);
        QCOMPARE(storedRows(*testDb), QStringList{QStringLiteral("I1=Typed")});
        // Opened again with its whole set-up, not just a bare connection.
        QCOMPARE(setUpAnswers(db(), TestDatabase::backend()), before);
        QVERIFY(prompt.shown.isEmpty());
    }

    // A transaction open when the connection went is gone with it: its later statements fail
    // rather than run outside it on a new connection, and the next one starts afresh.
    void transactionEndsWithTheConnection() {
        const QString insert = QStringLiteral(
            "INSERT INTO dbo.TrainingInstructor (InstructorCode, InstructorName) VALUES (?, 'x')");
        {
            WriteTransaction transaction(db(), conn->dialect());
            Sql::run(db(), insert, {QStringLiteral("A")});
            outage->begin(*testDb);
            QVERIFY(failsAsLost([&] { Sql::run(db(), insert, {QStringLiteral("B")}); }));
            outage->end(*testDb);
            QVERIFY(failsAsLost([&] { Sql::run(db(), insert, {QStringLiteral("C")}); }));
            QVERIFY(WriteTransaction::isOpenOn(db()));
        }
        QVERIFY(!WriteTransaction::isOpenOn(db()));
        {
            // A savepoint here would mean the count of open transactions outlived the connection.
            WriteTransaction transaction(db(), conn->dialect());
            Sql::run(db(), insert, {QStringLiteral("D")});
            transaction.commit();
        }
        QCOMPARE(storedRows(*testDb), QStringList{QStringLiteral("D=x")});
    }

    // Searches read on connections of their own, made per search: refused while the database is
    // away, read again as soon as it is back.
    void searchesReadAgainOnceBack() {
        dm->setReadingConnections(TrainingDatabase::factory(testDb->settingsPath()));
        Sql::run(db(), QStringLiteral("INSERT INTO dbo.TrainingInstructor (InstructorCode, InstructorName) "
                                      "VALUES ('I1', 'Ann')"));
        WorkingQuery& courses = *dm->CourseQuery;
        const QStringList boxes(qsizetype(courses.definition().conditions.size()), QString());
        QSignalSpy finished(&courses, &WorkingQuery::finished);

        outage->begin(*testDb);
        courses.open(boxes);
        courses.waitForReading();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY2(finished.at(0).at(1).toString().startsWith(ConnectionLoss::text()),
                 qPrintable(finished.at(0).at(1).toString()));
        QVERIFY(!courses.isOpen());
        outage->end(*testDb);

        courses.open(boxes);
        courses.waitForReading();
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(finished.at(1).at(1).toString(), QString());
        QVERIFY(finished.at(1).at(0).toBool());
        // The data layer's own connection: on a restarted server its session went too, and it is
        // opened again by the first statement, which ran nothing yet.
        dm->InstructorTable->refresh();
        QCOMPARE(dm->InstructorTable->text(QStringLiteral("InstructorName")), QStringLiteral("Ann"));
    }
};

QTEST_MAIN(TestReconnect)
#include "tst_reconnect.moc"
