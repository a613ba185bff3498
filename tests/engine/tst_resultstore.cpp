// The compact result store: every kind of value read back as written, NULLs apart from empty
// values, batches joined in order, and memory close to the data's own size.
#include "engine/ResultStore.h"

#include <QtTest>

using Kind = ResultStore::Kind;

class TestResultStore : public QObject {
    Q_OBJECT

    static std::vector<ResultStore::Column> columns() {
        return {
            {"No", Kind::Integer}, {"Score", Kind::Real}, {"Start", Kind::DateTime}, {"Name", Kind::Text}};
    }

private slots:
    void valuesReadBackAsWritten() {
        ResultStore store(columns());
        const QDateTime start(QDate(2026, 3, 29), QTime(2, 30)); // a wall-clock time some zones skip
        store.appendRow({qlonglong(1) << 40, 64.5, start, QStringLiteral("Zoë O'Brien 北京")});
        store.appendRow({QVariant(), QVariant(), QVariant(), QString()});
        store.appendRow({0, 0.0, QVariant(), QVariant()});
        QCOMPARE(store.rowCount(), 3);
        QCOMPARE(store.value(0, 0).toLongLong(), qlonglong(1) << 40);
        QCOMPARE(store.value(0, 1).toDouble(), 64.5);
        QCOMPARE(store.value(0, 2).toDateTime(), start);
        QCOMPARE(store.value(0, 3).toString(), QStringLiteral("Zoë O'Brien 北京"));
        // NULL and an empty text or a zero are told apart.
        for (int c = 0; c < 3; ++c)
            QVERIFY(store.isNull(1, c));
        QVERIFY(!store.isNull(1, 3));
        QCOMPARE(store.value(1, 3).toString(), QString());
        QVERIFY(!store.isNull(2, 0));
        QCOMPARE(store.value(2, 0).toLongLong(), 0);
        QVERIFY(store.isNull(2, 3));
        QVERIFY(!store.value(2, 3).isValid());
        QCOMPARE(store.columnIndex(QStringLiteral("score")), 1);
        QCOMPARE(store.columnIndex(QStringLiteral("Nope")), -1);
    }

    void batchesJoinInOrder() {
        ResultStore all(columns());
        for (int batch = 0; batch < 3; ++batch) {
            ResultStore part(columns());
            for (int i = 0; i < 4; ++i)
                part.appendRow({batch * 4 + i, 0.5, QVariant(), QStringLiteral("row %1").arg(batch * 4 + i)});
            all.append(std::move(part));
            QCOMPARE(part.rowCount(), 0);
        }
        QCOMPARE(all.rowCount(), 12);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(all.value(i, 0).toInt(), i);
            QCOMPARE(all.text(i, 3), QStringLiteral("row %1").arg(i));
        }
    }

    // A hundred thousand rows cost about what their text does, not a QVariant per cell.
    void rowsAreHeldCompactly() {
        ResultStore store(columns());
        const int rows = 100000;
        size_t textBytes = 0;
        for (int i = 0; i < rows; ++i) {
            const QString name = QStringLiteral("Employee %1").arg(i);
            textBytes += size_t(name.size()) * 2;
            store.appendRow({i, i / 7.0, QDateTime(QDate(2026, 1, 1), QTime(8, 0)), name});
        }
        const size_t perRowNumbers = 3 * 8 + 4;
        QVERIFY2(store.bytes() <= 2 * (textBytes + rows * perRowNumbers),
                 qPrintable(QString::number(store.bytes())));
    }
};

QTEST_GUILESS_MAIN(TestResultStore)
#include "tst_resultstore.moc"
