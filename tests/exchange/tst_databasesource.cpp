// Another database as an import source, on the run's backend: a table the test made, read with
// every value as text, a query of the person's own, and a reading connection that cannot write.
#include "TestDatabase.h"
#include "engine/Sql.h"
#include "exchange/DatabaseSource.h"

#include <QSqlDatabase>
#include <QtTest>

namespace {

// True when the run's backend is PostgreSQL. choices() treats every other backend as SQLite, so
// table names, blob literals and the expected texts all switch on this one test.
bool onPostgres() {
    return TestDatabase::backend() == Backend::PostgreSql;
}

// Gathers every row the source hands over, the title row first, since the callback always returns
// true to keep reading. When read fails it gives an empty list, so a caller can check failure by
// emptiness and find the reason in error.
QList<QStringList> readAll(DatabaseSource& source, QString* error) {
    QList<QStringList> table;
    const bool read = source.read(
        [&table](int, const QStringList& cells) {
            table << cells;
            return true;
        },
        error);
    return read ? table : QList<QStringList>();
}

} // namespace

// Each test opens a DatabaseSource on the database that initTestCase filled. conn has to stay open
// while choices() runs, because choices() takes the PostgreSQL connection settings from it.
class TestDatabaseSource : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;

    // The test database as the person would name it in the import wizard.
    DatabaseSourceChoices choices(const QString& query = {}) const {
        // Only the fields for the chosen driver are set. On PostgreSQL they come from the open
        // setup connection, so the source reaches the same server, database and user. SQLite needs
        // only the file.
        DatabaseSourceChoices source;
        const QSqlDatabase db = conn->database();
        if (onPostgres()) {
            source.driver = DatabaseSourceChoices::Driver::Postgres;
            source.host = db.hostName();
            source.port = db.port();
            source.databaseName = db.databaseName();
            source.userName = db.userName();
        } else {
            source.driver = DatabaseSourceChoices::Driver::Sqlite;
            source.file = testDb->sqliteFile();
        }
        source.query = query;
        return source;
    }

private slots:
    // The backend check runs first. Then the setup builds one column for each kind of value the
    // source must turn into text, and two rows: the second holds NULLs and negative numbers. It
    // also makes a view, and on PostgreSQL a sequence for the read-only test.
    void initTestCase() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("source"));
        conn = testDb->connect(QStringLiteral("SourceSetup"));
        const QString table = onPostgres() ? QStringLiteral("Courses") : QStringLiteral("dbo.Courses");
        const QSqlDatabase db = conn->database();
        Sql::execDirect(db, QStringLiteral("CREATE TABLE %1 (Id INTEGER, Title VARCHAR(40), Active BOOLEAN, "
                                           "Starts DATE, Updated TIMESTAMP, Budget NUMERIC(10,2), "
                                           "Score DOUBLE PRECISION, Logo %2)")
                                .arg(table, onPostgres() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")));
        // The blob is written in each backend's literal syntax. readsEveryValueAsText expects the
        // same "0x1FA0" text back from both.
        Sql::execDirect(
            db, QStringLiteral("INSERT INTO %1 VALUES (1, 'Erste Hilfe', TRUE, '2024-03-07', "
                               "'2024-11-27 08:05:09', 1234.50, 71.5, %2)")
                    .arg(table, onPostgres() ? QStringLiteral("'\\x1fa0'") : QStringLiteral("X'1FA0'")));
        Sql::execDirect(db, QStringLiteral("INSERT INTO %1 VALUES (2, 'Forklift', FALSE, NULL, NULL, -0.5, "
                                           "-0.125, NULL)")
                                .arg(table));
        // The view is here so that listsTablesAndViews finds a view next to the table.
        Sql::execDirect(db, QStringLiteral("CREATE VIEW %1 AS SELECT Title FROM Courses WHERE Active")
                                .arg(onPostgres() ? QStringLiteral("ActiveCourses")
                                                  : QStringLiteral("dbo.ActiveCourses")));
        if (onPostgres())
            Sql::execDirect(db, QStringLiteral("CREATE SEQUENCE Numbers"));
    }
    // The setup connection is released before the TestDatabase it came from.
    void cleanupTestCase() {
        conn.reset();
        testDb.reset();
    }

    void listsTablesAndViews() {
        QString error;
        const QStringList tables = DatabaseSource::tables(choices(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // PostgreSQL folds unquoted names to lower case, so its expected names are lower case.
        // Both lists hold the view and the table in name order.
        const QStringList expected =
            onPostgres() ? QStringList{"activecourses", "courses"} : QStringList{"ActiveCourses", "Courses"};
        QCOMPARE(tables, expected);
    }

    // Every value as the import reads it; where the backend keeps a type as something else
    // (SQLite: truth values as 1 and 0, moments and exact decimals as stored), as it keeps it.
    void readsEveryValueAsText() {
        // The table name is given as each backend reports it: folded to lower case on PostgreSQL.
        const QString table = onPostgres() ? QStringLiteral("courses") : QStringLiteral("Courses");
        DatabaseSource source(choices(), table, 0);
        QString error;
        const QList<QStringList> read = readAll(source, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(read.size(), 3);
        // The titles are lower-cased before comparing, because PostgreSQL reports folded column
        // names.
        QCOMPARE(read[0].join(QLatin1Char(',')).toLower(),
                 QStringLiteral("id,title,active,starts,updated,budget,score,logo"));
        if (onPostgres()) {
            // PostgreSQL gives truth values as True/False and timestamps with a "T". NUMERIC(10,2)
            // keeps both decimals, the blob comes as 0x-prefixed hex, and each NULL becomes an
            // empty text.
            QCOMPARE(read[1], (QStringList{"1", "Erste Hilfe", "True", "2024-03-07", "2024-11-27T08:05:09",
                                           "1234.50", "71.5", "0x1FA0"}));
            QCOMPARE(read[2], (QStringList{"2", "Forklift", "False", "", "", "-0.50", "-0.125", ""}));
        } else {
            QCOMPARE(read[1], (QStringList{"1", "Erste Hilfe", "1", "2024-03-07", "2024-11-27 08:05:09",
                                           "1234.5", "71.5", "0x1FA0"}));
            QCOMPARE(read[2], (QStringList{"2", "Forklift", "0", "", "", "-0.5", "-0.125", ""}));
        }
    }

    void readsTheQueryOfThePersonsOwn() {
        // No table name is given, so the person's query is read. Forklift comes first because rows
        // are ordered by Score (-0.125 before 71.5), and mid(1) drops the title row.
        DatabaseSource source(
            choices(QStringLiteral(
                "WITH c AS (SELECT Title, Score FROM Courses) SELECT Title FROM c ORDER BY Score")),
            {}, 0);
        QString error;
        const QList<QStringList> read = readAll(source, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(read.mid(1), (QList<QStringList>{{"Forklift"}, {"Erste Hilfe"}}));
    }

    // A query that passes the check but would change the database is refused by the server.
    void theConnectionCannotWrite() {
        // On SQLite the read-only file already stops writes, so only PostgreSQL has a writing
        // query to try.
        if (!onPostgres())
            QSKIP("SQLite files are opened read-only; no query the check lets through writes there.");
        // nextval is a SELECT but advances the sequence. The server refuses it inside a read-only
        // transaction, so readAll returns nothing and the error names the cause.
        DatabaseSource source(choices(QStringLiteral("SELECT nextval('Numbers')")), {}, 0);
        QString error;
        QVERIFY(readAll(source, &error).isEmpty());
        QVERIFY2(error.contains(QLatin1String("read-only transaction")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseSource)
#include "tst_databasesource.moc"
