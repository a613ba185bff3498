// A table laid out as pages: the title and the column titles on every page, group lines, the
// footer's "Page n of m", and tables wider than the paper, scaled or continued.
#include "ReportPages.h"
#include "reports/PdfExport.h"
#include "reports/TablePages.h"

#include <QTemporaryDir>
#include <QtTest>

using ReportPages::textsByPage;

namespace {

// Builds a three-column table with `rows` data lines whose cells all differ (row 1 is "E1",
// "Person 1", "50"; row 2 is "E2", "Person 2", "51"), so every row can be found by its text on the
// pages. At the default width the three columns take 12000 in all and fit the page.
PrintedTable staff(int rows, int columnWidth = 4000) {
    PrintedTable table;
    table.columns = {{QStringLiteral("Employee No"), columnWidth, Qt::AlignLeft},
                     {QStringLiteral("Full Name"), columnWidth, Qt::AlignLeft},
                     {QStringLiteral("Score"), columnWidth, Qt::AlignRight}};
    for (int i = 0; i < rows; ++i)
        table.lines.push_back({{QStringLiteral("E%1").arg(i + 1), QStringLiteral("Person %1").arg(i + 1),
                                QString::number(50 + i)}});
    return table;
}

// Fixes the title and date so every test sees the same header text; only the wide-table choice
// varies, and it defaults to scaling.
TablePageSettings settings(TablePageSettings::WideTable wide = TablePageSettings::WideTable::ScaleToFit) {
    TablePageSettings settings;
    settings.title = QStringLiteral("Employee List");
    settings.date = QDate(2026, 12, 16);
    settings.wideTable = wide;
    return settings;
}

} // namespace

class TestTablePages : public QObject {
    Q_OBJECT

private slots:
    // A table with no rows still makes exactly one page, with the title, the column titles and the
    // footer's page count on it.
    void anEmptyTablePrintsTitleAndColumnTitles() {
        const ReportDocument document = TablePages::layout(staff(0), settings());
        QCOMPARE(document.pageCount(), 1);
        const QStringList texts = textsByPage(document).front();
        for (const char* expected : {"Employee List", "Employee No", "Full Name", "Score", "Page 1 of 1"})
            QVERIFY2(texts.contains(QLatin1String(expected)), expected);
        QCOMPARE(document.page(0).orientation, QPageLayout::Landscape);
        QCOMPARE(document.page(0).paperSize, QSize(21590, 27940)); // Letter, as the sheet lies
    }

