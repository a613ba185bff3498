// Report templates in our XML format: what is written reads back as the same template, in the
// same bytes; a file that is not ours, or has faults, says what is wrong and where, and keeps
// what can still be printed; saving never leaves a half-written file behind.
#include "TemplateParts.h"
#include "reports/MemoText.h"
#include "reports/TemplateXml.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {

using TemplateParts::band;
using TemplateParts::memo;

// Every band kind and every object kind, with values away from their defaults.
ReportTemplate everyKindOfPart() {
    // Three data sets with their field names. Each memo, picture and band below names only these
    // data sets and fields, so reading the template back raises no unknown-field issue.
    ReportTemplate report;
    report.dataSets = {{QStringLiteral("_EmployeeDataSet"), {"EmployeeNo", "FullName", "Picture"}},
                       {QStringLiteral("_EventsDataSet"), {"EventNo", "EventTitle"}},
                       {QStringLiteral("_ScoresDataSet"), {"FinalScore"}}};

    TemplatePage portrait;
    portrait.name = QStringLiteral("Page1");
    // Four distinct margins, so a reader that swapped two sides would fail the round trip.
    portrait.margins = {1000, 1200, 800, 1500};

    TemplateBand title = band(BandKind::ReportTitle, QStringLiteral("ReportTitle1"), 2000);
    // The text starts and ends with spaces and holds XML markup characters, quotes and a newline,
    // so writing must escape them and reading must keep the whitespace exactly.
    TemplateMemo heading = memo(QStringLiteral("Memo1"), {0, 0, 19000, 1000},
                                QStringLiteral("  Employee <Information> & \"more\"\nsecond line "));
    heading.font = {QStringLiteral("Tahoma"), 21, true, true, true};
    heading.textColor = QColor(0x12, 0x34, 0x56);
    // A fill colour with alpha 128 checks that transparency survives the round trip alongside the
    // opaque text colour.
    heading.fillColor = QColor(255, 255, 224, 128);
    heading.horizontalAlignment = HorizontalAlignment::Center;
    heading.verticalAlignment = VerticalAlignment::Bottom;
    heading.frame = {Qt::LeftEdge | Qt::BottomEdge, 53, Qt::darkBlue};
    heading.singleLine = true;
    heading.wordWrap = false;
    title.objects.push_back(heading);
    TemplateRectangle box{QStringLiteral("Shape1"),
                          {100, 1100, 5000, 800},
                          {Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge, 26, Qt::red},
                          Qt::gray};
    title.objects.push_back(box);

    TemplateBand pageHeader = band(BandKind::PageHeader, QStringLiteral("PageHeader1"), 600);
    // A page header flag set away from its default, so the flag must be written and read back.
    pageHeader.notOnFirstPage = true;
    pageHeader.objects.push_back(
        memo(QStringLiteral("Memo2"), {0, 0, 6000, 600}, QStringLiteral("Page [PAGE#] of [TOTALPAGES#]")));

    TemplateBand header = band(BandKind::Header, QStringLiteral("Header1"), 300);
    header.objects.push_back(
        TemplateLine{QStringLiteral("Line1"), 0, 150, 19200, Qt::Horizontal, 53, QColor(Qt::darkGray)});

    TemplateBand master = band(BandKind::MasterData, QStringLiteral("MasterData1"), 4000, "_EmployeeDataSet");
    // Both master-band flags are set away from their defaults, so the round trip must carry them.
    master.newPagePerRow = true;
    master.printIfDetailEmpty = true;
    master.objects.push_back(
        memo(QStringLiteral("Memo3"), {0, 0, 8000, 500}, QStringLiteral("[_EmployeeDataSet.\"FullName\"]")));
    master.objects.push_back(TemplatePicture{QStringLiteral("Picture1"),
                                             {15000, 0, 3000, 4000},
                                             QStringLiteral("_EmployeeDataSet"),
                                             QStringLiteral("Picture")});

    TemplateBand detail = band(BandKind::DetailData, QStringLiteral("DetailData1"), 500, "_EventsDataSet");
    detail.objects.push_back(
        memo(QStringLiteral("Memo4"), {0, 0, 8000, 500}, QStringLiteral("[_EventsDataSet.\"EventTitle\"]")));
    detail.objects.push_back(
        TemplateLine{QStringLiteral("Line2"), 8000, 0, 500, Qt::Vertical, 26, Qt::black});

    TemplateBand subDetail =
        band(BandKind::SubDetailData, QStringLiteral("SubDetailData1"), 400, "_ScoresDataSet");
    TemplateMemo score =
        memo(QStringLiteral("Memo5"), {500, 0, 2000, 400}, QStringLiteral("[_ScoresDataSet.\"FinalScore\"]"));
    score.hideZeros = true;
    score.horizontalAlignment = HorizontalAlignment::Right;
    subDetail.objects.push_back(score);

    TemplateBand summary = band(BandKind::Summary, QStringLiteral("ReportSummary1"), 500);
    summary.objects.push_back(
        memo(QStringLiteral("Memo6"), {0, 0, 4000, 500}, QStringLiteral("Printed [DATE]")));

    // One band of every kind, in the order a page would hold them; the comparison after reading
    // also checks that this order is kept.
    portrait.bands = {title, pageHeader, header, master, detail, subDetail, summary};

    TemplatePage landscape;
    landscape.name = QStringLiteral("Page2");
    // A second page in landscape checks that pages are written and read in order and that
    // orientation is stored for each page.
    landscape.orientation = Qt::Horizontal;
    TemplateBand events = band(BandKind::MasterData, QStringLiteral("MasterData2"), 500, "_EventsDataSet");
    events.objects.push_back(
        memo(QStringLiteral("Memo7"), {0, 0, 27700, 500},
             QStringLiteral("[_EventsDataSet.\"EventNo\"] [_EventsDataSet.\"EventTitle\"]")));
    landscape.bands = {events};

    report.pages = {portrait, landscape};
    return report;
}

