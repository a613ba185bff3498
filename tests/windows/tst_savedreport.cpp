// A saved report handed to the program on its own (a double-click on a .skr file): it opens in the
// preview as it was saved, titled with the file's name; a file that is not a saved report gives the
// reason, naming the file, and no window.
#include "reports/PreparedReportFile.h"
#include "windows/SavedReportWindow.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

ReportDocument twoPages() {
    ReportDocumentBuilder builder;
    for (const char* text : {"Quarterly training", "Page two"}) {
        builder.startPage(QSize(2100, 2970), QPageLayout::Portrait);
        TextItem item;
        item.box = QRect(100, 100, 1500, 80);
        item.font = ReportFont{QStringLiteral("Liberation Sans"), 40, false, false, false};
        item.lines = {TextLine{QString::fromLatin1(text), QPoint(100, 160)}};
        builder.add(item);
    }
    return builder.build();
}

} // namespace

class TestSavedReport : public QObject {
    Q_OBJECT
    QTemporaryDir folder_;

private slots:
    void opensTheSavedPagesUnderTheFilesName() {
        const QString path = folder_.filePath(QStringLiteral("Training plan.skr"));
        const ReportDocument saved = twoPages();
        QString error;
        QVERIFY2(PreparedReportFile::save(saved, path, &error), qPrintable(error));

        const std::unique_ptr<ReportPreview> preview = SavedReportWindow::open(path, &error);
        QVERIFY2(preview, qPrintable(error));
        QCOMPARE(preview->windowTitle(), QStringLiteral("Training plan"));
        QCOMPARE(preview->pageCount(), 2);
        QVERIFY(preview->document() == saved);
    }

    void refusesWhatIsNotASavedReport_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text file") << QByteArray("Name;Department\nAnn;Sales\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << QByteArray("SKILLORY-PREPARED-REPORT\0\0\0\1", 28);
    }
    void refusesWhatIsNotASavedReport() {
        QFETCH(QByteArray, bytes);
        const QString path = folder_.filePath(QStringLiteral("intruder.skr"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        QString error;
        QVERIFY(!SavedReportWindow::open(path, &error));
        QVERIFY2(error.contains(QStringLiteral("intruder.skr")), qPrintable(error));
    }

    void aMissingFileIsNamed() {
        QString error;
        QVERIFY(!SavedReportWindow::open(folder_.filePath(QStringLiteral("gone.skr")), &error));
        QVERIFY2(error.contains(QStringLiteral("gone.skr")), qPrintable(error));
    }
};

QTEST_MAIN(TestSavedReport)
#include "tst_savedreport.moc"