    void columnTitlesAndTitleOnEveryPage() {
        // With 200 rows the layout must break across more than two pages, so repeated headers and
        // the footer count are checked on middle pages as well as on the first and last.
        const ReportDocument document = TablePages::layout(staff(200), settings());
        QVERIFY(document.pageCount() > 2);
        const QList<QStringList> pages = textsByPage(document);
        int rowsPrinted = 0;
        for (int page = 0; page < pages.size(); ++page) {
            QVERIFY(pages[page].contains(QStringLiteral("Employee List")));
            QVERIFY(pages[page].contains(QStringLiteral("Full Name")));
            QVERIFY(pages[page].contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size())));
            // The anchored pattern counts only cells that are exactly "Person n". A sum of exactly
            // 200 shows that no row is lost or printed twice at a page break.
            rowsPrinted +=
                int(pages[page].filter(QRegularExpression(QStringLiteral("^Person \\d+$"))).size());
        }
        QCOMPARE(rowsPrinted, 200);
        // The last row ending up on the last page shows that rows keep their order across pages.
        QVERIFY(pages.last().contains(QStringLiteral("Person 200")));
    }

    void groupLinesPrintBoldAndIndented() {
        PrintedTable table = staff(2);
        // Puts a one-cell group line with level 0 before the two data rows; the loop from index 1
        // then moves only the data rows to level 1.
        table.lines.insert(table.lines.begin(), {{QStringLiteral("Course: Welding (2)")}, true, 0});
        for (std::size_t i = 1; i < table.lines.size(); ++i)
            table.lines[i].level = 1;
        const ReportDocument document = TablePages::layout(table, settings());
        const TextItem* group = nullptr;
        const TextItem* cell = nullptr;
        for (const PageItem& item : document.page(0).items) {
            const auto* text = std::get_if<TextItem>(&item);
            if (text && text->lines.front().text == QLatin1String("Course: Welding (2)"))
                group = text;
            if (text && text->lines.front().text == QLatin1String("E1"))
                cell = text;
        }
        QVERIFY(group && cell);
        QVERIFY(group->font.bold);
        QVERIFY(!cell->font.bold);
        // The group line must lie above the first data row, as it was inserted before it.
        QVERIFY(group->box.top() < cell->box.top());
    }

    // Twelve columns of 4 cm do not fit a landscape Letter page (about 25 cm inside the margins).
    void wideTablesScaleOrContinue_data() {
        // `wide` holds the enum as an int so it can travel through the test data table; the test
        // casts it back.
        QTest::addColumn<int>("wide");
        QTest::addColumn<int>("pagesPerRowPage");
        QTest::newRow("scaled to fit") << int(TablePageSettings::WideTable::ScaleToFit) << 1;
        QTest::newRow("continued") << int(TablePageSettings::WideTable::ContinueOnNextPages) << 2;
    }
    void wideTablesScaleOrContinue() {
        QFETCH(int, wide);
        QFETCH(int, pagesPerRowPage);
        PrintedTable table;
        // Twelve columns of 4000 come to 48000, far beyond the printable width, so the layout must
        // either scale or split the columns.
        for (int c = 0; c < 12; ++c)
            table.columns.push_back({QStringLiteral("Column %1").arg(c + 1), 4000, Qt::AlignLeft});
        PrintedTable::Line line;
        for (int c = 0; c < 12; ++c)
            line.cells << QStringLiteral("v%1").arg(c + 1);
        table.lines.push_back(line);
        const TablePageSettings chosen = settings(TablePageSettings::WideTable(wide));
        const ReportDocument document = TablePages::layout(table, chosen);
        QCOMPARE(document.pageCount(), pagesPerRowPage);
        QStringList all;
        for (const QStringList& page : textsByPage(document))
            all << page;
        // Each column title and each cell appears exactly once across all pages: splitting drops
        // no column and repeats none.
        for (int c = 1; c <= 12; ++c) {
            QCOMPARE(all.count(QStringLiteral("Column %1").arg(c)), 1);
            QCOMPARE(all.count(QStringLiteral("v%1").arg(c)), 1);
        }
        // Nothing lies beyond the right margin.
        const int right = document.page(0).extent().width() - chosen.margin;
        for (int p = 0; p < document.pageCount(); ++p)
            for (const PageItem& item : document.page(p).items)
                if (const auto* text = std::get_if<TextItem>(&item))
                    QVERIFY(text->box.right() <= right);
    }

    void thePdfCarriesTitleRowsAndPageNumbers() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        QString error;
        // Writes 60 rows to a real PDF, then reads its text back with the external pdftotext tool
        // in layout mode.
        QVERIFY2(PdfExport::write(TablePages::layout(staff(60), settings()), pdf, &error), qPrintable(error));
        const QString text = ReportPages::runTool(QStringLiteral("pdftotext"),
                                                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // "Person 1 " keeps its trailing space so that "Person 10" to "Person 19" cannot satisfy
        // it; "Page 1 of" leaves out the total so the check does not depend on how many pages 60
        // rows take.
        for (const char* expected : {"Employee List", "Person 1 ", "Person 60", "Page 1 of"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
        const QList<ReportPages::PdfPage> pages = ReportPages::pdfPages(pdf);
        QVERIFY(!pages.isEmpty());
        // PDF page sizes are in points, so landscape Letter reads 792 wide and 612 high.
        QVERIFY(pages.front().hasSize(QSizeF(792, 612))); // landscape Letter
    }

    void paperFollowsTheLocale() {
        // The paper follows the locale's country: United States gives Letter, Germany gives A4.
        QCOMPARE(TablePageSettings::paperFor(QLocale(QLocale::English, QLocale::UnitedStates)).id(),
                 QPageSize::Letter);
        QCOMPARE(TablePageSettings::paperFor(QLocale(QLocale::German, QLocale::Germany)).id(), QPageSize::A4);
    }
};

QTEST_MAIN(TestTablePages)
#include "tst_tablepages.moc"
