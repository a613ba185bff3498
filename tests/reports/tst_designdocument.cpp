// The layout designer's editing core: every edit is one undo step that gives back exactly the
// template before it; selections line up and snap as the canvas needs; objects travel between
// reports through the clipboard; saving never loses the old file and notices another writer.
#include "TemplateParts.h"
#include "reports/BuiltInLayouts.h"
#include "reports/DesignBandEdits.h"
#include "reports/DesignClipboard.h"
#include "reports/DesignDocument.h"
#include "reports/DesignEdits.h"
#include "reports/DesignFields.h"
#include "reports/DesignGeometry.h"
#include "reports/DesignSketch.h"
#include "reports/DesignSnap.h"
#include "reports/DesignUnits.h"
#include "reports/DocumentDump.h"
#include "reports/MemoText.h"
#include "reports/ReportFixture.h"
#include "reports/TemplateXml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <sys/fsuid.h>
#include <unistd.h>

using Step = std::function<DesignChange(const ReportTemplate&)>;
using Edit = std::function<void(ReportTemplate&)>;
using Boxes = std::vector<TemplateBox>;
using Guides = std::vector<DesignSnap::Guide>;

// Registers these types with Qt's meta-type system so that QTest data columns (addColumn and
// QFETCH) can carry them between each _data slot and its test.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(std::vector<Step>)
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Boxes)
Q_DECLARE_METATYPE(Guides)
Q_DECLARE_METATYPE(TemplateBox)
Q_DECLARE_METATYPE(DesignArrange::Alignment)
Q_DECLARE_METATYPE(DesignArrange::Size)

namespace {

using TemplateParts::band;
using TemplateParts::memo;

// The one dataset sample() declares; the master band, the photo and Memo2's expression all name
// it, and the preview fixture supplies rows under the same name.
const QString employees = QStringLiteral("_EmployeeDataSet");

// A title band with a memo and a rule, a master band with a memo, a frame and a photo, and a
// summary.
ReportTemplate sample() {
    // Positions and sizes are in hundredths of a millimetre: the "place by millimetres" row
    // expects 12.5 mm to become 1250. So the title band here is 20 mm high.
    ReportTemplate report;
    report.dataSets = {{employees, {"EmployeeNo", "FullName", "Picture"}}};
    TemplatePage page;
    page.name = QStringLiteral("Page1");
    TemplateBand title = band(BandKind::ReportTitle, QStringLiteral("ReportTitle1"), 2000);
    title.objects.push_back(memo(QStringLiteral("Memo1"), {0, 0, 10000, 800}, QStringLiteral("Employees")));
    // Fields run name, left, top, length, orientation, width, colour: the "add a line" row turns a
    // box {300, 0, 0, 1500} into a line at 300,0 of length 1500, and setProperties' lineWidth
    // replaces the 26.
    title.objects.push_back(
        TemplateLine{QStringLiteral("Line1"), 0, 1000, 19000, Qt::Horizontal, 26, Qt::black});
    TemplateBand master = band(BandKind::MasterData, QStringLiteral("MasterData1"), 3000, employees);
    master.objects.push_back(memo(QStringLiteral("Memo2"), {500, 200, 6000, 500},
                                  QStringLiteral("[_EmployeeDataSet.\"FullName\"]")));
    // The rectangle covers the whole master band, 19000 wide and as high as the band's 3000. The
    // paste-back test relies on this box when it checks the offset copies.
    master.objects.push_back(TemplateRectangle{QStringLiteral("Rectangle1"), {0, 0, 19000, 3000}, {}, {}});
    // The picture is bound to the Picture field of the declared dataset, so a pasted copy keeps
    // that binding even in a report that declares no datasets.
    master.objects.push_back(TemplatePicture{
        QStringLiteral("Photo"), {15000, 100, 2500, 2800}, employees, QStringLiteral("Picture")});
    TemplateBand summary = band(BandKind::Summary, QStringLiteral("Summary1"), 600);
    page.bands = {title, master, summary};
    report.pages = {page};
    return report;
}

// References address bands and objects by page index, band name and object name. The tests below
// use them as selections and compare the references that edits return against literals of the same
// shape.
const DesignBandRef titleBand{0, QStringLiteral("ReportTitle1")};
const DesignBandRef masterBand{0, QStringLiteral("MasterData1")};
const DesignObjectRef memo1{0, QStringLiteral("ReportTitle1"), QStringLiteral("Memo1")};
const DesignObjectRef line1{0, QStringLiteral("ReportTitle1"), QStringLiteral("Line1")};
const DesignObjectRef memo2{0, QStringLiteral("MasterData1"), QStringLiteral("Memo2")};
const DesignObjectRef rectangle1{0, QStringLiteral("MasterData1"), QStringLiteral("Rectangle1")};
const DesignObjectRef photo{0, QStringLiteral("MasterData1"), QStringLiteral("Photo")};

// Dereferences the lookup without a check, so the name must be a band on page 0 of the given
// report.
TemplateBand& bandNamed(ReportTemplate& report, const QString& name) {
    return *DesignAddress::band(report, {0, name});
}

// std::get throws std::bad_variant_access if the object is not a T, so the caller must name the
// object's actual kind.
template <typename T> T& objectNamed(ReportTemplate& report, const DesignObjectRef& ref) {
    return std::get<T>(*DesignAddress::object(report, ref));
}

// JSON written with single quotes, which read better inside C++ strings.
QByteArray json(const char* text) {
    // Every single quote becomes a double quote, so a JSON escape must be written as \\' in C++
    // source: 'Say \\'no\\'' becomes "Say \"no\"", a name holding double quotes.
    return QByteArray(text).replace('\'', '"');
}

QByteArray xml(const ReportTemplate& report) {
    // Tests compare templates through their serialized XML, so two templates count as equal when
    // they write the same bytes; saved files are also checked byte for byte against this output.
    return TemplateXml::write(report);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncate discards any earlier content, so afterwards the file holds exactly bytes; the
    // QCOMPARE checks that the whole buffer was written.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that is missing or cannot be opened reads as an empty array, which then compares
    // unequal to any saved template.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes a folder one the test cannot write in, for as long as it lives. Root writes anywhere,
// so there the test's file accesses run as an unprivileged file-system user and group instead.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : path_(path) {
        // Read and search rights for all with no write bit, so no one but root may create, rename
        // or delete entries in the folder.
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::ExeOther);
        // The file-system ids only govern permission checks on file access, so the process keeps
        // its other rights while file operations run as an unprivileged user.
        if (geteuid() == 0) {
            setfsgid(65534);
            setfsuid(65534);
        }
    }
    // Root's file-system ids come back first, so the permission change below runs with full
    // rights.
    ~ReadOnlyFolder() {
        if (geteuid() == 0) {
            setfsuid(0);
            setfsgid(0);
        }
        // Owner read, write and search is set whatever the folder had before, which lets the
        // enclosing QTemporaryDir delete the files inside at cleanup.
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Not copyable: two copies would each switch the ids back and reset the permissions in their
    // destructors.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    // The folder whose permissions are changed on construction and reset on destruction.
    QString path_;
};

} // namespace

