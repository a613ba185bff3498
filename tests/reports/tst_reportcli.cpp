// The command-line report renderer and its parts: JSON fixtures read into report data, the
// page dump, lint findings, and the built skillory-report run on files.
#include "reports/DocumentDump.h"
#include "reports/ReportFixture.h"
#include "reports/TemplateLint.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two linked datasets as JSON: each row's values follow the column order. Each `_Courses` row
// belongs to the `_Employees` row with the same EmpNo, so Ann (EmpNo 1) gets Welding and Forklift,
// and Bob (EmpNo 2) gets First aid. Bob's null Rate and his date-only Hired value are the cases
// the typed-read test checks.
const QByteArray people = R"({"datasets": [
  {"name": "_Employees",
   "columns": [{"name": "EmpNo", "type": "integer"}, {"name": "Name", "type": "text"},
               {"name": "Rate", "type": "real"}, {"name": "Hired", "type": "datetime"}],
   "rows": [[1, "Ann", 12.5, "2021-03-04T08:30:00"], [2, "Bob", null, "2020-01-02"]]},
  {"name": "_Courses",
   "columns": [{"name": "EmpNo", "type": "integer"}, {"name": "Course", "type": "text"}],
   "rows": [[1, "Welding"], [2, "First aid"], [1, "Forklift"]],
   "link": {"master": "_Employees", "masterField": "EmpNo", "field": "EmpNo"}}]})";

// A template of one employee band and one course band below it; `memo` goes in the course band.
QByteArray courseTemplate(const QByteArray& memo) {
    // The line layout matters: the lint tests expect a course-band finding at "9:7". That is
    // because `memo` lands on the ninth line of this text, after six blanks. Adding or removing a
    // line or a blank above it moves every expected position.
    return "<skilloryReport formatVersion=\"1\">\n"
           "  <dataset name=\"_Employees\"><field name=\"Name\"/></dataset>\n"
           "  <dataset name=\"_Courses\"><field name=\"Course\"/></dataset>\n"
           "  <page name=\"Page1\" paperWidth=\"21000\" paperHeight=\"29700\" orientation=\"portrait\">\n"
           "    <band kind=\"masterData\" name=\"Employee\" height=\"600\" dataset=\"_Employees\">\n"
           "      <memo name=\"Name\" left=\"0\" top=\"0\" width=\"6000\" height=\"600\" "
           "font=\"Liberation Sans\">[_Employees.\"Name\"]</memo>\n"
           "    </band>\n"
           "    <band kind=\"detailData\" name=\"Course\" height=\"600\" dataset=\"_Courses\">\n"
           "      " +
           memo +
           "\n"
           "    </band>\n"
           "  </page>\n"
           "</skilloryReport>\n";
}

// A course memo that fits its band: 600 high in a 600-high band, on a field `_Courses` declares
// and the fixture offers. With it the lint finds nothing.
const QByteArray courseMemo = R"(<memo name="Course" left="1000" top="0" width="6000" height="600" )"
                              R"(font="Liberation Sans">[_Courses."Course"]</memo>)";

// Lints `layout` from memory under the name "Courses.xml", which is the name every finding starts
// with. With `data` null, only the template itself is checked; with data, the checks that need the
// filled pages run too.
QStringList lint(const QByteArray& layout, const ReportData* data) {
    QBuffer buffer;
    buffer.setData(layout);
    buffer.open(QIODevice::ReadOnly);
    return TemplateLint::findings(buffer, QStringLiteral("Courses.xml"), data);
}

// Reads the people fixture or stops the whole test run. Every later test relies on these rows, so
// a failed read is a broken test, not a failed case.
ReportData peopleData() {
    QString error;
    std::optional<ReportData> data = ReportFixture::read(people, &error);
    if (!data)
        qFatal("the people fixture does not read: %s", qPrintable(error));
    return std::move(*data);
}

