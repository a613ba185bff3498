// A streamed reading on the run's backend, through the database's own client library and
// through QtSql: bound values stay values, a stop keeps the rows that came, a refusal brings the
// database's words, and the connection is left fit for other work every time.
#include "TestDatabase.h"
#include "engine/PgCursorReader.h"
#include "engine/QueryStreamer.h"
#include "engine/Sql.h"
#include "engine/SqliteReader.h"

#include <QtTest>

namespace {

// This is the label every row carries and the only filter value that lets rows through. Its two
// apostrophes show that values travel bound rather than spliced into the text.
const QString Apostrophes = QStringLiteral("O'Neil's");

// Counts to the first value; every row carries the second; no row unless the third value is
// O'Neil's. The texts reach the statement only as values. A DISTINCT statement is read another
// way on PostgreSQL, so both kinds are read.
BoundStatement counting(int count, const QString& filter, bool distinct = false) {
    // The placeholders are bound in order: the count limit, the label, then the filter. The filter
    // is compared with the literal O'Neil's, so any other text yields no rows. The lines are
    // joined by CRLF.
    const QString counted =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)\r\n"
                       "SELECT i AS Number, ? AS Label FROM n WHERE ? = 'O''Neil''s'");
    if (!distinct)
        return {counted, {count, Apostrophes, filter}};
    // The DISTINCT form wraps the same statement and orders by Number, so its rows still come as
    // 1..count with the same three values.
    return {QStringLiteral("SELECT DISTINCT Number, Label FROM (%1) counted\r\nORDER BY Number").arg(counted),
            {count, Apostrophes, filter}};
}

// This is the column layout every reading is stored in, matching the SELECT's Number, Label order.
const std::vector<ResultStore::Column> Columns{{QStringLiteral("Number"), ResultStore::Kind::Integer},
                                               {QStringLiteral("Label"), ResultStore::Kind::Text}};

// The reading's connection, checked just before it closes: a statement still runs on it, and
// on PostgreSQL it holds no cursor, so no reading was left half done on the server.
class ProbedConnection : public QueryConnection {
public:
    // The wrapper takes ownership of the factory's connection. finding points into the Reading
    // that owns the streamer, so it must outlive every connection the streamer opens.
    ProbedConnection(std::unique_ptr<QueryConnection> connection, QString* finding)
        : connection_(std::move(connection)), finding_(finding) {}
    // Runs when the streamer lets the connection go. On PostgreSQL it counts open cursors;
    // elsewhere a trivial SELECT only proves the connection still answers. A DatabaseError's text
    // replaces the finding instead of leaving the destructor.
    ~ProbedConnection() override {
        try {
            const QString check = TestDatabase::backend() == Backend::PostgreSql
                                      ? QStringLiteral("SELECT COUNT(*) FROM pg_cursors")
                                      : QStringLiteral("SELECT 0");
            const int open = Sql::scalar(database(), check).toInt();
            *finding_ = open == 0 ? QStringLiteral("fit") : QStringLiteral("%1 cursors left open").arg(open);
        } catch (const DatabaseError& e) {
            *finding_ = e.text();
        }
    }
    QSqlDatabase database() const override { return connection_->database(); }

private:
    std::unique_ptr<QueryConnection> connection_;
    QString* finding_;
};

// One streamer on the run's database and what its last reading gave.
struct Reading {
    // native chooses the backend's own client library over QtSql. The schema makes the database
    // exist. Every connection the streamer asks for is opened from the settings file and wrapped
    // in a probe that reports into connectionAfterwards.
    explicit Reading(bool native) {
        db.installSchema(); // an embedded database exists once it has its tables
        const ConnectionFactory open = TrainingDatabase::factory(db.settingsPath());
        streamer = std::make_unique<QueryStreamer>([this, open](const QString& name) {
            return std::make_unique<ProbedConnection>(open(name), &connectionAfterwards);
        });
        streamer->setNativeReading(native);
        // Batches are appended to rows in the order they arrive, and their sizes are kept for the
        // batching checks.
        QObject::connect(streamer.get(), &QueryStreamer::rowsArrived,
                         [this](std::shared_ptr<ResultStore> batch) {
                             batchSizes << batch->rowCount();
                             rows.append(std::move(*batch));
                         });
        // done is true only for a reading that ran to its end, and why carries the database's text
        // on a refusal. ended releases the wait in run.
        QObject::connect(streamer.get(), &QueryStreamer::finished, [this](bool done, const QString& why) {
            complete = done;
            error = why;
            ended = true;
        });
    }