// Each private slot is a test. By QTest convention, a slot named X_data supplies the rows that the
// slot X runs once per row.
class TestDesignDocument : public QObject {
    Q_OBJECT

private slots:
    void editUndoesToTheTemplateBefore_data() {
        // Each row gives steps, each of which builds a change from the layout as it stands after
        // the steps before it. The row also gives an Edit that makes the expected result directly
        // on a fresh sample.
        QTest::addColumn<std::vector<Step>>("steps");
        QTest::addColumn<Edit>("expected");

        // Memo1 at 0,0 moves to 500,-200, above its band's top, which is kept rather than clamped.
        // Memo2 at 500,200 moves to 1000,0. Both objects move in one change although they sit in
        // different bands.
        QTest::newRow("move a selection across bands") << std::vector<Step>{[](const ReportTemplate& t) {
            return DesignEdits::move(t, {memo1, memo2}, 500, -200);
        }} << Edit([](ReportTemplate& t) {
            objectNamed<TemplateMemo>(t, memo1).box = {500, -200, 10000, 800};
            objectNamed<TemplateMemo>(t, memo2).box = {1000, 0, 6000, 500};
        });
        QTest::newRow("resize by the bottom-right corner, a line by its length")
            << std::vector<Step>{[](const ReportTemplate& t) {
                   // Memo1 shrinks from 10000 to 9700 wide and grows from 800 to 900 high. The
                   // horizontal line takes only the horizontal part: its length goes 19000 to
                   // 18700, and its width stays as it was.
                   return DesignEdits::resize(t, {memo1, line1}, Qt::RightEdge | Qt::BottomEdge, -300, 100);
               }}
            << Edit([](ReportTemplate& t) {
                   objectNamed<TemplateMemo>(t, memo1).box = {0, 0, 9700, 900};
                   objectNamed<TemplateLine>(t, line1).length = 18700;
               });
        QTest::newRow("resize past the opposite edge stops there")
            << std::vector<Step>{[](const ReportTemplate& t) {
                   // Memo2's right edge is at 6500. Moving the left edge from 500 by 7000 would
                   // put it at 7500, so it stops at 6500, leaving width 0 rather than a negative
                   // width.
                   return DesignEdits::resize(t, {memo2}, Qt::LeftEdge, 7000, 0);
               }}
            << Edit([](ReportTemplate& t) {
                   objectNamed<TemplateMemo>(t, memo2).box = {6500, 200, 0, 500};
               });
        QTest::newRow("nudge by the small then the large step")
            << std::vector<Step>{[](const ReportTemplate& t) {
                                     // Right without the flag gives +10 in x. Up with the flag
                                     // gives -100 in y. The photo at 15000,100 ends at 15010,0,
                                     // and the two moves are two undo steps.
                                     const QPoint by =
                                         DesignGeometry::nudgeOffset(Qt::Key_Right, false, 10, 100);
                                     return DesignEdits::move(t, {photo}, by.x(), by.y());
                                 },
                                 [](const ReportTemplate& t) {
                                     const QPoint by = DesignGeometry::nudgeOffset(Qt::Key_Up, true, 10, 100);
                                     return DesignEdits::move(t, {photo}, by.x(), by.y());
                                 }}
            << Edit([](ReportTemplate& t) {
                   objectNamed<TemplatePicture>(t, photo).box = {15010, 0, 2500, 2800};
               });
        QTest::newRow("add a memo and a line, named after their kind")
            << std::vector<Step>{[](const ReportTemplate& t) {
                                     // Memo1 and Memo2 are taken, so the new memo is Memo3. add
                                     // returns the change together with references to what it
                                     // made, and only the change is applied here.
                                     return DesignEdits::add(t, masterBand, DesignEdits::ObjectKind::Memo,
                                                             {100, 100, 2000, 400})
                                         .change;
                                 },
                                 [](const ReportTemplate& t) {
                                     // A box of width 0 and height 1500 becomes a vertical line of
                                     // length 1500 at 300,0, named Line2 because Line1 exists.
                                     return DesignEdits::add(t, titleBand, DesignEdits::ObjectKind::Line,
                                                             {300, 0, 0, 1500})
                                         .change;
                                 }}
            << Edit([](ReportTemplate& t) {
                   TemplateMemo added;
                   added.name = QStringLiteral("Memo3");
                   added.box = {100, 100, 2000, 400};
                   bandNamed(t, QStringLiteral("MasterData1")).objects.push_back(added);
                   bandNamed(t, QStringLiteral("ReportTitle1"))
                       .objects.push_back(
                           TemplateLine{QStringLiteral("Line2"), 300, 0, 1500, Qt::Vertical, 26, Qt::black});
               });
        QTest::newRow("delete objects of two bands") << std::vector<Step>{[](const ReportTemplate& t) {
            // Line1 and Rectangle1 are each the second object of their band, so the expected edit
            // erases index 1 in both bands.
            return DesignEdits::remove(t, {line1, rectangle1});
        }} << Edit([](ReportTemplate& t) {
            auto& title = bandNamed(t, QStringLiteral("ReportTitle1")).objects;
            title.erase(title.begin() + 1);
            auto& master = bandNamed(t, QStringLiteral("MasterData1")).objects;
            master.erase(master.begin() + 1);
        });
        QTest::newRow("align left, then same width as the first")
            << std::vector<Step>{
                   [](const ReportTemplate& t) {
                       // Memo2 is already at the left of the selection, 500, so only the photo
                       // moves, from 15000 to 500. The next step gives the photo Memo2's width of
                       // 6000 and leaves its height of 2800 alone.
                       return DesignEdits::align(t, {memo2, photo}, DesignArrange::Alignment::Left);
                   },
                   [](const ReportTemplate& t) {
                       return DesignEdits::sameSize(t, {memo2, photo}, DesignArrange::Size::Width);
                   }}
            << Edit([](ReportTemplate& t) {
                   objectNamed<TemplatePicture>(t, photo).box = {500, 100, 6000, 2800};
               });
        QTest::newRow("place by millimetres typed in") << std::vector<Step>{[](const ReportTemplate& t) {
            // 12.5, 3, 40 and 6.04 mm become 1250, 300, 4000 and 604, as the expected box shows.
            const TemplateBox box{DesignUnits::fromMillimetres(12.5), DesignUnits::fromMillimetres(3),
                                  DesignUnits::fromMillimetres(40), DesignUnits::fromMillimetres(6.04)};
            return DesignEdits::place(t, {memo1}, {box}, QStringLiteral("Position"));
        }} << Edit([](ReportTemplate& t) {
            objectNamed<TemplateMemo>(t, memo1).box = {1250, 300, 4000, 604};
        });
        QTest::newRow("properties of a mixed selection in one step")
            << std::vector<Step>{[](const ReportTemplate& t) {
                   // Each object takes only the properties it has. The memo takes them all. The
                   // line takes colour and width into its own colour and width. The rectangle
                   // takes only the frame sides and width. Properties left unset touch nothing.
                   DesignProperties properties;
                   properties.fontFamily = QStringLiteral("Tahoma");
                   // 12 points come out as 16 pixels, the size the expected memo font holds.
                   properties.fontPixelSize = DesignUnits::pixelSizeFromPoints(12);
                   properties.bold = true;
                   properties.italic = true;
                   properties.color = QColor(Qt::darkRed);
                   properties.horizontalAlignment = HorizontalAlignment::Right;
                   properties.frameSides = Qt::TopEdge | Qt::BottomEdge;
                   properties.lineWidth = 53;
                   properties.singleLine = true;
                   properties.hideZeros = true;
                   return DesignEdits::setProperties(t, {memo1, line1, rectangle1}, properties);
               }}
            << Edit([](ReportTemplate& t) {
                   TemplateMemo& m = objectNamed<TemplateMemo>(t, memo1);
                   m.font = {QStringLiteral("Tahoma"), 16, true, true, false};
                   m.textColor = Qt::darkRed;
                   m.horizontalAlignment = HorizontalAlignment::Right;
                   m.frame.sides = Qt::TopEdge | Qt::BottomEdge;
                   m.frame.width = 53;
                   m.singleLine = true;
                   m.hideZeros = true;
                   TemplateLine& l = objectNamed<TemplateLine>(t, line1);
                   l.color = Qt::darkRed;
                   l.width = 53;
                   TemplateRectangle& r = objectNamed<TemplateRectangle>(t, rectangle1);
                   r.frame.sides = Qt::TopEdge | Qt::BottomEdge;
                   r.frame.width = 53;
               });
        QTest::newRow("a memo's text") << std::vector<Step>{[](const ReportTemplate& t) {
            // Only the text is set, so Memo2's box, font and other settings stay as sample() made
            // them.
            DesignProperties properties;
            properties.text = QStringLiteral("Name: [_EmployeeDataSet.\"FullName\"]");
            return DesignEdits::setProperties(t, {memo2}, properties);
        }} << Edit([](ReportTemplate& t) {
            objectNamed<TemplateMemo>(t, memo2).text =
                QStringLiteral("Name: [_EmployeeDataSet.\"FullName\"]");
        });
        QTest::newRow("add a detail band, where it prints") << std::vector<Step>{[](const ReportTemplate& t) {
            // The new band is named DetailData1 and lands at index 2, after the master band and
            // before the summary.
            DesignBandEdits::BandOptions options;
            options.kind = BandKind::DetailData;
            options.height = 500;
            options.dataSet = employees;
            options.newPagePerRow = true; // a master band's option: dropped
            return DesignBandEdits::add(t, 0, options).change;
        }} << Edit([](ReportTemplate& t) {
            t.pages[0].bands.insert(
                t.pages[0].bands.begin() + 2,
                band(BandKind::DetailData, QStringLiteral("DetailData1"), 500, employees));
        });
        QTest::newRow("remove a band with its objects") << std::vector<Step>{[](const ReportTemplate& t) {
            // The expected edit only erases the band, so the master band's memo, rectangle and
            // photo go with it in the same single step.
            return DesignBandEdits::remove(t, masterBand);
        }} << Edit([](ReportTemplate& t) { t.pages[0].bands.erase(t.pages[0].bands.begin() + 1); });
        QTest::newRow("master band options") << std::vector<Step>{[](const ReportTemplate& t) {
            // optionsOf reads the band's current settings, so only the options changed here differ
            // in the change built from them.
            auto options = DesignBandEdits::optionsOf(*DesignAddress::band(t, masterBand));
            options.newPagePerRow = true;
            options.printIfDetailEmpty = true;
            options.height = 3500;
            return DesignBandEdits::change(t, masterBand, options);
        }} << Edit([](ReportTemplate& t) {
            TemplateBand& b = bandNamed(t, QStringLiteral("MasterData1"));
            b.newPagePerRow = true;
            b.printIfDetailEmpty = true;
            b.height = 3500;
        });
        QTest::newRow("a master band turned page header drops what a header has not")
            << std::vector<Step>{[](const ReportTemplate& t) {
                                     // The first step sets newPagePerRow. After the second step
                                     // turns the band into a page header, the expected band has
                                     // that flag at its default again and no dataset, while its
                                     // objects stay.
                                     auto options =
                                         DesignBandEdits::optionsOf(*DesignAddress::band(t, masterBand));
                                     options.newPagePerRow = true;
                                     return DesignBandEdits::change(t, masterBand, options);
                                 },
                                 [](const ReportTemplate& t) {
                                     auto options =
                                         DesignBandEdits::optionsOf(*DesignAddress::band(t, masterBand));
                                     options.kind = BandKind::PageHeader;
                                     options.notOnFirstPage = true;
                                     return DesignBandEdits::change(t, masterBand, options);
                                 }}
            << Edit([](ReportTemplate& t) {
                   TemplateBand& b = bandNamed(t, QStringLiteral("MasterData1"));
                   b.kind = BandKind::PageHeader;
                   b.dataSet.clear();
                   b.notOnFirstPage = true;
               });
        QTest::newRow("paste copies into another band") << std::vector<Step>{[](const ReportTemplate& t) {
            // The copied objects go through the same payload format as the system clipboard. The
            // copies keep their boxes and take the next free names in the report: Memo3, since
            // Memo1 and Memo2 exist, and Line2.
            const auto copied = DesignClipboard::objects(DesignClipboard::payload(t, {memo1, line1}));
            return DesignEdits::paste(t, masterBand, *copied).change;
        }} << Edit([](ReportTemplate& t) {
            TemplateMemo copy = objectNamed<TemplateMemo>(t, memo1);
            copy.name = QStringLiteral("Memo3");
            TemplateLine rule = objectNamed<TemplateLine>(t, line1);
            rule.name = QStringLiteral("Line2");
            bandNamed(t, QStringLiteral("MasterData1")).objects.push_back(copy);
            bandNamed(t, QStringLiteral("MasterData1")).objects.push_back(rule);
        });
    }
    void editUndoesToTheTemplateBefore() {
        // Every step must apply (apply returns true) and add exactly one undo entry. Undoing all
        // of them must give back the first bytes and an unmodified document, and redoing must
        // reach the expected bytes again.
        QFETCH(std::vector<Step>, steps);
        QFETCH(Edit, expected);
        DesignDocument document;
        document.reset(sample());
        const QByteArray before = xml(document.layout());
        for (const Step& step : steps)
            QVERIFY(document.apply(step(document.layout())));
        QCOMPARE(document.undoStack().count(), int(steps.size()));
        QVERIFY(document.isModified());

        ReportTemplate wanted = sample();
        expected(wanted);
        const QByteArray after = xml(wanted);
        QCOMPARE(xml(document.layout()), after);

        while (document.undoStack().canUndo())
            document.undoStack().undo();
        QCOMPARE(xml(document.layout()), before);
        QVERIFY(!document.isModified());
        while (document.undoStack().canRedo())
            document.undoStack().redo();
        QCOMPARE(xml(document.layout()), after);
    }