TemplateXml::ReadResult readBytes(const QByteArray& bytes) {
    // Reads from memory under the fixed name "Bad.fr3"; that name is the prefix of every expected
    // issue text below.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return TemplateXml::read(buffer, QStringLiteral("Bad.fr3"));
}

// A template of ours with one master band holding Memo1; `extra` goes in as the page's
// second band, starting on line 10, column 5.
QByteArray withSecondBand(const QByteArray& extra) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<skilloryReport formatVersion=\"1\">\n"
           "  <dataset name=\"_EmployeeDataSet\">\n"
           "    <field name=\"FullName\"/>\n"
           "  </dataset>\n"
           "  <page name=\"Page1\" paperWidth=\"21000\" paperHeight=\"29700\" orientation=\"portrait\" "
           "marginLeft=\"1000\" marginTop=\"1000\" marginRight=\"1000\" marginBottom=\"1000\">\n"
           "    <band kind=\"masterData\" name=\"MasterData1\" height=\"500\" dataset=\"_EmployeeDataSet\">\n"
           "      <memo name=\"Memo1\" left=\"0\" top=\"0\" width=\"5000\" height=\"500\">"
           "[_EmployeeDataSet.\"FullName\"]</memo>\n"
           "    </band>\n"
           "    " +
           extra +
           "\n"
           "  </page>\n"
           "</skilloryReport>\n";
}

// `object` as the only object of a summary band; it starts on line 11, column 7.
QByteArray inSummary(const QByteArray& object) {
    return withSecondBand("<band kind=\"summary\" name=\"Summary1\" height=\"500\">\n      " + object +
                          "\n    </band>");
}

// A file that ends after the summary band's memo, as when a copy broke off.
QByteArray brokenOffAfterSummaryMemo() {
    const QByteArray whole = inSummary(R"(<memo name="Memo2">x</memo>)");
    return whole.left(whole.lastIndexOf("</band>"));
}

// Counts objects over all pages and bands, so an object dropped from any band lowers the total.
int objectCount(const ReportTemplate& report) {
    int count = 0;
    for (const TemplatePage& page : report.pages) {
        for (const TemplateBand& band : page.bands)
            count += int(band.objects.size());
    }
    return count;
}

// Files cannot grow past a few bytes while it lives: writing more fails instead of stopping
// the process.
class FileSizeLimit {
public:
    // Saves the current limits first, then ignores SIGXFSZ: without that step, a write past the
    // limit would end the process by default instead of failing. The hard limit is kept and only
    // the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and the handler saved by the constructor, so the limit applies only while
    // the object lives.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // Zero-initialised so the destructor restores defined values even if getrlimit fails.
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

} // namespace

