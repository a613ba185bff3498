// Training costs: each event's cost shared among its trainees' departments by head count, events
// without trainees unassigned, canceled events' budget released, the period's edges, and totals
// that equal the sum of the events' own costs to the cent in every dimension.
#include "TestDatabase.h"
#include "domain/TrainingCostQuery.h"
#include "engine/ResultStore.h"
#include "engine/Sql.h"

#include <QtTest>

using Dimension = TrainingCostQuery::Dimension;
// Registering the enum lets QTest carry a Dimension in a data column, which
// everyDimensionAddsUpToTheTotals_data and QFETCH depend on.
Q_DECLARE_METATYPE(TrainingCostQuery::Dimension)

namespace {
qint64 cents(double amount) {
    return qRound64(amount * 100);
}
} // namespace

class TestTrainingCosts : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    // The connection is opened from testDb, so cleanup resets it before the database it belongs
    // to.
    std::unique_ptr<TrainingDatabase> conn;

    QSqlDatabase db() const { return conn->database(); }
    // Each call builds a fresh query in which "Canceled" is the status whose budget is released.
    // C's budget is left out of the totals, while C's actual cost is still counted.
    TrainingCostQuery query() const {
        return TrainingCostQuery(db(), conn->dialect(), {QStringLiteral("Canceled")});
    }
    // Inserts one event at midnight on its start date, then one trainee row per entry in
    // departments. A null type or department pointer becomes a typed string NULL, and an empty
    // list leaves the event with no trainees.
    void event(const char* no, QDate start, QVariant budget, QVariant actual, const char* type,
               const char* course, const char* status, std::initializer_list<const char*> departments) {
        Sql::run(db(),
                 QStringLiteral(
                     "INSERT INTO dbo.TrainingEvent (EventNo, ScheduledStartDate, BudgetCost, ActualCost, "
                     "EventTypeCode, CourseCode, Status) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(no), QDateTime(start, QTime(0, 0)), budget, actual,
                  type ? QVariant(QString::fromLatin1(type)) : QVariant(QMetaType(QMetaType::QString)),
                  QString::fromLatin1(course), QString::fromLatin1(status)});
        // Numbering restarts for every event, so each event's trainees are T1, T2, and so on.
        int n = 0;
        for (const char* d : departments)
            Sql::run(db(),
                     QStringLiteral("INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee, DepartmentCode) "
                                    "VALUES (?, ?, ?)"),
                     {QString::fromLatin1(no), QStringLiteral("T%1").arg(++n),
                      d ? QVariant(QString::fromLatin1(d)) : QVariant(QMetaType(QMetaType::QString))});
    }