    void aDragIsOneStep() {
        DesignDocument document;
        document.reset(sample());
        const QByteArray before = xml(document.layout());
        int changes = 0;
        // layoutChanged fires on every apply, even when applies merge into a single undo step.
        connect(&document, &DesignDocument::layoutChanged, this, [&changes] { ++changes; });
        for (int i = 0; i < 3; ++i)
            QVERIFY(document.apply(DesignEdits::move(document.layout(), {memo1, photo}, 100, 50, "drag 1")));
        QCOMPARE(changes, 3);
        QCOMPARE(document.undoStack().count(), 1);
        QCOMPARE(std::get<TemplateMemo>(*DesignAddress::object(document.layout(), memo1)).box.left, 300);
        // The next drag is a step of its own.
        QVERIFY(document.apply(DesignEdits::move(document.layout(), {memo1}, 100, 0, "drag 2")));
        QCOMPARE(document.undoStack().count(), 2);
        document.undoStack().undo();
        document.undoStack().undo();
        QCOMPARE(xml(document.layout()), before);

        // A drag that comes back to where it started leaves no step behind.
        document.undoStack().clear();
        // The -100 with the same label merges back to the starting layout, and the merged step
        // disappears instead of staying as a no-op. Both applies still return true.
        QVERIFY(document.apply(DesignEdits::move(document.layout(), {memo1}, 100, 0, "drag 3")));
        QVERIFY(document.apply(DesignEdits::move(document.layout(), {memo1}, -100, 0, "drag 3")));
        QCOMPARE(document.undoStack().count(), 0);
        QCOMPARE(xml(document.layout()), before);
        // An edit that changes nothing is no step either.
        QVERIFY(!document.apply(DesignEdits::move(document.layout(), {memo1}, 0, 0)));
        QVERIFY(!document.apply(DesignEdits::remove(document.layout(), {{0, "MasterData1", "NoSuchMemo"}})));
        QCOMPARE(document.undoStack().count(), 0);
    }

