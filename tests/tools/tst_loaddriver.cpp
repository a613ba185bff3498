// The load driver: eight clients at once on one database of the run's backend, each with its
// own connection and data layer, and every check it makes afterwards; and the check that puts
// one row's committed changes in order, on its own.
#include "TestDatabase.h"
#include "load/LoadChecks.h"
#include "load/LoadRun.h"

#include <QtTest>

using Edges = std::vector<std::pair<QString, QString>>;
Q_DECLARE_METATYPE(Edges)

class TestLoadDriver : public QObject {
    Q_OBJECT

private slots:
    void changesLineUpFromTheFirstValueToTheLast_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<Edges>("edges");
        QTest::addColumn<bool>("inOrder");
        const QString gone = LoadLedger::absent();
        QTest::newRow("untouched") << "a"
                                   << "a" << Edges{} << true;
        QTest::newRow("changed behind the ledger's back") << "a"
                                                          << "b" << Edges{} << false;
        QTest::newRow("one after another") << "a"
                                           << "c" << Edges{{"b", "c"}, {"a", "b"}} << true;
        QTest::newRow("inserted, changed, deleted")
            << gone << gone << Edges{{gone, "x"}, {"x", "y"}, {"y", gone}} << true;
        QTest::newRow("lost update: two changes from one value")
            << "a"
            << "c" << Edges{{"a", "b"}, {"a", "c"}} << false;
        QTest::newRow("committed but not stored") << "a"
                                                  << "a" << Edges{{"a", "b"}} << false;
        QTest::newRow("back and forth between levels")
            << "Read only"
            << "Update" << Edges{{"Read only", "Update"}, {"Update", "Read only"}, {"Read only", "Update"}}
            << true;
        QTest::newRow("a cycle apart from the rest")
            << "a"
            << "b" << Edges{{"a", "b"}, {"x", "y"}, {"y", "x"}} << false;
    }
    void changesLineUpFromTheFirstValueToTheLast() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(Edges, edges);
        QFETCH(bool, inOrder);
        QCOMPARE(LoadChecks::formSequence(start, end, edges), inOrder);
    }

    void eightClientsLeaveAConsistentDatabase() {
        SKILLORY_REQUIRE_BACKEND();
        TestDatabase database(QStringLiteral("load"));
        LoadPlan plan;
        plan.settingsPath = database.settingsPath();
        plan.clients = 8;
        plan.operations = 1000;
        plan.seconds = 150;
        plan.seed = 20261217;
        const LoadResult result = LoadRun::run(plan);
        QString report;
        QTextStream out(&report);
        LoadRun::print(result, out);
        qInfo().noquote() << report;

        QVERIFY2(result.passed(), qPrintable(result.problems.mid(0, 20).join(QLatin1Char('\n'))));
        QCOMPARE(result.ledger.operations(), plan.clients * plan.operations);
        QCOMPARE(result.ledger.count(Outcome::Other), 0);
        // The run met every case it checks: stored changes, another user's change in between,
        // and a right that says no.
        QVERIFY(result.ledger.count(Outcome::Committed) > plan.operations);
        QVERIFY(result.ledger.count(Outcome::RefusedConcurrent) > 0);
        QVERIFY(result.ledger.count(Outcome::RefusedRights) > 0);
        QVERIFY(result.ledger.count(Outcome::Read) > 0);
    }
};

QTEST_GUILESS_MAIN(TestLoadDriver)
#include "tst_loaddriver.moc"