    // All results are cleared before starting, so a Reading can be run more than once. run spins
    // the event loop for up to a minute and returns false if finished never arrives.
    bool run(const BoundStatement& statement, int batchRows = 1000) {
        rows = ResultStore(Columns);
        batchSizes.clear();
        ended = complete = false;
        error.clear();
        connectionAfterwards.clear();
        streamer->start(statement, Columns, batchRows);
        return QTest::qWaitFor([this] { return ended; }, 60000);
    }

    TestDatabase db{QStringLiteral("stream")};
    ResultStore rows{Columns};
    QList<int> batchSizes;
    bool ended = false;
    bool complete = false;
    QString error;
    QString connectionAfterwards;
    // Members are destroyed in reverse order, so the streamer and its probed connection go before
    // rows and connectionAfterwards, which its last writes still reach.
    std::unique_ptr<QueryStreamer> streamer; // last: goes first, before what its reading writes to
};

// Gives four data rows: each reader with a plain and a DISTINCT statement.
void addReadings() {
    QTest::addColumn<bool>("native");
    QTest::addColumn<bool>("distinct");
    for (const bool distinct : {false, true}) {
        const char* kind = distinct ? "DISTINCT" : "plain";
        QTest::addRow("own client library, %s", kind) << true << distinct;
        QTest::addRow("QtSql, %s", kind) << false << distinct;
    }
}

} // namespace

class TestQueryStreamer : public QObject {
    Q_OBJECT
private slots:
    // Gives twelve data rows: two statement kinds, two readers and three filters.
    void boundValuesStayValues_data() {
        QTest::addColumn<bool>("native");
        QTest::addColumn<bool>("distinct");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("expectedRows");
        for (const bool distinct : {false, true})
            for (const bool native : {true, false}) {
                const QByteArray reading = QByteArray(native ? "own client library" : "QtSql") +
                                           (distinct ? ", DISTINCT" : ", plain");
                QTest::addRow("%s, the same text", reading.constData())
                    << native << distinct << Apostrophes << 2500;
                QTest::addRow("%s, the text cut at its apostrophe", reading.constData())
                    << native << distinct << QStringLiteral("O") << 0;
                // Spliced into the text, this filter would make the condition true for every row.
                // Bound as a value it matches nothing.
                QTest::addRow("%s, a text that would end the quote", reading.constData())
                    << native << distinct << QStringLiteral("x' OR 'a' = 'a") << 0;
            }
    }
    void boundValuesStayValues() {
        SKILLORY_REQUIRE_BACKEND();
        QFETCH(bool, native);
        QFETCH(bool, distinct);
        QFETCH(QString, filter);
        QFETCH(int, expectedRows);
        Reading reading(native);
        QVERIFY(reading.run(counting(2500, filter, distinct)));
        QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
        QVERIFY(reading.complete);
        QCOMPARE(reading.rows.rowCount(), expectedRows);
        // 100 + 1000 + 1000 + 400 = 2500: the first batch is small even though the batch size
        // asked for is 1000.
        if (expectedRows > 0) // a small first batch, then full ones, in the statement's order
            QCOMPARE(reading.batchSizes, (QList<int>{100, 1000, 1000, 400}));
        for (int r = 0; r < reading.rows.rowCount(); ++r) {
            QCOMPARE(reading.rows.value(r, 0).toInt(), r + 1);
            QCOMPARE(reading.rows.text(r, 1), Apostrophes);
        }
        QCOMPARE(reading.connectionAfterwards, QStringLiteral("fit"));
    }

    // The own client library is the one of the run's backend: a reading through it must not
    // fall back to QtSql unnoticed.
    void ownClientLibraryReadsTheRunsBackend() {
        // Calls the backend's reader directly, without QueryStreamer, passing a stop flag that
        // stays false. Three complete rows show that the reader itself ran the statement.
        SKILLORY_REQUIRE_BACKEND();
        TestDatabase db(QStringLiteral("native"));
        db.installSchema();
        const auto connection = db.connect(QStringLiteral("native"));
        std::shared_ptr<ResultStore> read;
        BatchDelivery delivery(Columns, 100, 1000,
                               [&read](std::shared_ptr<ResultStore> batch) { read = batch; });
        const std::atomic_bool never(false);
        const ReadOutcome outcome =
            TestDatabase::backend() == Backend::PostgreSql
                ? PgCursorReader::read(connection->database(), counting(3, Apostrophes), delivery, never)
                : SqliteReader::read(connection->database(), counting(3, Apostrophes), delivery, never);
        QCOMPARE(outcome, ReadOutcome::Complete);
        QVERIFY(read);
        QCOMPARE(read->rowCount(), 3);
    }