    void newNamesAreFree() {
        ReportTemplate report = sample();
        // Memo1 and Memo2 are taken, giving Memo3. Rectangle1 gives Rectangle2. No object is
        // called Picture-anything (the picture is Photo), so Picture1 is free.
        QCOMPARE(DesignNames::unique(report, "Memo"), QStringLiteral("Memo3"));
        QCOMPARE(DesignNames::unique(report, "Rectangle"), QStringLiteral("Rectangle2"));
        QCOMPARE(DesignNames::unique(report, "Picture"), QStringLiteral("Picture1"));
        // Bands and objects share the names: a memo never takes a band's.
        bandNamed(report, QStringLiteral("Summary1")).name = QStringLiteral("Memo3");
        QCOMPARE(DesignNames::unique(report, "Memo"), QStringLiteral("Memo4"));
        // add takes the same free name the check above would give and reports it in the returned
        // references.
        const auto added =
            DesignEdits::add(report, titleBand, DesignEdits::ObjectKind::Rectangle, {0, 0, 100, 100});
        QCOMPARE(added.objects, (std::vector<DesignObjectRef>{{0, "ReportTitle1", "Rectangle2"}}));
    }

    void alignment_data() {
        // Left, Top, Right and Bottom line up with the bounds around all boxes, not with the first
        // box: Left gives 0, not the first box's 100.
        QTest::addColumn<DesignArrange::Alignment>("alignment");
        QTest::addColumn<Boxes>("expected");
        // From: {100, 200, 300, 40}, {250, 500, 101, 60}, {0, 50, 50, 10}: around them
        // left 0, right 400, top 50, bottom 560.
        QTest::newRow("left") << DesignArrange::Alignment::Left
                              << Boxes{{0, 200, 300, 40}, {0, 500, 101, 60}, {0, 50, 50, 10}};
        // Right edges go to 400: widths 300, 101 and 50 give lefts 100, 299 and 350.
        QTest::newRow("right") << DesignArrange::Alignment::Right
                               << Boxes{{100, 200, 300, 40}, {299, 500, 101, 60}, {350, 50, 50, 10}};
        QTest::newRow("top") << DesignArrange::Alignment::Top
                             << Boxes{{100, 50, 300, 40}, {250, 50, 101, 60}, {0, 50, 50, 10}};
        QTest::newRow("bottom") << DesignArrange::Alignment::Bottom
                                << Boxes{{100, 520, 300, 40}, {250, 500, 101, 60}, {0, 550, 50, 10}};
        // The centre of the bounds is (0 + 400) / 2 = 200. The 101-wide box would start at 149.5
        // and is placed at 149. The others get 50 and 175.
        QTest::newRow("horizontal centres, odd width rounds one way")
            << DesignArrange::Alignment::HorizontalCentres
            << Boxes{{50, 200, 300, 40}, {149, 500, 101, 60}, {175, 50, 50, 10}};
        // The bounds' centre is (50 + 560) / 2 = 305. Heights 40, 60 and 10 give tops 285, 275 and
        // 300.
        QTest::newRow("vertical centres")
            << DesignArrange::Alignment::VerticalCentres
            << Boxes{{100, 285, 300, 40}, {250, 275, 101, 60}, {0, 300, 50, 10}};
    }
    void alignment() {
        QFETCH(DesignArrange::Alignment, alignment);
        QFETCH(Boxes, expected);
        const Boxes boxes{{100, 200, 300, 40}, {250, 500, 101, 60}, {0, 50, 50, 10}};
        QCOMPARE(DesignArrange::aligned(boxes, alignment), expected);
    }