class TestTemplateXml : public QObject {
    Q_OBJECT

private slots:
    // At 96 pixels to the inch, one pixel is 2540 / 96 ≈ 26.46 hundredths, and results round to
    // the nearest. So 1 px gives 26, 2 px (52.92) gives 53, −1 px gives −26, and 3.78 px (100.01)
    // gives 100.
    void pixelsBecomeHundredthsOfAMillimetre_data() {
        QTest::addColumn<double>("pixels");
        QTest::addColumn<int>("hundredths");
        QTest::newRow("an inch") << 96.0 << 2540;
        QTest::newRow("one pixel rounds down") << 1.0 << 26;
        QTest::newRow("two pixels round up") << 2.0 << 53;
        QTest::newRow("left of the page") << -1.0 << -26;
        QTest::newRow("a millimetre as layouts give it") << 3.78 << 100;
    }
    void pixelsBecomeHundredthsOfAMillimetre() {
        QFETCH(double, pixels);
        QFETCH(int, hundredths);
        QCOMPARE(hundredthsOfMmFromPixels(pixels), hundredths);
    }

    void writtenTemplateReadsBackTheSame() {
        const ReportTemplate original = everyKindOfPart();
        const QByteArray written = TemplateXml::write(original);
        const TemplateXml::ReadResult read = readBytes(written);
        // Prints any issues before the check below, so a failure shows what the reader complained
        // about.
        for (const TemplateIssue& issue : read.issues)
            qWarning() << issue.text();
        QVERIFY(read.issues.empty());
        // Equality of the whole template is not enough. Writing the read template again must give
        // the same bytes, which means the written form depends only on the template.
        QVERIFY(read.layout == original);
        QCOMPARE(TemplateXml::write(read.layout), written);
    }