private slots:
    // Runs before every test, so each test gets a new "cost" database with two departments, two
    // event types and the same seven events.
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("cost"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        Sql::run(db(), QStringLiteral("INSERT INTO dbo.Department (DepartmentNo, DepartmentName) VALUES "
                                      "('D1', 'Sales'), ('D2', 'Operations')"));
        Sql::run(db(), QStringLiteral("INSERT INTO dbo.TrainingEventType (TypeCode, TypeDescription) VALUES "
                                      "('T1', 'Classroom'), ('T2', 'Online')"));
        // A has three trainees, two in D1 and one in D2, so D1 gets two thirds (66.67 / 60) and D2
        // gets one third (33.33 / 30).
        event("A", QDate(2024, 1, 1), 100, 90, "T1", "C1", "Completed", {"D1", "D2", "D1"});
        // B has no trainees, so its whole cost (50.10 / 40.05) goes to the unassigned line.
        event("B", QDate(2024, 2, 10), 50.10, 40.05, "T1", "C1", "Completed", {});
        // C is canceled on the period's last day: its budget of 70 is released, but its actual
        // cost of 10 still falls to D2.
        event("C", QDate(2024, 3, 31), 70, 10, "T2", "C2", "Canceled", {"D2"});
        // F has no event type and one trainee with no department, so each third is 11.11 of budget
        // and about 0.0033 of actual.
        event("F", QDate(2024, 3, 1), 33.33, 0.01, nullptr, "C2", "Planned", {"D1", "D2", nullptr});
        // G has NULL costs but still counts as an event, both in the totals and in D1's event
        // count.
        event("G", QDate(2024, 2, 2), QVariant(), QVariant(), "T2", "C2", "Planned", {"D1"}); // no costs yet
        event("D", QDate(2024, 4, 1), 1000, 1000, "T1", "C1", "Completed",
              {"D1"}); // the day after the period
        event("E", QDate(2023, 12, 31), 1000, 1000, "T1", "C1", "Completed", {"D1"}); // the day before
    }
    void cleanup() {
        conn.reset();
        testDb.reset();
    }

    // The five events inside the period are A, B, C, F and G. C is counted as an event even though
    // its budget is released, and G adds an event but no money.
    void totalsAreTheEventsOwnSums() {
        const TrainingCostQuery::Totals totals = query().totals(QDate(2024, 1, 1), QDate(2024, 3, 31));
        QCOMPARE(cents(totals.budget), cents(100 + 50.10 + 0 + 33.33)); // C canceled: no budget
        QCOMPARE(cents(totals.actual), cents(90 + 40.05 + 10 + 0.01));
        QCOMPARE(totals.events, 5);
    }

    void departmentsShareByHeadCount() {
        const auto lines = query().lines(Dimension::Department, QDate(2024, 1, 1), QDate(2024, 3, 31));
        QStringList got;
        for (const auto& l : lines)
            got << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(l.code, l.caption)
                       .arg(cents(l.budget))
                       .arg(cents(l.actual))
                       .arg(l.events);
        // Each line reads as code, caption, budget cents, actual cents and events. The two
        // blank-coded lines are kept apart by their captions and sit at opposite ends of the list.
        // D1's 60.0033 and the no-department line's 0.0033 round to 6000 and 0 here.
        QCOMPARE(got, (QStringList{
                          " (no department) 1111 0 1", // F: a third each
                          "D1 Sales 7778 6000 3",      // A 2/3, F 1/3, G nothing
                          "D2 Operations 4444 4000 3", // A 1/3, C actual only, F 1/3
                          " (unassigned) 5010 4005 1", // B has no trainees
                      }));
    }

    void everyDimensionAddsUpToTheTotals_data() {
        QTest::addColumn<Dimension>("dimension");
        QTest::addColumn<QStringList>("codes");
        // The department dimension yields two empty codes: one for F's trainee without a
        // department and one for B's unassigned cost.
        QTest::newRow("department") << Dimension::Department << QStringList{"", "D1", "D2", ""};
        // F's NULL event type gives the empty code, and it comes first.
        QTest::newRow("event type") << Dimension::EventType << QStringList{"", "T1", "T2"};
        QTest::newRow("course") << Dimension::Course << QStringList{"C1", "C2"};
        QTest::newRow("month") << Dimension::Month << QStringList{"2024-01", "2024-02", "2024-03"};
        QTest::newRow("quarter") << Dimension::Quarter << QStringList{"2024 Q1"};
        QTest::newRow("year") << Dimension::Year << QStringList{"2024"};
    }
    // The line doubles are summed before rounding, which keeps the thirds whole. The actual column
    // is 60.0033 + 40.0033 + 0.0033 + 40.05 = 140.06, which matches the totals' 14006 cents,
    // whereas summing cents line by line would give 14005.
    void everyDimensionAddsUpToTheTotals() {
        QFETCH(Dimension, dimension);
        QFETCH(QStringList, codes);
        const QDate from(2024, 1, 1), to(2024, 3, 31);
        const auto lines = query().lines(dimension, from, to);
        const auto totals = query().totals(from, to);
        double budget = 0, actual = 0;
        QStringList got;
        for (const auto& l : lines) {
            budget += l.budget;
            actual += l.actual;
            got << l.code;
        }
        QCOMPARE(got, codes);
        QCOMPARE(cents(budget), cents(totals.budget));
        QCOMPARE(cents(actual), cents(totals.actual));
        // The store gets one row per line, and its Difference column holds budget minus actual,
        // checked here on the first line.
        const std::shared_ptr<ResultStore> store = TrainingCostQuery::toStore(lines);
        QCOMPARE(store->rowCount(), int(lines.size()));
        QCOMPARE(cents(store->real(0, store->columnIndex(QStringLiteral("Difference")))),
                 cents(lines[0].budget - lines[0].actual));
    }

    // Over the whole of 2024 the months are January to April, because D falls on April 1, while E
    // on 2023-12-31 stays out. March holds C and F: budget 33.33 (C's is released), actual 10 +
    // 0.01, and two events.
    void monthsAndAnEmptyPeriod() {
        const auto months = query().lines(Dimension::Month, QDate(2024, 1, 1), QDate(2024, 12, 31));
        QCOMPARE(months.size(), size_t(4)); // April's event D too
        QCOMPARE(months[2].code, QStringLiteral("2024-03"));
        QCOMPARE(cents(months[2].budget), 3333);
        QCOMPARE(cents(months[2].actual), 1001);
        QCOMPARE(months[2].events, 2);
        // A period with no events gives no lines at all and zero events in the totals.
        QVERIFY(query().lines(Dimension::Department, QDate(2030, 1, 1), QDate(2030, 12, 31)).empty());
        QCOMPARE(query().totals(QDate(2030, 1, 1), QDate(2030, 12, 31)).events, 0);
    }
};

QTEST_GUILESS_MAIN(TestTrainingCosts)
#include "tst_trainingcosts.moc"