    void sameSize_data() {
        QTest::addColumn<DesignArrange::Size>("size");
        QTest::addColumn<Boxes>("expected");
        // The first box is the pattern: the second takes its width of 300, its height of 40, or
        // both, and keeps its own position.
        QTest::newRow("width") << DesignArrange::Size::Width
                               << Boxes{{100, 200, 300, 40}, {250, 500, 300, 60}};
        QTest::newRow("height") << DesignArrange::Size::Height
                                << Boxes{{100, 200, 300, 40}, {250, 500, 101, 40}};
        QTest::newRow("both") << DesignArrange::Size::Both << Boxes{{100, 200, 300, 40}, {250, 500, 300, 40}};
    }
    void sameSize() {
        QFETCH(DesignArrange::Size, size);
        QFETCH(Boxes, expected);
        QCOMPARE(DesignArrange::sameSize({{100, 200, 300, 40}, {250, 500, 101, 60}}, size), expected);
    }

    void snapping_data() {
        QTest::addColumn<TemplateBox>("box");
        QTest::addColumn<int>("edges"); // none: a move
        QTest::addColumn<int>("grid");
        QTest::addColumn<TemplateBox>("expected");
        QTest::addColumn<Guides>("guides");
        // The other object lies at left 1000, top 2000, right 3000, bottom 2500; tolerance 60.
        QTest::newRow("grid only when no edge is near")
            << TemplateBox{5130, 4040, 500, 300} << 0 << 100 << TemplateBox{5100, 4000, 500, 300} << Guides{};
        QTest::newRow("no grid, nothing near: stays")
            << TemplateBox{5130, 4040, 500, 300} << 0 << 0 << TemplateBox{5130, 4040, 500, 300} << Guides{};
        // Left 3040 lies 40 from the other's right edge at 3000, within 60, so it goes there with
        // a guide. The top, with no edge near, still takes the grid to 4000.
        QTest::newRow("left edge onto the other's right edge beats the grid")
            << TemplateBox{3040, 4040, 500, 300} << 0 << 100 << TemplateBox{3000, 4000, 500, 300}
            << Guides{{Qt::Vertical, 3000}};
        // Right 450 + 500 = 950 is 50 from the other's left at 1000, and top 2530 is 30 from its
        // bottom at 2500, so both axes snap and each draws a guide.
        QTest::newRow("right edge onto the other's left, top onto its bottom")
            << TemplateBox{450, 2530, 500, 300} << 0 << 0 << TemplateBox{500, 2500, 500, 300}
            << Guides{{Qt::Vertical, 1000}, {Qt::Horizontal, 2500}};
        // Left 970 is 30 from 1000, and right 3010 is 10 from 3000. The right edge wins, moving
        // the box by -10 to 960.
        QTest::newRow("the nearer of two edges wins")
            << TemplateBox{970, 5000, 2040, 300} << 0 << 0 << TemplateBox{960, 5000, 2040, 300}
            << Guides{{Qt::Vertical, 3000}};
        // 3061 is 61 from 3000, one past the tolerance, so the nearest grid line, 3100, applies.
        QTest::newRow("just outside the tolerance: the grid")
            << TemplateBox{3061, 4040, 500, 300} << 0 << 100 << TemplateBox{3100, 4000, 500, 300} << Guides{};
        // Only the moved edge is tested: right 100 + 2950 = 3050 snaps to 3000, giving width 2900.
        // The left stays at 100.
        QTest::newRow("resize: the right edge alone snaps")
            << TemplateBox{100, 100, 2950, 300} << int(Qt::RightEdge) << 100
            << TemplateBox{100, 100, 2900, 300} << Guides{{Qt::Vertical, 3000}};
        QTest::newRow("resize: the bottom edge to the grid, the left to the other")
            << TemplateBox{1030, 100, 500, 260} << int(Qt::LeftEdge | Qt::BottomEdge) << 100
            << TemplateBox{1000, 100, 530, 300} << Guides{{Qt::Vertical, 1000}};
        // Left 2980 would snap to 3000 but the right edge is at 2990, so it stops there with width
        // 0. Grid 0 means no grid, and no guide is drawn for the stopped snap.
        QTest::newRow("resize: an edge never passes the opposite one")
            << TemplateBox{2980, 100, 10, 300} << int(Qt::LeftEdge) << 0 << TemplateBox{2990, 100, 0, 300}
            << Guides{};
    }
    void snapping() {
        QFETCH(TemplateBox, box);
        QFETCH(int, edges);
        QFETCH(int, grid);
        QFETCH(TemplateBox, expected);
        QFETCH(Guides, guides);
        // Grid, tolerance 60, and one other object at 1000,2000 of size 2000x500, so its right is
        // 3000 and its bottom 2500.
        const DesignSnap::Rules rules{grid, 60, {{1000, 2000, 2000, 500}}};
        const DesignSnap::Result result =
            edges == 0 ? DesignSnap::moved(box, rules) : DesignSnap::resized(box, Qt::Edges(edges), rules);
        QCOMPARE(result.box, expected);
        QCOMPARE(result.guides, guides);
    }

