// A report's datasets: the fields a template may name and no others, and a detail's rows found
// for each master row through an index built once (rows without a master row belong nowhere).
#include "reports/ReportData.h"

#include <QtTest>

using Kind = ResultStore::Kind;

class TestReportData : public QObject {
    Q_OBJECT

    static std::shared_ptr<ResultStore> questions() {
        auto rows = std::make_shared<ResultStore>(std::vector<ResultStore::Column>{
            {"QuestionID", Kind::Integer}, {"Question", Kind::Text}, {"Hidden", Kind::Text}});
        rows->appendRow({1, "First?", "x"});
        rows->appendRow({2, "Second?", "y"});
        rows->appendRow({3, "Third?", "z"});
        return rows;
    }
    static std::shared_ptr<ResultStore> answers() {
        auto rows = std::make_shared<ResultStore>(
            std::vector<ResultStore::Column>{{"QuestionID", Kind::Text}, {"Answer", Kind::Text}});
        rows->appendRow({"2", "b1"});
        rows->appendRow({"1", "a1"});
        rows->appendRow({"2", "b2"});
        rows->appendRow({QVariant(), "nobody's"});
        return rows;
    }

private slots:
    void offersTheNamedFieldsOnly() {
        const ReportDataSet set(QStringLiteral("_QuestionDataSet"), questions(), {"QuestionID", "Question"});
        QVERIFY(set.offers(QStringLiteral("question")));
        QVERIFY(!set.offers(QStringLiteral("Hidden")));
        QCOMPARE(set.value(1, QStringLiteral("Question")).toString(), QStringLiteral("Second?"));
        QVERIFY(!set.value(1, QStringLiteral("Hidden")).isValid());
        QVERIFY(!set.value(9, QStringLiteral("Question")).isValid());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 ReportDataSet(QStringLiteral("_X"), questions(), {"NoSuchColumn"}));
    }

    void detailRowsAreFoundPerMasterRow() {
        ReportData data;
        data.add(ReportDataSet(QStringLiteral("_QuestionDataSet"), questions()));
        ReportDataSet& detail = data.add(ReportDataSet(QStringLiteral("_AnswersDataSet"), answers()));
        detail.linkTo(QStringLiteral("_QuestionDataSet"), QStringLiteral("QuestionID"),
                      QStringLiteral("QuestionID"));
        const ReportDataSet* master = data.find(QStringLiteral("_questiondataset"));
        QVERIFY(master);
        const ReportDataSet* linked = data.find(QStringLiteral("_AnswersDataSet"));
        QVERIFY(linked->isDetail());
        QCOMPARE(linked->master(), QStringLiteral("_QuestionDataSet"));
        // A whole number and its text are the same key; the detail's own order is kept.
        QCOMPARE(linked->rowsOf(*master, 0), (std::vector<int>{1}));
        QCOMPARE(linked->rowsOf(*master, 1), (std::vector<int>{0, 2}));
        QVERIFY(linked->rowsOf(*master, 2).empty()); // "print if detail empty" sees this
        QVERIFY(!data.find(QStringLiteral("_Other")));
        // Without a link, every row belongs.
        QCOMPARE(master->rowsOf(*master, 0), (std::vector<int>{0, 1, 2}));
    }
};

QTEST_MAIN(TestReportData)
#include "tst_reportdata.moc"
