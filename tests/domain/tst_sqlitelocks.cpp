// Two workstations on one SQLite file: while one holds a write transaction, the other's post
// waits for it (the busy timeout) and is tried again a few times after that, so a short lock is
// never shown as "database is locked"; a lock held too long is reported, the typed row kept.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/TTrainingDataModule.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>

// Checks that saving an edited course waits out another connection's write transaction on the same
// SQLite file, and retries, rather than failing at once. holdWriteLock starts a thread that takes
// the write lock on its own connection, changes course C2, releases the semaphore and holds the
// lock for holdMs before committing. Waiting on that semaphore makes the test's post meet a held
// lock. Each data row sets a busy timeout and a hold time and expects either a stored post, or a
// DatabaseError mentioning "locked" with the typed row kept for a later post.
class TestSqliteLocks : public QObject {
    Q_OBJECT

    // Another workstation changes course C2 in a transaction it holds for `holdMs`.
    static std::unique_ptr<QThread> holdWriteLock(const TestDatabase& database, int holdMs,
                                                  QSemaphore& taken) {
        // The thread captures the database and the semaphore by reference, so the caller must join
        // it with wait() before either goes out of scope.
        std::unique_ptr<QThread> holder(QThread::create([&database, holdMs, &taken] {
            const auto connection = database.connect(QStringLiteral("OtherWorkstation"));
            const QSqlDatabase db = connection->database();
            // BEGIN IMMEDIATE takes SQLite's write lock at once, not at the first write.
            Sql::execDirect(db, QStringLiteral("BEGIN IMMEDIATE"));
            Sql::execDirect(db, QStringLiteral("UPDATE dbo.TrainingCourse SET CourseName = 'held' "
                                               "WHERE CourseCode = 'C2'"));
            // Released only after the update, so the waiting side proceeds while the lock is
            // certainly held.
            taken.release();
            QThread::msleep(holdMs);
            Sql::execDirect(db, QStringLiteral("COMMIT"));
        }));
        holder->start();
        return holder;
    }

private slots:
    void aPostWaitsForAnotherWritersLock_data() {
        QTest::addColumn<int>("busyTimeoutMs"); // 0: the program's own
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<bool>("stored");
        QTest::newRow("shorter than the busy timeout") << 0 << 300 << true;
        // A 50 ms timeout against a 400 ms hold. The post can succeed only through the later
        // tries.
        QTest::newRow("longer than the busy timeout, tried again") << 50 << 400 << true;
        QTest::newRow("longer than every try: reported") << 20 << 3000 << false;
    }
    void aPostWaitsForAnotherWritersLock() {
        QFETCH(int, busyTimeoutMs);
        QFETCH(int, holdMs);
        QFETCH(bool, stored);
        if (TestDatabase::backend() != Backend::Sqlite)
            QSKIP("SQLite's locks only");
        TestDatabase database(QStringLiteral("locks"));
        database.installSchema();
        const auto connection = database.connect(QStringLiteral("TrainingDM"));
        const QSqlDatabase db = connection->database();
        for (const char* code : {"C1", "C2"})
            Sql::run(
                db, QStringLiteral("INSERT INTO dbo.TrainingCourse (CourseCode, CourseName) VALUES (?, 'x')"),
                {QString::fromLatin1(code)});
        // Replaces the connection's busy timeout. Zero keeps whatever the program set.
        if (busyTimeoutMs > 0)
            Sql::execDirect(db, QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMs));
        const MsgLangRes messages = BuiltInMessages::mainWindow();
        ScriptedPrompt prompt;
        TTrainingDataModule dm(db, connection->dialect(), userWith(QStringLiteral("Tester"), "Insert/Delete"),
                               messages, prompt);
        DataSet& courses = *dm.CourseTable;
        QVERIFY(courses.locate(QStringLiteral("C1")));
        courses.setValue(QStringLiteral("CourseName"), QStringLiteral("mine"));

        QSemaphore taken;
        const auto holder = holdWriteLock(database, holdMs, taken);
        // Blocks until the other workstation holds the lock.
        taken.acquire();
        if (stored) {
            courses.post();
        } else {
            try {
                courses.post();
                QFAIL("stored while another workstation held the lock");
            } catch (const DatabaseError& e) {
                QVERIFY2(e.text().contains(QStringLiteral("locked")), qPrintable(e.text()));
            }
            // After the refusal the data set is still in Edit, with "mine" kept, so the user loses
            // nothing.
            QCOMPARE(courses.state(), DataSet::State::Edit);
            QCOMPARE(courses.text(QStringLiteral("CourseName")), QStringLiteral("mine"));
            holder->wait();
            courses.post(); // the user tries again once the other one is done
        }
        holder->wait();
        const auto name = [&](const char* code) {
            return Sql::scalar(
                       db, QStringLiteral("SELECT CourseName FROM dbo.TrainingCourse WHERE CourseCode = ?"),
                       {QString::fromLatin1(code)})
                .toString();
        };
        // Both writes reached the file: C1 by this workstation and C2 by the other, whose "held"
        // was not overwritten.
        QCOMPARE(name("C1"), QStringLiteral("mine"));
        QCOMPARE(name("C2"), QStringLiteral("held"));
    }
};

QTEST_GUILESS_MAIN(TestSqliteLocks)
#include "tst_sqlitelocks.moc"