    void canonicalFormIsUtf8AndIndented() {
        ReportTemplate report;
        report.dataSets = {{QStringLiteral("_QuizDataSet"), {QStringLiteral("Größe")}}};
        const QByteArray written = TemplateXml::write(report);
        // The literal is split after the last hex escape because "\x9fe" would otherwise be read
        // as one escape. The non-ASCII letters must appear as raw UTF-8 bytes, not as character
        // references.
        QCOMPARE(written, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<skilloryReport formatVersion=\"1\">\n"
                                     "  <dataset name=\"_QuizDataSet\">\n"
                                     "    <field name=\"Gr\xc3\xb6\xc3\x9f"
                                     "e\"/>\n"
                                     "  </dataset>\n"
                                     "</skilloryReport>\n"));
    }

    void filesThatAreNotOursGiveOneIssueAndNoTemplate_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        // In each case the input is rejected as a whole. Parser messages, such as a premature end
        // of document, come through after the "not a report template:" prefix.
        QTest::newRow("empty") << QByteArray() << 1 << "not a report template: Premature end of document.";
        QTest::newRow("not XML") << QByteArray("[Report]\nName=Employee\n") << 1
                                 << "not a report template: Start tag expected.";
        QTest::newRow("other root")
            << QByteArray("<?xml version=\"1.0\"?>\n<TfrxReport Version=\"6\"/>\n") << 2
            << "not a report template: the document is <TfrxReport>, not <skilloryReport>";
        QTest::newRow("no version") << QByteArray("\n\n<skilloryReport/>") << 3 << "no format version (\"\")";
        // The version is checked before any content, so the page element here is never read and no
        // further issue appears.
        QTest::newRow("newer version")
            << QByteArray("<skilloryReport formatVersion=\"2\"><page/></skilloryReport>") << 1
            << "format version 2 is newer than this program reads (1)";
    }
    void filesThatAreNotOursGiveOneIssueAndNoTemplate() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, message);
        const TemplateXml::ReadResult read = readBytes(bytes);
        // Exactly one issue, tied to no object, and an empty template: nothing from such a file is
        // kept.
        QCOMPARE(read.issues.size(), size_t(1));
        QCOMPARE(read.issues[0].line, line);
        QCOMPARE(read.issues[0].message, message);
        QVERIFY(read.issues[0].object.isEmpty());
        QVERIFY(read.layout == ReportTemplate());
    }

    void faultsAreNamedWithTheirPlaceAndTheRestIsRead_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("issue");
        QTest::addColumn<int>("bands");   // read in all
        QTest::addColumn<int>("objects"); // read in all
        // The bands and objects counts are totals after reading. The master band with Memo1 always
        // survives, so 2 bands and 2 objects mean the faulty object was kept.
        QTest::newRow("unknown field")
            << inSummary(R"(<memo name="Memo3">[_EmployeeDataSet."Nmae"]</memo>)")
            << R"(Bad.fr3:11:7: memo "Memo3": unknown field "_EmployeeDataSet"."Nmae")" << 2 << 2;
        QTest::newRow("unknown dataset in a memo")
            << inSummary(R"(<memo name="Memo3">Name: [_EmplDataSet."FullName"]</memo>)")
            << R"(Bad.fr3:11:7: memo "Memo3": unknown dataset "_EmplDataSet")" << 2 << 2;
        QTest::newRow("unknown field of a picture")
            << inSummary(R"(<picture name="Picture1" dataset="_EmployeeDataSet" field="Photo"/>)")
            << R"(Bad.fr3:11:7: picture "Picture1": unknown field "_EmployeeDataSet"."Photo")" << 2 << 2;
        // A band whose data set is unknown is still kept, so there are 2 bands; it holds no
        // objects, so there is 1 object.
        QTest::newRow("unknown dataset of a band")
            << withSecondBand(
                   R"(<band kind="detailData" name="DetailData1" height="500" dataset="_Events"/>)")
            << R"(Bad.fr3:10:5: band "DetailData1": unknown dataset "_Events")" << 2 << 1;
        QTest::newRow("memo text that does not parse")
            << inSummary(R"(<memo name="Memo3">Page [PAGES]</memo>)")
            << R"(Bad.fr3:11:7: memo "Memo3": text does not read at character 5: )" +
                   MemoText::parse(QStringLiteral("Page [PAGES]")).error
            << 2 << 2;
        QTest::newRow("below its band")
            << inSummary(R"(<memo name="Memo3" top="400" height="200">x</memo>)")
            << R"(Bad.fr3:11:7: memo "Memo3": lies outside its band "Summary1": from (0, 400) to (0, 600), )"
               "the band is 19000 wide and 500 high (hundredths of a millimetre)"
            << 2 << 2;
        QTest::newRow("past the printable width")
            << inSummary(R"(<line name="Line1" left="18000" length="1001"/>)")
            << R"(Bad.fr3:11:7: line "Line1": lies outside its band "Summary1": from (18000, 0) to (19001, 0), )"
               "the band is 19000 wide and 500 high (hundredths of a millimetre)"
            << 2 << 2;
        QTest::newRow("unknown band kind")
            << withSecondBand(
                   "<band kind=\"sideBar\" name=\"Band9\" height=\"500\" dataset=\"_EmployeeDataSet\">\n"
                   "      <memo name=\"Memo9\">x</memo>\n    </band>")
            << R"(Bad.fr3:10:5: band "Band9": unknown value "sideBar" of attribute "kind")" << 1 << 1;
        QTest::newRow("unknown element")
            << inSummary(R"(<chart name="Chart1"><series/></chart>)")
            << R"(Bad.fr3:11:7: band "Summary1": unknown element <chart>)" << 2 << 1;
        QTest::newRow("unknown alignment")
            << inSummary(R"(<memo name="Memo3" align="diagonal">x</memo>)")
            << R"(Bad.fr3:11:7: memo "Memo3": unknown value "diagonal" of attribute "align")" << 2 << 2;
        QTest::newRow("number that is none")
            << inSummary(R"(<rectangle name="Shape1" width="wide"/>)")
            << R"(Bad.fr3:11:7: rectangle "Shape1": attribute "width" is "wide", not a whole number)" << 2
            << 2;
        QTest::newRow("unknown attribute")
            << inSummary(R"(<line name="Line1" colour="black"/>)")
            << R"(Bad.fr3:11:7: line "Line1": unknown attribute "colour")" << 2 << 2;
        QTest::newRow("file breaks off")
            << brokenOffAfterSummaryMemo() << "Bad.fr3:12:5: Premature end of document." << 2 << 2;
    }
    void faultsAreNamedWithTheirPlaceAndTheRestIsRead() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, issue);
        QFETCH(int, bands);
        QFETCH(int, objects);
        const TemplateXml::ReadResult read = readBytes(bytes);
        QStringList texts;
        for (const TemplateIssue& found : read.issues)
            texts << found.text();
        // Each case must yield exactly its one issue, with nothing else reported.
        QCOMPARE(texts, QStringList{issue});
        QCOMPARE(read.layout.pages.size(), size_t(1));
        const TemplatePage& page = read.layout.pages[0];
        QCOMPARE(int(page.bands.size()), bands);
        QCOMPARE(objectCount(read.layout), objects);
        // Whatever the fault, the first band must still hold Memo1 with its field reference
        // unchanged.
        QCOMPARE(nameOf(page.bands[0].objects[0]), QStringLiteral("Memo1"));
        QCOMPARE(std::get<TemplateMemo>(page.bands[0].objects[0]).text,
                 QStringLiteral("[_EmployeeDataSet.\"FullName\"]"));
    }

    void saveReplacesTheFileWhole() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Employee.English.fr3"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old file is far larger than the new template. A save that wrote over it without
        // truncating would leave trailing bytes, and the read-back below would fail.
        old.write(QByteArray(100000, 'x'));
        old.close();

        QString error;
        QVERIFY2(TemplateXml::save(everyKindOfPart(), path, &error), qPrintable(error));
        const TemplateXml::ReadResult read = TemplateXml::read(path);
        QVERIFY(read.issues.empty());
        QVERIFY(read.layout == everyKindOfPart());
        // Only the target file remains in the folder, so no temporary or backup file is left
        // behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Employee.English.fr3")});
    }

    void failedSaveLeavesWhatWasThere_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("disk full while writing") << "full";
        QTest::newRow("a folder in the way") << "folder";
        QTest::newRow("no such folder") << "missing";
    }
    void failedSaveLeavesWhatWasThere() {
        QFETCH(QString, fault);
        QTemporaryDir folder;
        QDir dir(folder.path());
        const QString oldText = QStringLiteral("<skilloryReport formatVersion=\"1\"/>");
        QString path = dir.filePath(QStringLiteral("Employee.English.fr3"));
        // Three ways to make a save fail: a folder occupying the target name, a parent folder that
        // does not exist, or an existing file with a size limit too small for the new content.
        if (fault == QLatin1String("folder")) {
            QVERIFY(dir.mkdir(QStringLiteral("Employee.English.fr3")));
        } else if (fault == QLatin1String("missing")) {
            path = dir.filePath(QStringLiteral("Reports/Employee.English.fr3"));
        } else {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(oldText.toUtf8());
        }
        // Taken before saving, so the comparison after the failure shows that no partial or
        // temporary entry was left.
        const QStringList before = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        QString error;
        bool saved = true;
        {
            // The limit is scoped to this block because it applies to the whole process. At 200
            // bytes the template cannot be written, and the limit is lifted again before the
            // checks read files back.
            const std::optional<FileSizeLimit> limit = fault == QLatin1String("full")
                                                           ? std::optional<FileSizeLimit>(std::in_place, 200)
                                                           : std::nullopt;
            saved = TemplateXml::save(everyKindOfPart(), path, &error);
        }
        QVERIFY(!saved);
        QVERIFY(!error.isEmpty());
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (fault == QLatin1String("full")) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            // When the disk fills during the write, the old file must still hold its old text.
            QCOMPARE(QString::fromUtf8(old.readAll()), oldText);
        }
    }

    void issueTextNamesFilePlaceAndObject() {
        // The fields are the file, line, column, object kind, object name and message. The text
        // joins them as file:line:column, then kind and quoted name, then the message.
        const TemplateIssue issue{QStringLiteral("Employee.English.fr3"),
                                  12,
                                  5,
                                  QStringLiteral("memo"),
                                  QStringLiteral("Memo3"),
                                  QStringLiteral("unknown field \"_EmployeeDataSet\".\"Nmae\"")};
        QCOMPARE(
            issue.text(),
            QStringLiteral(
                "Employee.English.fr3:12:5: memo \"Memo3\": unknown field \"_EmployeeDataSet\".\"Nmae\""));
        // With no kind and no name, the object part is left out entirely and the message follows
        // the position directly.
        const TemplateIssue whole{
            QStringLiteral("a.fr3"), 1, 1, {}, {}, QStringLiteral("not a report template")};
        QCOMPARE(whole.text(), QStringLiteral("a.fr3:1:1: not a report template"));
    }
};

QTEST_MAIN(TestTemplateXml)
#include "tst_templatexml.moc"
