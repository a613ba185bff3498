// Pagination checked on the laid-out document: which band's text lands on which page, page
// numbers filled in after the last page, new page per row, print if detail empty, two page
// templates, bands moving whole to the next page, and text that does not fit left out.
#include "ReportPages.h"
#include "reports/LayoutEngine.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using Kind = ResultStore::Kind;
using ReportPages::textsByPage;
using ReportPages::textsOn;

// Registers ReportTemplate with Qt's meta-type system so the outline rows can carry whole
// templates as QTest data and fetch them with QFETCH.
Q_DECLARE_METATYPE(ReportTemplate)

namespace {

// Worked: 29700 - 2000 = 27700 units of band height per portrait page; with the top margin at
// 1000, the last band on a page must end at or before 28700.
constexpr int printableHeight = 29700 - 2 * 1000; // A4 portrait inside the default margins

// Builds a memo at the band's top left corner in Liberation Sans; callers change the box only
// where fitting is under test.
TemplateMemo memo(const QString& text, int width = 15000, int height = 600) {
    TemplateMemo memo;
    memo.name = QStringLiteral("Memo");
    memo.box = {0, 0, width, height};
    memo.text = text;
    memo.font.family = QStringLiteral("Liberation Sans");
    return memo;
}

// The text serves twice, as the band's name and as the text of its one memo, so each band shows up
// in textsByPage under that text. An empty text gives a band with no objects, which the picture
// tests rely on so every page item is a picture.
TemplateBand band(BandKind kind, int height, const QString& text = {}, const QString& dataSet = {}) {
    TemplateBand band;
    band.kind = kind;
    band.name = text;
    band.height = height;
    band.dataSet = dataSet;
    if (!text.isEmpty())
        band.objects.push_back(memo(text));
    return band;
}

TemplatePage page(std::vector<TemplateBand> bands) {
    TemplatePage page;
    page.bands = std::move(bands);
    return page;
}

ReportTemplate report(std::vector<TemplatePage> pages) {
    ReportTemplate report;
    report.pages = std::move(pages);
    return report;
}

// Memo texts that print the current row's Name of _Employees and Course of _Courses, in the
// bracketed field form MemoText parses.
const QString employee = QStringLiteral("[_Employees.\"Name\"]");
const QString course = QStringLiteral("[_Courses.\"Course\"]");

// Employees Ann, Bob, Cy, ...; courses by employee number (Bob has none).
ReportData people(int employees = 3) {
    // Holds ten names, so employees must be at most 10; a larger count reads past the array.
    static const char* const names[] = {"Ann", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus", "Hal", "Ida", "Jo"};
    auto staff = std::make_shared<ResultStore>(
        std::vector<ResultStore::Column>{{"EmpNo", Kind::Integer}, {"Name", Kind::Text}});
    // EmpNo is 1-based: Ann is 1, Bob 2, Cy 3.
    for (int i = 0; i < employees; ++i)
        staff->appendRow({i + 1, names[i]});
    auto courses = std::make_shared<ResultStore>(
        std::vector<ResultStore::Column>{{"EmpNo", Kind::Integer}, {"Course", Kind::Text}});
    // Courses are appended out of employee order, so Ann's details come out as Welding then
    // Forklift, in store order, and employee 2 has none.
    courses->appendRow({1, "Welding"});
    courses->appendRow({3, "First aid"});
    courses->appendRow({1, "Forklift"});
    ReportData data;
    data.add(ReportDataSet(QStringLiteral("_Employees"), staff));
    // linkTo ties each _Courses row to the _Employees row with the same EmpNo; the tests expect a
    // DetailData band on _Courses to print only the current employee's courses.
    data.add(ReportDataSet(QStringLiteral("_Courses"), courses))
        .linkTo(QStringLiteral("_Employees"), QStringLiteral("EmpNo"), QStringLiteral("EmpNo"));
    return data;
}

// Each outline entry as "text on page at top".
QStringList outlineOf(const ReportDocument& document) {
    QStringList entries;
    for (const OutlineEntry& entry : document.outline())
        entries << QStringLiteral("%1 on %2 at %3").arg(entry.text).arg(entry.page).arg(entry.top);
    return entries;
}

// Encodes a solid image of the given colour and size as PNG bytes, the form a Photo column holds
// in these tests.
QByteArray png(QColor color, QSize size = QSize(4, 3)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestLayoutEngine : public QObject {
    Q_OBJECT

private slots:
    // Title 2000 and page header 1000 leave room for four rows of 5000 on the first page; the
    // fifth row moves whole to the second page, which repeats the page header.
    void bandsThatDoNotFitMoveToTheNextPage() {
        // Worked: 27700 - 2000 - 1000 = 24700 holds four 5000 rows (20000); the fifth goes to page
        // 2, where Head 1000 plus Eve and Fay (10000) leave 16700, less than the summary's 21700,
        // so End moves whole to page 3 under its own Head.
        const ReportTemplate layout = report(
            {page({band(BandKind::ReportTitle, 2000, "Title"), band(BandKind::PageHeader, 1000, "Head"),
                   band(BandKind::MasterData, 5000, employee, "_Employees"),
                   band(BandKind::Summary, printableHeight - 1000 - 5000, "End")})});
        LayoutEngine engine;
        const ReportDocument document = engine.layout(layout, people(6));
        QCOMPARE(textsByPage(document),
                 (QList<QStringList>{
                     {"Title", "Head", "Ann", "Bob", "Cy", "Dee"}, {"Head", "Eve", "Fay"}, {"Head", "End"}}));
        // Moving bands to a later page is expected to record no issue.
        QVERIFY(engine.issues().isEmpty());
        // Bands stack from the top margin, each where the one before ends.
        const auto& eve = std::get<TextItem>(document.page(1).items[1]);
        // Left margin 1000; top margin 1000 plus the 1000 of the page header above it.
        QCOMPARE(eve.box.topLeft(), QPoint(1000, 1000 + 1000));
    }

    void pageNumbersAndTotalOnEveryPage() {
        // Worked: 27700 - 1000 = 26700 holds two rows of 10000 but not a third, so five rows take
        // three pages; the header's total of 3 can be filled in only once the last page exists.
        const ReportTemplate layout =
            report({page({band(BandKind::PageHeader, 1000, "Page [PAGE#] of [TOTALPAGES#]"),
                          band(BandKind::MasterData, 10000, employee, "_Employees")})});
        const ReportDocument document = LayoutEngine().layout(layout, people(5));
        QCOMPARE(textsByPage(document),
                 (QList<QStringList>{
                     {"Page 1 of 3", "Ann", "Bob"}, {"Page 2 of 3", "Cy", "Dee"}, {"Page 3 of 3", "Eve"}}));
    }

    void newPagePerRowStartsEveryRowButTheFirstOnAFreshPage() {
        // printIfDetailEmpty lets Bob, who has no courses, still print on a page of his own.
        TemplateBand master = band(BandKind::MasterData, 1000, employee, "_Employees");
        master.newPagePerRow = true;
        master.printIfDetailEmpty = true;
        const ReportTemplate layout = report({page({band(BandKind::ReportTitle, 1000, "Title"), master,
                                                    band(BandKind::DetailData, 1000, course, "_Courses")})});
        const ReportDocument document = LayoutEngine().layout(layout, people(3));
        QCOMPARE(textsByPage(document),
                 (QList<QStringList>{{"Title", "Ann", "Welding", "Forklift"}, {"Bob"}, {"Cy", "First aid"}}));
    }

    void masterRowsWithoutDetails_data() {
        QTest::addColumn<bool>("printIfDetailEmpty");
        QTest::addColumn<QStringList>("texts");
        // A detail's header prints once per master row that has details; Bob has none.
        QTest::newRow("left out") << false << QStringList{"Ann", "Courses", "Welding",  "Forklift",
                                                          "Cy",  "Courses", "First aid"};
        QTest::newRow("printed") << true << QStringList{"Ann", "Courses", "Welding", "Forklift",
                                                        "Bob", "Cy",      "Courses", "First aid"};
    }
    void masterRowsWithoutDetails() {
        QFETCH(bool, printIfDetailEmpty);
        QFETCH(QStringList, texts);
        // With printIfDetailEmpty false, a master row without detail rows is dropped together with
        // the Courses header, as the two data rows show for Bob.
        TemplateBand master = band(BandKind::MasterData, 1000, employee, "_Employees");
        master.printIfDetailEmpty = printIfDetailEmpty;
        // The Header band before DetailData prints once before the detail rows of each master row
        // that has any.
        const ReportTemplate layout = report({page({master, band(BandKind::Header, 1000, "Courses"),
                                                    band(BandKind::DetailData, 1000, course, "_Courses")})});
        const ReportDocument document = LayoutEngine().layout(layout, people(3));
        QCOMPARE(textsByPage(document), QList<QStringList>{texts});
    }

    void aDetailWithNoRowsAtAll() {
        auto none = std::make_shared<ResultStore>(
            std::vector<ResultStore::Column>{{"EmpNo", Kind::Integer}, {"Course", Kind::Text}});
        // Keeps only the _Employees set of people(2), Ann and Bob, and pairs it with a _Courses
        // store that has columns but no rows.
        ReportData data = people(2);
        ReportData empty;
        empty.add(data.dataSets().front());
        empty.add(ReportDataSet(QStringLiteral("_Courses"), none))
            .linkTo(QStringLiteral("_Employees"), QStringLiteral("EmpNo"), QStringLiteral("EmpNo"));
        TemplateBand master = band(BandKind::MasterData, 1000, employee, "_Employees");
        master.printIfDetailEmpty = true;
        // With no course rows, the Courses header never prints; printIfDetailEmpty keeps both
        // employees, and the Staff header and End summary print around them.
        const ReportTemplate layout = report({page(
            {band(BandKind::Header, 1000, "Staff"), master, band(BandKind::Header, 1000, "Courses"),
             band(BandKind::DetailData, 1000, course, "_Courses"), band(BandKind::Summary, 1000, "End")})});
        const ReportDocument document = LayoutEngine().layout(layout, empty);
        QCOMPARE(textsByPage(document), (QList<QStringList>{{"Staff", "Ann", "Bob", "End"}}));
    }

    // Each page template starts a page with its own paper; the title prints once, each summary
    // at the end of its own part.
    void twoPageTemplatesEachStartAPage() {
        TemplatePage portrait = page({band(BandKind::ReportTitle, 1000, "Title"),
                                      band(BandKind::MasterData, 1000, employee, "_Employees"),
                                      band(BandKind::Summary, 1000, "Portrait end")});
        // Second title is expected not to print, since the title prints once for the whole report;
        // Wide does print as the landscape pages' page header.
        TemplatePage landscape =
            page({band(BandKind::ReportTitle, 1000, "Second title"), band(BandKind::PageHeader, 1000, "Wide"),
                  band(BandKind::MasterData, 1000, course, "_Courses"),
                  band(BandKind::Summary, 1000, "Landscape end")});
        // Qt::Horizontal selects landscape for this page template; the document page then reports
        // QPageLayout::Landscape with the portrait A4 width and height swapped.
        landscape.orientation = Qt::Horizontal;
        // The landscape master walks _Courses on its own, in store order, without reference to an
        // employee.
        const ReportDocument document = LayoutEngine().layout(report({portrait, landscape}), people(2));
        QCOMPARE(textsByPage(document),
                 (QList<QStringList>{{"Title", "Ann", "Bob", "Portrait end"},
                                     {"Wide", "Welding", "First aid", "Forklift", "Landscape end"}}));
        QCOMPARE(document.page(0).orientation, QPageLayout::Portrait);
        QCOMPARE(document.page(1).orientation, QPageLayout::Landscape);
        QCOMPARE(document.page(1).extent(), QSize(29700, 21000));
    }

    void pageHeaderNotOnTheReportsFirstPage() {
        // notOnFirstPage leaves Head off the report's first page only; it prints on every later
        // page.
        TemplateBand header = band(BandKind::PageHeader, 1000, "Head");
        header.notOnFirstPage = true;
        // Worked: the title takes 25700 of 27700, leaving room for Ann and Bob at 1000 each; Cy
        // starts page 2 below Head.
        const ReportTemplate layout =
            report({page({band(BandKind::ReportTitle, printableHeight - 2000, "Title"), header,
                          band(BandKind::MasterData, 1000, employee, "_Employees")})});
        const ReportDocument document = LayoutEngine().layout(layout, people(3));
        QCOMPARE(textsByPage(document), (QList<QStringList>{{"Title", "Ann", "Bob"}, {"Head", "Cy"}}));
    }

    void textThatDoesNotFitIsLeftOut() {
        // No text, so the band has no memo of its own and the narrow memo added below is item 0 of
        // page 0.
        TemplateBand title = band(BandKind::ReportTitle, 1000);
        // A 1200 by 600 box keeps only the first word; the item is marked clipped and the
        // remaining words do not print.
        TemplateMemo narrow = memo(QStringLiteral("first second third fourth"), 1200, 600);
        title.objects.push_back(narrow);
        const ReportDocument document = LayoutEngine().layout(report({page({title})}), people());
        const auto& item = std::get<TextItem>(document.page(0).items.at(0));
        QVERIFY(item.clipped);
        QCOMPARE(textsOn(document.page(0)), QStringList{"first"});
    }

    void aMemoNamingAnUnknownDataSetPrintsNothing() {
        // The band's own memo names a data set the data does not have; the expected texts show the
        // whole memo, its literal " x" included, is left out, and one issue naming _Nobody is
        // recorded.
        TemplateBand title = band(BandKind::ReportTitle, 1000, "[_Nobody.\"Name\"] x");
        // The title band has no data set, yet a memo on _Employees still prints Ann.
        title.objects.push_back(memo(employee));
        LayoutEngine engine;
        const ReportDocument document = engine.layout(report({page({title})}), people());
        QCOMPARE(textsOn(document.page(0)), QStringList{"Ann"});
        QCOMPARE(engine.issues().size(), 1);
        QVERIFY(engine.issues().front().contains(QStringLiteral("_Nobody")));
    }

    // The same picture on every row is kept once; bytes that are no image print nothing.
    void picturesAreDecodedOncePerContent() {
        // The row order puts bytes that are no picture between two copies of the same red image.
        auto rows = std::make_shared<ResultStore>(
            std::vector<ResultStore::Column>{{"Id", Kind::Integer}, {"Photo", Kind::Text}});
        rows->appendRow({1, png(Qt::red)});
        rows->appendRow({2, QByteArray("not a picture")});
        rows->appendRow({3, png(Qt::red)});
        rows->appendRow({4, png(Qt::blue)});
        ReportData data;
        data.add(ReportDataSet(QStringLiteral("_Photos"), rows));
        // No memo text, so every item on the page is a picture and the std::get below never meets
        // a TextItem.
        TemplateBand master = band(BandKind::MasterData, 1000, {}, "_Photos");
        master.objects.push_back(
            TemplatePicture{QStringLiteral("Photo"), {0, 0, 800, 600}, "_Photos", "Photo"});
        const ReportDocument document = LayoutEngine().layout(report({page({master})}), data);
        std::vector<int> ids;
        for (const PageItem& item : document.page(0).items)
            ids.push_back(std::get<PictureItem>(item).pictureId);
        // Worked: rows 1 and 3 share id 0, row 2 adds no item, row 4 gets id 1; three items on one
        // page.
        QCOMPARE(ids, (std::vector<int>{0, 0, 1}));
        // The document's picture table is indexed by these ids, so id 1 is the blue image.
        QCOMPARE(document.picture(1).pixelColor(0, 0), QColor(Qt::blue));
    }

    // A photo keeps its proportions: as large as its box allows, centred in it.
    void picturesKeepTheirProportions_data() {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QRect>("drawn");
        // Worked for a 600 by 1200 box: 40 by 20 scales by min(600/40, 1200/20) = 15 to 600 by
        // 300, centred at y (1200 - 300) / 2 = 450; 10 by 40 scales by 30 to 300 by 1200, centred
        // at x 150.
        QTest::newRow("wide") << QSize(40, 20) << QRect(0, 450, 600, 300);
        QTest::newRow("taller than the box") << QSize(10, 40) << QRect(150, 0, 300, 1200);
        QTest::newRow("the box's shape") << QSize(10, 20) << QRect(0, 0, 600, 1200);
    }
    void picturesKeepTheirProportions() {
        QFETCH(QSize, image);
        QFETCH(QRect, drawn);
        auto rows = std::make_shared<ResultStore>(std::vector<ResultStore::Column>{{"Photo", Kind::Text}});
        rows->appendRow({png(Qt::red, image)});
        ReportData data;
        data.add(ReportDataSet(QStringLiteral("_Photos"), rows));
        TemplateBand master = band(BandKind::MasterData, 1000, {}, "_Photos");
        master.objects.push_back(
            TemplatePicture{QStringLiteral("Photo"), {0, 0, 600, 1200}, "_Photos", "Photo"});
        const ReportDocument document = LayoutEngine().layout(report({page({master})}), data);
        const QRect box = std::get<PictureItem>(document.page(0).items.at(0)).box;
        // The band starts at the page's top left margin corner, so translating by it gives the box
        // relative to the band.
        const QPoint bandCorner(1000, 1000); // the default margins
        QCOMPARE(box.translated(-bandCorner), drawn);
    }

    // The outline names each printed master row and points at the top of its band. Pages are
    // counted from 0; Title 2000 and Head 1000 put the first row at 1000 + 3000 on the first page.
    void outlineListsEveryMasterRowWhereItStarts_data() {
        QTest::addColumn<ReportTemplate>("layout");
        QTest::addColumn<QStringList>("outline");

        // Bob has no courses but prints; Cy does not fit under Bob and starts the second page
        // below its page header. Courses, as details, are not in the outline.
        TemplateBand master = band(BandKind::MasterData, 5000, employee, "_Employees");
        // Rows of 5000 put the break between rows: Ann runs 4000 to 9000, her two courses to
        // 19000, Bob 19000 to 24000; Cy would end at 29000, past 28700, so he starts page 1 at
        // 1000 plus Head's 1000.
        master.printIfDetailEmpty = true;
        const TemplateBand title = band(BandKind::ReportTitle, 2000, "Title");
        const TemplateBand head = band(BandKind::PageHeader, 1000, "Head");
        const TemplateBand courses = band(BandKind::DetailData, 5000, course, "_Courses");
        QTest::newRow("master and detail over two pages")
            << report({page({title, head, master, courses})})
            << QStringList{"Ann on 0 at 4000",  "Bob on 0 at 19000", "Cy on 1 at 2000",
                           "Dee on 1 at 12000", "Eve on 1 at 17000", "Fay on 1 at 22000"};

        TemplateBand leftOut = master;
        leftOut.printIfDetailEmpty = false;
        // Without Bob, Cy starts at 19000 on page 0; Dee, Eve and Fay have no courses and leave no
        // entry.
        QTest::newRow("rows left out for want of details are not listed")
            << report({page({title, head, leftOut, courses})})
            << QStringList{"Ann on 0 at 4000", "Cy on 0 at 19000"};

        // With no detail band, every row prints; the title's 2000 puts Ann at 3000, and each later
        // row tops its own page at the margin.
        TemplateBand perPage = band(BandKind::MasterData, 1000, employee, "_Employees");
        perPage.newPagePerRow = true;
        QTest::newRow("new page per row")
            << report({page({title, perPage})})
            << QStringList{"Ann on 0 at 3000", "Bob on 1 at 1000", "Cy on 2 at 1000",
                           "Dee on 3 at 1000", "Eve on 4 at 1000", "Fay on 5 at 1000"};

        // Literal text and a field that prints nothing are passed over; the text is trimmed and
        // cut at its first line.
        TemplateBand named = band(BandKind::MasterData, 1000, "Employee", "_Employees");
        // No Nickname column exists, so this field prints nothing and the entry comes from the
        // next memo.
        named.objects.push_back(memo(QStringLiteral("[_Employees.\"Nickname\"]")));
        // Worked: "  Ann (#1) \nnext" is cut at the newline and trimmed to "Ann (#1)".
        named.objects.push_back(
            memo(QStringLiteral("  [_Employees.\"Name\"] (#[_Employees.\"EmpNo\"]) \nnext")));
        named.objects.push_back(memo(QStringLiteral("[PAGE#] [_Employees.\"Name\"]")));
        // The band's first memo, the literal Employee, prints no field and is skipped; memos after
        // the one used, like the [PAGE#] one, do not count.
        QTest::newRow("first memo printing a field")
            << report({page({named})})
            << QStringList{"Ann (#1) on 0 at 1000", "Bob (#2) on 0 at 2000", "Cy (#3) on 0 at 3000",
                           "Dee (#4) on 0 at 4000", "Eve (#5) on 0 at 5000", "Fay (#6) on 0 at 6000"};

        // Neither memo prints a field, one being literal text with a page number and the other
        // naming an unknown data set, so each entry falls back to the data set name and the row's
        // 1-based number.
        TemplateBand unnamed = band(BandKind::MasterData, 1000, "Employee [PAGE#]", "_Employees");
        unnamed.objects.push_back(memo(QStringLiteral("[_Nobody.\"Name\"]")));
        QTest::newRow("no memo printing a field")
            << report({page({unnamed})})
            << QStringList{"_Employees 1 on 0 at 1000", "_Employees 2 on 0 at 2000",
                           "_Employees 3 on 0 at 3000", "_Employees 4 on 0 at 4000",
                           "_Employees 5 on 0 at 5000", "_Employees 6 on 0 at 6000"};

        // The second page template lists the employees again, each row with its own entry; its
        // landscape pages hold four rows.
        TemplateBand small = band(BandKind::MasterData, 4000, employee, "_Employees");
        TemplatePage second = page({small});
        second.orientation = Qt::Horizontal;
        // First page: Ann at 3000 through Fay ending at 27000. Landscape height is 21000 - 2000 =
        // 19000: rows at 1000, 5000, 9000 and 13000 end at 17000, and a fifth would end at 21000,
        // past 20000, so Eve and Fay go to page 2.
        QTest::newRow("a master printed again by a second page template")
            << report({page({title, small}), second})
            << QStringList{"Ann on 0 at 3000",  "Bob on 0 at 7000",  "Cy on 0 at 11000", "Dee on 0 at 15000",
                           "Eve on 0 at 19000", "Fay on 0 at 23000", "Ann on 1 at 1000", "Bob on 1 at 5000",
                           "Cy on 1 at 9000",   "Dee on 1 at 13000", "Eve on 2 at 1000", "Fay on 2 at 5000"};

        // A template with no master band gives an empty outline.
        QTest::newRow("no master rows")
            << report({page({title, head, band(BandKind::Summary, 1000, "End")})}) << QStringList{};
    }
    void outlineListsEveryMasterRowWhereItStarts() {
        QFETCH(ReportTemplate, layout);
        QFETCH(QStringList, outline);
        // Every row lays out six employees, so the rows differ only in their templates.
        QCOMPARE(outlineOf(LayoutEngine().layout(layout, people(6))), outline);
    }

    void cancelledLayoutGivesNoPages() {
        // The flag is set before layout starts and passed by pointer in the third argument, after
        // a default-constructed first member.
        std::atomic_bool cancel = true;
        LayoutEngine engine;
        const ReportDocument document = engine.layout(
            report({page({band(BandKind::ReportTitle, 1000, "Title")})}), people(), {{}, &cancel});
        // cancelled() reports the stop, and the returned document has no pages rather than part of
        // them.
        QVERIFY(engine.cancelled());
        QCOMPARE(document.pageCount(), 0);
    }
};

QTEST_MAIN(TestLayoutEngine)
#include "tst_layoutengine.moc"