    void pasteBetweenDocuments() {
        DesignDocument source;
        source.reset(sample());
        ReportTemplate otherReport;
        TemplatePage page;
        TemplateBand header = band(BandKind::Header, QStringLiteral("Header1"), 1500);
        header.objects.push_back(memo(QStringLiteral("Memo1"), {0, 0, 1000, 500}, QStringLiteral("mine")));
        page.bands = {header};
        otherReport.pages = {page};
        DesignDocument target;
        target.reset(otherReport);

        // The source copies two memos of different bands and the photo. The target's Header1
        // already holds its own Memo1.
        std::unique_ptr<QMimeData> clip(DesignClipboard::mimeData(source.layout(), {memo1, memo2, photo}));
        QVERIFY(DesignClipboard::canPaste(clip.get()));
        QString error;
        const auto copied = DesignClipboard::objects(clip->data(DesignClipboard::mimeType), &error);
        QVERIFY2(copied, qPrintable(error));
        const DesignBandRef header1{0, QStringLiteral("Header1")};
        const auto pasted = DesignEdits::paste(target.layout(), header1, *copied);
        // Copies are appended after the target's Memo1, which is why there are 4 objects with the
        // copies at indexes 1 to 3.
        QVERIFY(target.apply(pasted.change));
        // Memo1 was taken there; the copy of Memo2 then finds that name taken too.
        QCOMPARE(pasted.objects,
                 (std::vector<DesignObjectRef>{
                     {0, "Header1", "Memo2"}, {0, "Header1", "Memo3"}, {0, "Header1", "Photo"}}));
        const auto& objects = DesignAddress::band(target.layout(), header1)->objects;
        QCOMPARE(objects.size(), size_t(4));
        // The first copy equals the source's Memo1 in everything but its name, and the second
        // keeps Memo2's box, 500,200 6000x500, although it now sits in another band.
        TemplateMemo expectedFirst = std::get<TemplateMemo>(*DesignAddress::object(source.layout(), memo1));
        expectedFirst.name = QStringLiteral("Memo2");
        QVERIFY(std::get<TemplateMemo>(objects[1]) == expectedFirst);
        QCOMPARE(boundsOf(objects[2]), (TemplateBox{500, 200, 6000, 500}));
        // The photo's name is free in the target, so the copy is equal to the original, name and
        // dataset binding included.
        QVERIFY(std::get<TemplatePicture>(objects[3]) ==
                std::get<TemplatePicture>(*DesignAddress::object(source.layout(), photo)));
        // One undo takes all three pasted objects out, because the paste is a single change.
        target.undoStack().undo();
        QCOMPARE(xml(target.layout()), xml(otherReport));

        // Pasted where they were copied from, the copies do not hide the originals; twice, not
        // on the first copies either.
        const QByteArray sameSpot = DesignClipboard::payload(source.layout(), {memo2, rectangle1});
        // Each paste shifts the copies by a further 200 in both axes: 200 past the originals the
        // first time, 400 the second time, past the first copies too.
        for (int offset : {200, 400}) {
            const auto again =
                DesignEdits::paste(source.layout(), masterBand, *DesignClipboard::objects(sameSpot));
            QVERIFY(source.apply(again.change));
            QCOMPARE(boundsOf(*DesignAddress::object(source.layout(), again.objects[0])),
                     (TemplateBox{500 + offset, 200 + offset, 6000, 500}));
            QCOMPARE(boundsOf(*DesignAddress::object(source.layout(), again.objects[1])),
                     (TemplateBox{offset, offset, 19000, 3000}));
        }
    }