    void stopKeepsTheRowsThatArrived_data() { addReadings(); }
    void stopKeepsTheRowsThatArrived() {
        SKILLORY_REQUIRE_BACKEND();
        QFETCH(bool, native);
        QFETCH(bool, distinct);
        Reading reading(native);
        // Asks to stop as soon as the first batch arrives. That batch's rows must stay, numbered
        // from 1 without gaps, and fewer than the million asked for may arrive.
        const auto stopAtOnce = QObject::connect(reading.streamer.get(), &QueryStreamer::rowsArrived,
                                                 [&reading] { reading.streamer->stop(); });
        const int count = 1000000;
        QVERIFY(reading.run(counting(count, Apostrophes, distinct)));
        QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
        QVERIFY(!reading.complete);
        QVERIFY(reading.rows.rowCount() >= 100);
        QVERIFY(reading.rows.rowCount() < count);
        for (int r = 0; r < reading.rows.rowCount(); ++r)
            QCOMPARE(reading.rows.value(r, 0).toInt(), r + 1);
        QCOMPARE(reading.connectionAfterwards, QStringLiteral("fit"));

        // With the stop handler gone, the same streamer reads all 2500 rows, so a stopped reading
        // does not spoil the next one.
        QObject::disconnect(stopAtOnce);
        QVERIFY(reading.run(counting(2500, Apostrophes, distinct)));
        QVERIFY(reading.complete);
        QCOMPARE(reading.rows.rowCount(), 2500);
    }

    void refusalBringsTheDatabasesWords_data() { addReadings(); }
    void refusalBringsTheDatabasesWords() {
        SKILLORY_REQUIRE_BACKEND();
        QFETCH(bool, native);
        QFETCH(bool, distinct);
        Reading reading(native);
        // Names a missing table, with or without DISTINCT. The error must name the table, no rows
        // may arrive, and the connection must still answer afterwards.
        QVERIFY(reading.run({QStringLiteral("SELECT %1 Number, Label FROM NoSuchTable WHERE Label = ?")
                                 .arg(distinct ? QStringLiteral("DISTINCT") : QString()),
                             {Apostrophes}}));
        QVERIFY(!reading.complete);
        QVERIFY2(reading.error.contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive),
                 qPrintable(reading.error));
        QCOMPARE(reading.rows.rowCount(), 0);
        QCOMPARE(reading.connectionAfterwards, QStringLiteral("fit"));
    }

    // Only a question mark outside quoted text, quoted names and comments becomes $n. Numbering
    // goes past nine, so multi-digit numbers must come out whole.
    void placeholdersAreNumberedOutsideQuotesAndComments_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("numbered");
        QTest::newRow("plain") << "SELECT a FROM t WHERE b = ? AND c < ?"
                               << "SELECT a FROM t WHERE b = $1 AND c < $2";
        QTest::newRow("quoted text") << "SELECT '?', 'it''s ?' FROM t WHERE b = ?"
                                     << "SELECT '?', 'it''s ?' FROM t WHERE b = $1";
        QTest::newRow("quoted name") << "SELECT \"what?\" FROM t WHERE b = ?"
                                     << "SELECT \"what?\" FROM t WHERE b = $1";
        QTest::newRow("comments") << "SELECT a -- why?\r\nFROM t /* who? */ WHERE b = ?"
                                  << "SELECT a -- why?\r\nFROM t /* who? */ WHERE b = $1";
        QTest::newRow("ten and more") << "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                      << "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)";
    }
    void placeholdersAreNumberedOutsideQuotesAndComments() {
        QFETCH(QString, statement);
        QFETCH(QString, numbered);
        QCOMPARE(PgCursorReader::numberedPlaceholders(statement), numbered);
    }
};

QTEST_GUILESS_MAIN(TestQueryStreamer)
#include "tst_querystreamer.moc"
