// The record toolbar's navigation on a master table larger than the rows it holds at once,
// and on a short one: the ways out of a row are enabled exactly while there is a row that way,
// also while the record is being edited.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "engine/DataSet.h"
#include "engine/Sql.h"
#include "windows/RecordToolbar.h"

#include <QAction>
#include <QtTest>

class TestRecordToolbar : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;
    ScriptedPrompt prompt;

    std::unique_ptr<DataSet> departments(int rows) {
        for (int i = 1; i <= rows; ++i)
            Sql::run(
                conn->database(),
                QStringLiteral("INSERT INTO dbo.Department (DepartmentNo, DepartmentName) VALUES (?, ?)"),
                {QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Dept %1").arg(i)});
        auto set = std::make_unique<DataSet>(QStringLiteral("DepartmentTable"),
                                             TableCatalogue::get(QStringLiteral("Department")),
                                             conn->database(), conn->dialect());
        set->setPrompt(&prompt);
        set->open();
        return set;
    }

    // "back" and "on": whether First/Prior and Next/Last are enabled; they always go in pairs.
    static QString ways(const RecordToolbar& bar) {
        const bool back = bar.action(RecordToolbar::First)->isEnabled();
        const bool on = bar.action(RecordToolbar::Next)->isEnabled();
        if (back != bar.action(RecordToolbar::Prior)->isEnabled() ||
            on != bar.action(RecordToolbar::Last)->isEnabled())
            return QStringLiteral("unpaired");
        return QStringLiteral("%1%2").arg(back ? "back" : "-", on ? "+on" : "+-");
    }

private slots:
    void init() {
        testDb = std::make_unique<TestDatabase>(QStringLiteral("tb"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        prompt = ScriptedPrompt();
    }
    void cleanup() {
        conn.reset();
        testDb.reset();
    }

    void stepsDisableTheWayOutWhenTheyLandOnAnEnd_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("held at once") << 3;
        QTest::newRow("more than one window") << 40;
    }
    void stepsDisableTheWayOutWhenTheyLandOnAnEnd() {
        QFETCH(int, rows);
        auto set = departments(rows);
        RecordToolbar bar(QStringLiteral("Bar"), set.get());
        bar.action(RecordToolbar::First)->trigger();
        QCOMPARE(ways(bar), QStringLiteral("-+on"));
        bar.action(RecordToolbar::Next)->trigger();
        QCOMPARE(ways(bar), QStringLiteral("back+on"));
        for (int i = 2; i < rows; ++i)
            bar.action(RecordToolbar::Next)->trigger();
        // On the last row at once, not one press later.
        QCOMPARE(set->text(QStringLiteral("DepartmentNo")),
                 QStringLiteral("D%1").arg(rows, 3, 10, QLatin1Char('0')));
        QCOMPARE(ways(bar), QStringLiteral("back+-"));
        for (int i = 1; i < rows; ++i)
            bar.action(RecordToolbar::Prior)->trigger();
        QCOMPARE(set->text(QStringLiteral("DepartmentNo")), QStringLiteral("D001"));
        QCOMPARE(ways(bar), QStringLiteral("-+on"));
        bar.action(RecordToolbar::Last)->trigger();
        QCOMPARE(ways(bar), QStringLiteral("back+-"));
    }

    // The toolbar asks the database whether there is a row past the ones held; a failing
    // database leaves the way open instead of ending the program.
    void anUnreadableTableLeavesTheWayOpen() {
        auto set = departments(40);
        RecordToolbar bar(QStringLiteral("Bar"), set.get());
        bar.action(RecordToolbar::First)->trigger();
        while (set->currentIndex() < set->rowCount() - 1)
            bar.action(RecordToolbar::Next)->trigger(); // the last row held, not the table's last
        Sql::run(conn->database(), QStringLiteral("DROP TABLE dbo.Department"));
        bar.updateActions();
        QCOMPARE(ways(bar), QStringLiteral("back+on"));
    }

    void aSingleRowHasNoWayOut() {
        auto set = departments(1);
        RecordToolbar bar(QStringLiteral("Bar"), set.get());
        bar.action(RecordToolbar::Last)->trigger();
        QCOMPARE(ways(bar), QStringLiteral("-+-"));
    }

    void aMoveWhileEditingStoresTheRecordFirst() {
        auto set = departments(3);
        RecordToolbar bar(QStringLiteral("Bar"), set.get());
        bar.action(RecordToolbar::First)->trigger();
        bar.action(RecordToolbar::Edit)->trigger();
        set->setValue(QStringLiteral("DepartmentName"), QStringLiteral("Renamed"));
        QCOMPARE(ways(bar), QStringLiteral("-+on"));
        bar.action(RecordToolbar::Next)->trigger();
        QCOMPARE(set->state(), DataSet::State::Browse);
        QCOMPARE(set->text(QStringLiteral("DepartmentNo")), QStringLiteral("D002"));
        QCOMPARE(Sql::scalar(
                     conn->database(),
                     QStringLiteral("SELECT DepartmentName FROM dbo.Department WHERE DepartmentNo = 'D001'"))
                     .toString(),
                 QStringLiteral("Renamed"));

        // A new record can leave either way once stored.
        bar.action(RecordToolbar::Insert)->trigger();
        QCOMPARE(ways(bar), QStringLiteral("back+on"));
        set->setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D000"));
        bar.action(RecordToolbar::Last)->trigger();
        QCOMPARE(set->state(), DataSet::State::Browse);
        QCOMPARE(Sql::scalar(conn->database(), QStringLiteral("SELECT count(*) FROM dbo.Department")).toInt(),
                 4);
    }
};

QTEST_MAIN(TestRecordToolbar)
#include "tst_recordtoolbar.moc"