// `exitCode` stays -1 unless the program ended normally, so a timeout or crash never passes for
// exit 0, 1 or 2.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built program from the build's binary folder. It waits up to 10 s for the start and 60
// s for the end. If either wait fails, it returns an empty Run whose exit code is -1.
Run runReport(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(SKILLORY_BIN_DIR "/skillory-report"), arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        return {};
    // A crash is a normal finish for waitForFinished but not a NormalExit. Mapping it to -1 keeps
    // a crash from reading as a real exit code.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestReportCli : public QObject {
    Q_OBJECT
private slots:
    void fixtureGivesTypedRowsAndLinks() {
        const ReportData data = peopleData();
        QCOMPARE(data.dataSets().size(), size_t(2));
        // The lower-case name still finds `_Employees`, so dataset lookup ignores case.
        const ReportDataSet* employees = data.find(QStringLiteral("_employees"));
        QVERIFY(employees);
        QCOMPARE(employees->rowCount(), 2);
        // Integer columns come back as qlonglong, and real columns as double.
        QCOMPARE(employees->value(0, QStringLiteral("EmpNo")), QVariant(qlonglong(1)));
        QCOMPARE(employees->value(0, QStringLiteral("Name")).toString(), QStringLiteral("Ann"));
        QCOMPARE(employees->value(0, QStringLiteral("Rate")).toDouble(), 12.5);
        QVERIFY(employees->value(1, QStringLiteral("Rate")).isNull());
        QCOMPARE(employees->value(0, QStringLiteral("Hired")).toDateTime(),
                 QDateTime(QDate(2021, 3, 4), QTime(8, 30)));
        // A date without a time reads as midnight.
        QCOMPARE(employees->value(1, QStringLiteral("Hired")).toDateTime(),
                 QDateTime(QDate(2020, 1, 2), QTime(0, 0)));

        const ReportDataSet* courses = data.find(QStringLiteral("_Courses"));
        QVERIFY(courses && courses->isDetail());
        QCOMPARE(courses->master(), QStringLiteral("_Employees"));
        // Detail rows keep their fixture order. EmpNo 1 matches course rows 0 and 2 (Welding,
        // Forklift); EmpNo 2 matches only row 1.
        QCOMPARE(courses->rowsOf(*employees, 0), (std::vector<int>{0, 2}));
        QCOMPARE(courses->rowsOf(*employees, 1), (std::vector<int>{1}));
    }

    // Each row pairs a bad fixture with a part of the message the reader must give. Only a
    // substring is compared, so the row names the dataset, row or column that is at fault.
    void badFixturesSayWhatIsWrong_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // Builds a one-dataset fixture named `_Set`; `more` is spliced in after the rows, which is
        // how the link rows add their "link" member.
        const auto oneSet = [](const QByteArray& columns, const QByteArray& rows,
                               const QByteArray& more = {}) {
            return R"({"datasets": [{"name": "_Set", "columns": )" + columns + R"(, "rows": )" + rows + more +
                   "}]}";
        };
        const QByteArray number = R"([{"name": "N", "type": "integer"}])";
        // The text `{"datasets": [` is 14 characters long, and the error points at its end.
        QTest::newRow("not JSON") << QByteArray("{\"datasets\": [") << "not JSON at character 14";
        QTest::newRow("not an object") << QByteArray("[]") << "must be an object with \"datasets\"";
        QTest::newRow("no datasets") << QByteArray("{}") << "the fixture: \"datasets\" must be an array";
        QTest::newRow("dataset without name") << QByteArray(R"({"datasets": [{"columns": [], "rows": []}]})")
                                              << "dataset 1: \"name\" must be a non-empty text";
        // `_A` and `_a` clash, so dataset names are unique regardless of case; the message quotes
        // the second one as written.
        QTest::newRow("same name twice")
            << QByteArray(R"({"datasets": [{"name": "_A", "columns": [], "rows": []},)"
                          R"( {"name": "_a", "columns": [], "rows": []}]})")
            << "dataset \"_a\": a second dataset of this name";
        QTest::newRow("unknown type") << oneSet(R"([{"name": "N", "type": "money"}])", "[]")
                                      << "dataset \"_Set\", column 1: unknown type \"money\"";
        QTest::newRow("same column twice")
            << oneSet(R"([{"name": "N", "type": "text"}, {"name": "n", "type": "real"}])", "[]")
            << "dataset \"_Set\", column 2: a second column \"n\"";
        // Rows and columns count from 1 in messages. `[[1], []]` fails on its second row, which
        // has 0 values for the 1 column.
        QTest::newRow("row too short")
            << oneSet(number, "[[1], []]") << "dataset \"_Set\", row 2 has 0 values for 1 columns";
        QTest::newRow("row not an array")
            << oneSet(number, "[1]") << "dataset \"_Set\", row 1 must be an array";
        QTest::newRow("text for a number")
            << oneSet(number, R"([["7"]])")
            << "dataset \"_Set\", row 1, column \"N\": expected a whole number";
        // An integer column refuses 1.5 as well as the text "7"; no value is converted or rounded.
        QTest::newRow("fraction for a whole number")
            << oneSet(number, "[[1.5]]") << "row 1, column \"N\": expected a whole number";
        QTest::newRow("number for a text")
            << oneSet(R"([{"name": "T", "type": "text"}])", "[[7]]") << "column \"T\": expected a text";
        QTest::newRow("no date") << oneSet(R"([{"name": "D", "type": "datetime"}])", R"([["next week"]])")
                                 << "column \"D\": expected an ISO date-time text";
        QTest::newRow("unknown master")
            << oneSet(number, "[]", R"(, "link": {"master": "_None", "masterField": "N", "field": "N"})")
            << "dataset \"_Set\", link: no dataset \"_None\" in the fixture";
        QTest::newRow("link by a missing field")
            << oneSet(number, "[]", R"(, "link": {"master": "_Set", "masterField": "N", "field": "M"})")
            << "dataset \"_Set\", link: no column \"M\" in this dataset";
        // A link may name its own dataset as master, so these rows test only the field checks. A
        // bad master field is reported against the master.
        QTest::newRow("link to a missing master field")
            << oneSet(number, "[]", R"(, "link": {"master": "_Set", "masterField": "X", "field": "N"})")
            << "the master \"_Set\" has no column \"X\"";
    }
    void badFixturesSayWhatIsWrong() {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!ReportFixture::read(json, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // Builds a two-page document by hand and compares its whole text dump. Each item line starts
    // with its one-based page number. A landscape page prints its transposed extent, 29700x21000.
    // Quotes inside texts are escaped. Font substitutions and outline entries follow all pages,
    // and an outline entry's zero-based page index 0 or 1 prints as page 1 or 2.
    void dumpWritesEveryItemOnItsLine() {
        ReportDocumentBuilder builder;
        builder.startPage({21000, 29700}, QPageLayout::Portrait);
        builder.add(
            TextItem{{1000, 1200, 5000, 600},
                     {QStringLiteral("Liberation Sans"), 423, true},
                     Qt::black,
                     {{QStringLiteral("Say \"hi\""), {1000, 1600}}, {QStringLiteral("two"), {1000, 2000}}},
                     true});
        builder.startPage({21000, 29700}, QPageLayout::Landscape);
        builder.add(RuleItem{{1000, 1600}, {20000, 1600}, 26, Qt::black});
        builder.add(RectItem{
            {1000, 1000, 3000, 600}, Qt::LeftEdge | Qt::BottomEdge, 26, Qt::black, QColor(Qt::yellow)});
        // No edges and width 0 print as "frame none", with the fill still given.
        builder.add(RectItem{{0, 0, 10, 10}, {}, 0, Qt::black, QColor(Qt::red)});
        QImage image(4, 4, QImage::Format_RGB32);
        // The picture line names the picture by its id, "#0", the first one added.
        builder.add(PictureItem{builder.addPicture(image), {1000, 2000, 3000, 4000}});
        builder.noteFontSubstitution({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
        builder.addOutlineEntry({QStringLiteral("Ann \"A\" Smith"), 0, 1200});
        builder.addOutlineEntry({QStringLiteral("Bob"), 1, 1000});

        QCOMPARE(
            DocumentDump::text(builder.build()),
            QStringLiteral(
                "page 1 21000x29700 portrait\n"
                "1 text 1000,1200 5000x600 \"Liberation Sans\" 423 bold clipped \"Say \\\"hi\\\"\" \"two\"\n"
                "page 2 29700x21000 landscape\n"
                "2 rule 1000,1600 -> 20000,1600 width 26 #000000\n"
                "2 rect 1000,1000 3000x600 frame LB 26 #000000 fill #ffff00\n"
                "2 rect 0,0 10x10 frame none fill #ff0000\n"
                "2 picture 1000,2000 3000x4000 #0\n"
                "font \"Tahoma\" -> \"DejaVu Sans Condensed\"\n"
                "outline \"Ann \\\"A\\\" Smith\" page 1 top 1200\n"
                "outline \"Bob\" page 2 top 1000\n"));
    }

    void lintFindsTemplateFaultsWithTheirPlace() {
        const QByteArray faulty = R"(<memo name="Course" left="1000" top="0" width="6000" height="900" )"
                                  R"(font="Liberation Sans">[_Courses."Grade"]</memo>)";
        const QStringList findings = lint(courseTemplate(faulty), nullptr);
        QCOMPARE(findings.size(), 2);
        QVERIFY2(findings[0].startsWith(QStringLiteral("Courses.xml:9:7: memo \"Course\": ")),
                 qPrintable(findings[0]));
        QVERIFY2(findings.join('\n').contains(QStringLiteral("\"Grade\"")), qPrintable(findings.join('\n')));
        QVERIFY2(findings.join('\n').contains(QStringLiteral("lies outside its band")),
                 qPrintable(findings.join('\n')));
    }

    // With data, the lint also fills the pages. The fitting memo gives no findings, which is the
    // baseline for the cut and font cases below.
    void lintWithDataFindsCutTextsAndOtherFonts() {
        const ReportData data = peopleData();
        QCOMPARE(lint(courseTemplate(courseMemo), &data), QStringList());

        const QByteArray narrow = R"(<memo name="Course" left="1000" top="0" width="900" height="600" )"
                                  R"(font="Liberation Sans">[_Courses."Course"]</memo>)";
        // A memo 900 wide cannot hold a course name on one line, so each filled course text that
        // does not fit is reported. These findings name the page and the drawn position and size,
        // not a template line.
        const QStringList cut = lint(courseTemplate(narrow), &data);
        QVERIFY2(!cut.isEmpty(), "a memo too narrow for its words");
        for (const QString& finding : cut)
            QVERIFY2(finding.startsWith(QStringLiteral("Courses.xml: page 1: text at 2000,")) &&
                         finding.contains(QStringLiteral("900x600 is cut short")),
                     qPrintable(finding));

        // Tahoma drawn with its planned twin is as designed; a font that is not here is named.
        QByteArray tahoma = courseMemo;
        // Tahoma is drawn with DejaVu Sans Condensed, a planned substitution, so no finding. An
        // unknown family gets exactly one finding, naming the family used instead.
        tahoma.replace("Liberation Sans", "Tahoma");
        QCOMPARE(lint(courseTemplate(tahoma), &data), QStringList());
        QByteArray missing = courseMemo;
        missing.replace("Liberation Sans", "No Such Font Family");
        const QStringList fonts = lint(courseTemplate(missing), &data);
        QCOMPARE(fonts.size(), 1);
        QVERIFY2(
            fonts[0].startsWith(QStringLiteral("Courses.xml: font \"No Such Font Family\" is drawn with \"")),
            qPrintable(fonts[0]));
    }

    // Runs the real program against files in a temporary folder. It covers rendering to PDF and to
    // a text dump, linting, a bad fixture and usage faults. The exit codes are 0 for success, 1
    // for lint findings and 2 for a bad fixture or a usage fault.
    void executableRendersAndLints() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto file = [&](const QString& name, const QByteArray& bytes) {
            QFile out(dir.filePath(name));
            // A short write is a fatal setup fault, not a test failure, since nothing later would
            // mean anything.
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                qFatal("cannot write %s", qPrintable(out.fileName()));
            return out.fileName();
        };
        const QString layout = file(QStringLiteral("courses.xml"), courseTemplate(courseMemo));
        const QString faulty =
            file(QStringLiteral("faulty.xml"), courseTemplate("<memo name=\"X\">[_Nope.\"A\"]</memo>"));
        const QString fixture = file(QStringLiteral("people.json"), people);
        // `"datasets": 3` is valid JSON but not an array, so the fixture reader rejects it.
        const QString broken = file(QStringLiteral("broken.json"), "{\"datasets\": 3}");
        const QString pdf = dir.filePath(QStringLiteral("courses.pdf"));
        const QString dump = dir.filePath(QStringLiteral("courses.txt"));

        const Run rendered = runReport({"--template", layout, "--data", fixture, "--out", pdf});
        QVERIFY2(rendered.exitCode == 0, qPrintable(rendered.err));
        QProcess pdfinfo;
        pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(pdfinfo.waitForFinished(30000));
        const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
        // 21000 x 29700 hundredths of a millimetre is A4, which pdfinfo reports as about 595 x 842
        // points. The regex allows 841 or 842 and any decimals.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(
                     QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))),
                 qPrintable(info));

        // The ".txt" suffix selects the text dump instead of a PDF.
        const Run dumped = runReport({"--template", layout, "--data", fixture, "--out", dump});
        QVERIFY2(dumped.exitCode == 0, qPrintable(dumped.err));
        QFile dumpFile(dump);
        QVERIFY(dumpFile.open(QIODevice::ReadOnly));
        const QString dumpText = QString::fromUtf8(dumpFile.readAll());
        QVERIFY2(
            dumpText.startsWith(QStringLiteral("page 1 21000x29700 portrait\n1 text 1000,1000 6000x600 ")),
            qPrintable(dumpText));
        // Page 1 holds two employee names and three course names, so the dump has five text lines
        // for page 1. The first line follows the page header rather than a newline-then-"1 text",
        // but the header's own newline makes the count still five.
        QCOMPARE(dumpText.count(QStringLiteral("\n1 text ")), 5); // two employees, three courses
        const Run printed = runReport({"--template", layout, "--data", fixture, "--dump"});
        // `--dump` without `--out` prints the same dump to standard output.
        QCOMPARE(printed.out, dumpText);

        // A clean lint exits 0 and prints nothing. Findings go to standard output with exit 1,
        // each prefixed by the file path as given.
        const Run clean = runReport({"--lint", layout, "--data", fixture});
        QVERIFY2(clean.exitCode == 0 && clean.out.isEmpty(), qPrintable(clean.out + clean.err));
        const Run findings = runReport({"--lint", faulty});
        QCOMPARE(findings.exitCode, 1);
        QVERIFY2(findings.out.startsWith(faulty + QStringLiteral(":9:7: memo \"X\": ")),
                 qPrintable(findings.out));

        // A broken fixture exits 2, and the message on standard error is prefixed with the
        // fixture's path.
        const Run badFixture = runReport({"--template", layout, "--data", broken, "--out", pdf});
        QCOMPARE(badFixture.exitCode, 2);
        QVERIFY2(
            badFixture.err.contains(broken + QStringLiteral(": the fixture: \"datasets\" must be an array")),
            qPrintable(badFixture.err));
        // Each is a usage fault with exit code 2: no arguments, a template with no output, lint
        // combined with `--out`, an unknown option, and an output suffix with no exporter.
        for (const QStringList& usage :
             {QStringList{}, QStringList{"--template", layout}, QStringList{"--lint", layout, "--out", pdf},
              QStringList{"--bogus"}, QStringList{"--template", layout, "--out", dir.filePath("x.doc")}})
            QVERIFY2(runReport(usage).exitCode == 2, qPrintable(usage.join(' ')));
    }

    // The output's suffix picks the format, whatever its case ("RTF" works). `fileStart` is the
    // file's expected first bytes. "PK\x03\x04" is the zip signature an xlsx starts with, "{\rtf1"
    // an RTF and "%PDF-" a PDF. `--data-only` is accepted only for workbooks, and ".xls" is
    // refused.
    void executableExportsByTheOutputsSuffix_data() {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("fileStart"); // empty: refused as a usage fault
        QTest::newRow("pdf") << "courses.pdf" << QStringList{} << QByteArray("%PDF-");
        QTest::newRow("rtf") << "courses.RTF" << QStringList{} << QByteArray("{\\rtf1");
        QTest::newRow("xlsx") << "courses.xlsx" << QStringList{} << QByteArray("PK\x03\x04");
        QTest::newRow("xlsx, data only")
            << "courses.xlsx" << QStringList{"--data-only"} << QByteArray("PK\x03\x04");
        QTest::newRow("data only is for workbooks")
            << "courses.rtf" << QStringList{"--data-only"} << QByteArray();
        QTest::newRow("old Excel") << "courses.xls" << QStringList{} << QByteArray();
    }
    void executableExportsByTheOutputsSuffix() {
        QFETCH(QString, out);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, fileStart);
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("courses.xml"));
        const QString fixture = dir.filePath(QStringLiteral("people.json"));
        for (const auto& [name, bytes] :
             {std::pair(layout, courseTemplate(courseMemo)), std::pair(fixture, people)}) {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        const QString fileName = dir.filePath(out);
        const Run run =
            runReport(QStringList{"--template", layout, "--data", fixture, "--out", fileName} + options);
        QFile written(fileName);
        if (fileStart.isEmpty()) {
            QCOMPARE(run.exitCode, 2);
            // A refused run must not leave a file behind, not even an empty one.
            QVERIFY(!written.exists());
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Only the signature is compared; the rest of the file's content is not checked here.
        QVERIFY(written.read(fileStart.size()) == fileStart);
    }
};

QTEST_MAIN(TestReportCli)
#include "tst_reportcli.moc"