    void clipboardRefusesWhatIsNotOurs_data() {
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("empty") << QByteArray();
        // Binary bytes, embedded zeros included, given with an explicit length.
        QTest::newRow("not XML") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11);
        QTest::newRow("another XML") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>");
        // The first 40 bytes of a valid template: well-formed XML cannot be recovered from them.
        QTest::newRow("cut off") << TemplateXml::write(sample()).left(40);
        // One byte over the clipboard limit, so a payload of any size is refused with a message.
        QTest::newRow("too large") << QByteArray(DesignClipboard::maximumBytes + 1, ' ');
    }
    void clipboardRefusesWhatIsNotOurs() {
        QFETCH(QByteArray, payload);
        QString error;
        // Every refusal returns no objects and leaves a non-empty message in error.
        QVERIFY(!DesignClipboard::objects(payload, &error));
        QVERIFY(!error.isEmpty());
    }

    void savedTemplateReadsBackEqual() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Employee.English.fr3"));
        QVERIFY(TemplateXml::save(sample(), path));
        DesignDocument document;
        QString error;
        // A template written by TemplateXml::save opens as an unmodified document.
        QVERIFY2(document.open(path, &error), qPrintable(error));
        QVERIFY(!document.isModified());
        QVERIFY(document.apply(DesignEdits::move(document.layout(), {memo2}, 100, 100)));
        QVERIFY(document.isModified());
        // Saving marks the document clean, and the file then reads back with no issues and equal
        // to the layout.
        const DesignDocument::SaveResult saved = document.save();
        QCOMPARE(saved.outcome, DesignDocument::SaveOutcome::Saved);
        QVERIFY(!document.isModified());
        const TemplateXml::ReadResult read = TemplateXml::read(path);
        QVERIFY(read.issues.empty());
        QVERIFY(read.layout == document.layout());
        // Undoing past the save makes it differ from the file again.
        document.undoStack().undo();
        // Modified means different from the last save, so undoing past the save counts as a change
        // again.
        QVERIFY(document.isModified());
        // Saving twice in a row is no conflict with oneself.
        QCOMPARE(document.save().outcome, DesignDocument::SaveOutcome::Saved);
        QCOMPARE(readFile(path), xml(sample()));
    }

    void failedSaveKeepsTheOldFile_data() {
        QTest::addColumn<bool>("fileReadable");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("a file that cannot be checked for changes") << false;
    }
    void failedSaveKeepsTheOldFile() {
        QFETCH(bool, fileReadable);
        QTemporaryDir folder;
        // Others get read and search rights so the unprivileged file-system user under root can
        // reach the Reports folder inside.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                 QFile::ReadOther | QFile::ExeOther);
        const QString reports = folder.filePath(QStringLiteral("Reports"));
        QVERIFY(QDir().mkdir(reports));
        const QString path = reports + QStringLiteral("/Employee.English.fr3");
        QVERIFY(TemplateXml::save(sample(), path));
        // Readable to all, as layouts shared in a folder are, or to its owner alone.
        const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
        // With group and other read bits, the unprivileged user can read the file. Without them,
        // only its owner can.
        QFile::setPermissions(path,
                              fileReadable ? ownerOnly | QFile::ReadGroup | QFile::ReadOther : ownerOnly);
        const QByteArray old = readFile(path);
        DesignDocument document;
        QVERIFY(document.open(path));
        QVERIFY(document.apply(DesignEdits::remove(document.layout(), {memo1})));

        DesignDocument::SaveResult result;
        {
            // The folder is read-only only inside this block, so only this one save runs against
            // it.
            ReadOnlyFolder readOnly(reports);
            result = document.save();
        }
        QCOMPARE(result.outcome, DesignDocument::SaveOutcome::Failed);
        // The failure message names the file it could not write.
        QVERIFY(result.message.contains(path));
        // Unchecked, the file is not written over: its owner may have changed it.
        QCOMPARE(result.message.contains(QStringLiteral("cannot be read")), !fileReadable);
        QCOMPARE(readFile(path), old);
        // Only the original file remains: the failed save leaves no extra file behind in the
        // folder.
        QCOMPARE(QDir(reports).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Employee.English.fr3")});
        // The edit is still unsaved after a failed save.
        QVERIFY(document.isModified());
        // Once it can be written, the same document saves.
        QCOMPARE(document.save().outcome, DesignDocument::SaveOutcome::Saved);
    }

    void saveNoticesAnotherWriter() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Employee.English.fr3"));
        QVERIFY(TemplateXml::save(sample(), path));
        DesignDocument document;
        QVERIFY(document.open(path));
        QVERIFY(document.apply(DesignEdits::move(document.layout(), {memo1}, 0, 100)));

        // Written again with the same bytes: nobody changed anything.
        writeFile(path, readFile(path));
        QVERIFY(!document.changedOnDisk());

        ReportTemplate theirs = sample();
        bandNamed(theirs, QStringLiteral("Summary1")).height = 900;
        writeFile(path, xml(theirs));
        // Another writer changed the summary band's height, so the file no longer holds what the
        // document last read or wrote.
        QVERIFY(document.changedOnDisk());
        // A plain save refuses and leaves both the other writer's file and the document's unsaved
        // state as they are.
        const DesignDocument::SaveResult refused = document.save();
        QCOMPARE(refused.outcome, DesignDocument::SaveOutcome::ChangedOnDisk);
        QVERIFY(!refused.message.isEmpty());
        QCOMPARE(readFile(path), xml(theirs));
        QVERIFY(document.isModified());

        // The true argument writes over the other change. Afterwards the written file is the new
        // baseline, so no change on disk is reported.
        QCOMPARE(document.save(true).outcome, DesignDocument::SaveOutcome::Saved);
        QCOMPARE(readFile(path), xml(document.layout()));
        QVERIFY(!document.changedOnDisk());
    }

    void openRefusesWhatIsNoTemplate() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Employee.English.fr3"));
        writeFile(path, "<html/>");
        DesignDocument document;
        document.reset(sample());
        QString error;
        // HTML is rejected with a message saying it is not a report template. A missing file is
        // refused too.
        QVERIFY(!document.open(path, &error));
        QVERIFY2(error.contains(QStringLiteral("not a report template")), qPrintable(error));
        QVERIFY(!document.open(folder.filePath(QStringLiteral("missing.fr3")), &error));
        // What was open stays open.
        QCOMPARE(xml(document.layout()), xml(sample()));
    }

    void fieldListOfABuiltInLayout() {
        // The layout's datasets and their fields set the expected list, so the test holds whatever
        // the built-in Employee layout declares.
        const TemplateXml::ReadResult read = BuiltInLayouts::read(QStringLiteral("Employee"));
        QVERIFY(!read.layout.dataSets.empty());
        const std::vector<DesignFields::Entry> entries = DesignFields::list(read.layout);
        std::vector<DesignFields::Entry> expected;
        // Fields come first, dataset by dataset in declared order. Each gives its dataset as
        // group, its field as name, and an expression like [Ds."Field"].
        for (const TemplateDataSet& dataSet : read.layout.dataSets)
            for (const QString& field : dataSet.fields)
                expected.push_back({DesignFields::Entry::Kind::Field, dataSet.name, field,
                                    QStringLiteral("[%1.\"%2\"]").arg(dataSet.name, field)});
        QCOMPARE(entries.size(), expected.size() + 3);
        QVERIFY(std::equal(expected.begin(), expected.end(), entries.begin()));
        QStringList system;
        // The last three entries are the date, page number and total-pages expressions.
        for (auto entry = entries.end() - 3; entry != entries.end(); ++entry)
            system << entry->expression;
        QCOMPARE(system, (QStringList{"[DATE]", "[PAGE#]", "[TOTALPAGES#]"}));
        // Each one reads back as what it names.
        for (const DesignFields::Entry& entry : entries) {
            // Every expression the list offers parses to exactly one part. A field part names back
            // the dataset and field it came from.
            const MemoText::Parsed parsed = MemoText::parse(entry.expression);
            QVERIFY2(parsed.ok() && parsed.parts.size() == 1, qPrintable(entry.expression));
            if (entry.kind == DesignFields::Entry::Kind::Field) {
                QCOMPARE(parsed.parts.front().dataSet, entry.group);
                QCOMPARE(parsed.parts.front().field, entry.name);
            }
        }
    }

    void fieldListOfReportDataInRegistrationOrder() {
        QString error;
        // Columns are given out of alphabetical order: _Zeta before _Alpha, B before A. The fourth
        // column's name contains double quotes.
        const auto data = ReportFixture::read(
            json("{'datasets': ["
                 "{'name': '_Zeta', 'rows': [], 'columns': ["
                 "  {'name': 'B', 'type': 'text'}, {'name': 'A', 'type': 'integer'}]},"
                 "{'name': '_Alpha', 'rows': [], 'columns': ["
                 "  {'name': 'Say \\'no\\'', 'type': 'text'}, {'name': 'C', 'type': 'text'}]}]}"),
            &error);
        QVERIFY2(data, qPrintable(error));
        QStringList expressions;
        for (const DesignFields::Entry& entry : DesignFields::list(*data))
            expressions << entry.expression;
        // A field whose name no expression can hold is left out.
        QCOMPARE(expressions, (QStringList{"[_Zeta.\"B\"]", "[_Zeta.\"A\"]", "[_Alpha.\"C\"]", "[DATE]",
                                           "[PAGE#]", "[TOTALPAGES#]"}));
    }

    void insertExpression_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCursor");
        // The returned cursor sits right after the inserted text: 6 for "[DATE]" in an empty text.
        QTest::newRow("empty") << "" << 0 << "[DATE]" << 6;
        QTest::newRow("in plain text") << "Printed " << 8 << "Printed [DATE]" << 14;
        QTest::newRow("at the start") << "[PAGE#]" << 0 << "[DATE][PAGE#]" << 6;
        // Cursor 4 falls inside "[PAGE#]", so the insertion moves to its end at 9. The cursor then
        // ends at 9 + 6 = 15.
        QTest::newRow("inside an expression: after it") << "a [PAGE#] b" << 4 << "a [PAGE#][DATE] b" << 15;
        QTest::newRow("just after an expression") << "a [PAGE#] b" << 9 << "a [PAGE#][DATE] b" << 15;
        // The cursor is held between 0 and the text's length: 99 becomes 2, giving cursor 8, and
        // -5 becomes 0, giving cursor 6.
        QTest::newRow("cursor past the end") << "ab" << 99 << "ab[DATE]" << 8;
        QTest::newRow("negative cursor") << "ab" << -5 << "[DATE]ab" << 6;
    }
    void insertExpression() {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, expected);
        QFETCH(int, expectedCursor);
        const DesignFields::Insertion insertion =
            DesignFields::insert(text, cursor, QStringLiteral("[DATE]"));
        QCOMPARE(insertion.text, expected);
        QCOMPARE(insertion.cursor, expectedCursor);
    }

    void previewShowsTheEditedTemplate() {
        QString error;
        // Rows give values in column order, with null for each picture.
        const auto data = ReportFixture::read(
            json("{'datasets': [{'name': '_EmployeeDataSet', 'columns': ["
                 "  {'name': 'EmployeeNo', 'type': 'integer'}, {'name': 'FullName', 'type': 'text'},"
                 "  {'name': 'Picture', 'type': 'text'}],"
                 "'rows': [[1, 'Ann Lee', null], [2, 'Bo Chan', null]]}]}"),
            &error);
        QVERIFY2(data, qPrintable(error));
        DesignDocument document;
        document.reset(sample());
        // The preview runs the sample with the fixture's rows, so Memo2 shows the first name.
        QVERIFY(DocumentDump::text(document.preview(*data)).contains(QStringLiteral("\"Ann Lee\"")));
        DesignProperties properties;
        properties.text = QStringLiteral("Name: [_EmployeeDataSet.\"FullName\"]");
        QVERIFY(document.apply(DesignEdits::setProperties(document.layout(), {memo2}, properties)));
        const QString dump = DocumentDump::text(document.preview(*data));
        // The preview follows the current edited layout: after the text change, the second row
        // prints with the new prefix.
        QVERIFY2(dump.contains(QStringLiteral("\"Name: Bo Chan\"")), qPrintable(dump));
    }

    // The canvas draws a band through the layout code on a sheet the band's size, its fields
    // showing their names; a memo of an undeclared dataset prints nothing, as it would.
    void aSketchShowsTheBandAsItPrints() {
        ReportTemplate report = sample();
        TemplateBand& master = bandNamed(report, QStringLiteral("MasterData1"));
        // Memo3 uses only page expressions. Memo4 names _Other, which the report never declares.
        master.objects.push_back(memo(QStringLiteral("Memo3"), {500, 1000, 6000, 500},
                                      QStringLiteral("Page [PAGE#] of [TOTALPAGES#]")));
        master.objects.push_back(
            memo(QStringLiteral("Memo4"), {500, 2000, 6000, 500}, QStringLiteral("[_Other.\"Name\"]")));
        const ReportDocument sketch = DesignSketch::band(report, report.pages[0], master);
        QCOMPARE(sketch.pageCount(), 1);
        // The sheet is as wide as the page's printable width and as high as the band, 3000.
        QCOMPARE(sketch.page(0).extent(), QSize(report.pages[0].printableWidth(), 3000));
        const QString dump = DocumentDump::text(sketch);
        // Objects keep their band-relative boxes: Memo2 is at 500,200 6000x500.
        QVERIFY2(dump.contains(QStringLiteral("500,200 6000x500")), qPrintable(dump));
        // A field prints its name in brackets instead of data, and page expressions give 1 of 1 on
        // the single sheet.
        QVERIFY2(dump.contains(QStringLiteral("\"[FullName]\"")), qPrintable(dump));
        QVERIFY2(dump.contains(QStringLiteral("\"Page 1 of 1\"")), qPrintable(dump));
        QVERIFY2(!dump.contains(QStringLiteral("[Name]")), qPrintable(dump));
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The generated meta-object
// code for this Q_OBJECT class comes from the moc file included below.
QTEST_MAIN(TestDesignDocument)
#include "tst_designdocument.moc"
