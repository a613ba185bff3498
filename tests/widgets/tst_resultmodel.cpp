// The result model: batches arrive as rows inserted at the end (never a reset while a search
// runs), values written as the record pages write them, captions as the grid names them.
#include "widgets/ResultModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using Kind = ResultStore::Kind;
using Shown = FieldFormat::Kind;

// Each slot builds its own ResultModel over the columns from stored(); a QAbstractItemModelTester
// attached to it checks every change signal against the model's state and reports breaches as
// QtTest failures, so the comparisons here need only cover values and counts.
class TestResultModel : public QObject {
    Q_OBJECT

    static std::vector<ResultStore::Column> stored() {
        // Store column indices follow this order: 0 RequestID, 1 RequestDate, 2 BudgetCost, 3
        // FullName; the grouped test's groupColumns {3, 1} rely on it.
        return {{"RequestID", Kind::Integer},
                {"RequestDate", Kind::DateTime},
                {"BudgetCost", Kind::Real},
                {"FullName", Kind::Text}};
    }
    // Row i carries RequestID i and FullName "Name i" with a fixed date and cost, so a cell tells
    // which store row it came from; a count of 0 yields a store with the columns and no rows.
    static ResultStore batch(int from, int count) {
        ResultStore rows(stored());
        for (int i = from; i < from + count; ++i)
            rows.appendRow(
                {i, QDateTime(QDate(2026, 12, 31), QTime(14, 5)), 1234.5, QStringLiteral("Name %1").arg(i)});
        return rows;
    }

private slots:
    void batchesAreInsertedAtTheEnd() {
        // Shown in the grid's order, not the store's; a column without caption shows its field.
        ResultModel model(stored(), {{"Employee Name", "FullName", Shown::Text},
                                     {"Request #", "RequestID", Shown::Integer},
                                     {"", "RequestDate", Shown::Date},
                                     {"Budget Cost", "BudgetCost", Shown::Money}});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.append(batch(0, 100));
        model.append(batch(100, 400));
        // The empty batch must not emit rowsInserted, which is why exactly two insertions are
        // expected below.
        model.append(batch(500, 0));
        QCOMPARE(model.rowCount(), 500);
        QCOMPARE(inserted.size(), 2);
        // rowsInserted passes (parent, first, last); the second batch of 400 lands after the first
        // 100, so first is 100 and last is 100 + 400 - 1 = 499.
        QCOMPARE(inserted.at(1).at(1).toInt(), 100);
        QCOMPARE(inserted.at(1).at(2).toInt(), 499);
        QCOMPARE(reset.size(), 0);

        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Employee Name"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("RequestDate"));
        const QModelIndex name = model.index(499, 0);
        QCOMPARE(name.data().toString(), QStringLiteral("Name 499"));
        // Grid column 1 is "Request #", and ValueRole returns the stored integer rather than
        // display text.
        QCOMPARE(model.index(499, 1).data(ResultModel::ValueRole).toInt(), 499);
        QCOMPARE(model.index(3, 2).data().toString(),
                 FieldFormat::toText(Shown::Date, QDateTime(QDate(2026, 12, 31), QTime(14, 5))));
        // Money cells follow the current locale's currency format and are right-aligned, while
        // text cells stay left-aligned.
        QCOMPARE(model.index(3, 3).data().toString(), QLocale().toCurrencyString(1234.5));
        QCOMPARE(model.index(3, 3).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(model.index(3, 0).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignLeft | Qt::AlignVCenter));

        // clear is the one operation here that resets, so the reset count goes from 0 to 1.
        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(reset.size(), 1);
    }

    // Grouped, the rows hang under one line per group; the tree holds together for views.
    void groupedRowsHangUnderTheirGroups() {
        // Twelve rows: names cycle through four values (i % 4) and days alternate between 1 and 2
        // January (i % 2), so each name holds three rows; for Name 1 these are rows 1, 5 and 9.
        ResultModel model(
            stored(), {{"Request #", "RequestID", Shown::Integer}, {"Employee", "FullName", Shown::Text}});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ResultStore rows(stored());
        for (int i = 0; i < 12; ++i)
            rows.appendRow({i, QDateTime(QDate(2026, 1, 1 + i % 2), QTime(8, 0)), double(i % 3),
                            QStringLiteral("Name %1").arg(i % 4)});
        model.append(std::move(rows));
        ResultView::Spec spec;
        spec.groupColumns = {3, 1}; // by name, then by day
        spec.sort = {{0, true}};
        model.setArrangement(ResultView::arrange(model.rows(), model.rows().rowCount(), spec));
        QVERIFY(model.grouped());
        QCOMPARE(model.rowCount(), 4);
        const QModelIndex name1 = model.index(1, 0);
        QVERIFY(model.isGroup(name1));
        QCOMPARE(name1.data().toString(), QStringLiteral("Employee: Name 1 (3)"));
        QCOMPARE(model.rowCount(name1), 1); // rows 1, 5, 9 all fall on the second day
        const QModelIndex day = model.index(0, 0, name1);
        QVERIFY(model.isGroup(day));
        QCOMPARE(model.rowCount(day), 3);
        const QModelIndex first = model.index(0, 0, day);
        QCOMPARE(first.data().toString(), QStringLiteral("9")); // descending request numbers
        QCOMPARE(model.storeRow(first), 9);
        QCOMPARE(model.indexOfStoreRow(5), model.index(1, 0, day));
        QCOMPARE(model.parent(first), day);
        QCOMPARE(model.parent(day), name1);

        model.showStoreOrder();
        QVERIFY(!model.grouped());
        QCOMPARE(model.rowCount(), 12);
    }
};

QTEST_MAIN(TestResultModel)
#include "tst_resultmodel.moc"
