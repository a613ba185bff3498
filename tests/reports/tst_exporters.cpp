// The report exporters, read back by readers of their own: XLSX by openpyxl, RTF by unrtf. Every
// format tells its progress page by page, and one that is stopped or fails leaves no file and
// an older file as it was.
#include "ReportPages.h"
#include "reports/LayoutEngine.h"
#include "reports/ReportExporter.h"
#include "reports/ReportFixture.h"
#include "reports/TemplateXml.h"
#include "reports/XlsxExporter.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtTest>

// Tests the report exporters on a staff list laid out once before all tests, and on small
// generated documents. Each format-wide test is data-driven over every export format, with one row
// per file suffix. The exported files are read back by running external tools through
// ReportPages::runTool: a Python script prints the sheet's cells and page breaks, and unrtf turns
// RTF into HTML that a QTextDocument parses. The results are compared with the text lines the
// layout itself produced, and with the types, positions and styles the template gives.
Q_DECLARE_METATYPE(ExportFormat)

namespace {

// A staff list, one employee per page: a page header with a title, the page number and column
// captions over a rule; the employee's number, name, rate, hiring date and a note that wraps,
// in a framed box; the print date at the end.
const QByteArray staffTemplate = R"(<skilloryReport formatVersion="1">
  <dataset name="_Staff"><field name="EmpNo"/><field name="Name"/><field name="Rate"/><field name="Hired"/><field name="Note"/></dataset>
  <page name="Staff" paperWidth="21000" paperHeight="29700" orientation="portrait">
    <band kind="pageHeader" name="Head" height="2000">
      <memo name="Title" left="0" top="0" width="9000" height="900" font="Liberation Sans" fontSize="24" fontStyle="bold">Staff list</memo>
      <memo name="PageNumber" left="12000" top="0" width="7000" height="600" font="Liberation Sans" align="right">Page [PAGE#] of [TOTALPAGES#]</memo>
      <memo name="NumberCaption" left="0" top="1200" width="1500" height="600" font="Liberation Sans" fontStyle="bold">No.</memo>
      <memo name="NameCaption" left="2000" top="1200" width="6500" height="600" font="Liberation Sans" fontStyle="bold">Name</memo>
      <memo name="RateCaption" left="9000" top="1200" width="3000" height="600" font="Liberation Sans" fontStyle="bold" align="right">Rate</memo>
      <memo name="HiredCaption" left="13000" top="1200" width="4000" height="600" font="Liberation Sans" fontStyle="bold">Hired</memo>
      <line name="Rule" left="0" top="1900" length="19000" orientation="horizontal" lineWidth="20"/>
    </band>
    <band kind="masterData" name="Row" height="2200" dataset="_Staff" newPagePerRow="true">
      <memo name="EmpNo" left="0" top="0" width="1500" height="600" font="Liberation Sans">[_Staff."EmpNo"]</memo>
      <memo name="Name" left="2000" top="0" width="6500" height="600" font="Liberation Sans">[_Staff."Name"]</memo>
      <memo name="Rate" left="9000" top="0" width="3000" height="600" font="Liberation Sans" align="right">[_Staff."Rate"]</memo>
      <memo name="Hired" left="13000" top="0" width="4000" height="600" font="Liberation Sans">[_Staff."Hired"]</memo>
      <memo name="Note" left="2000" top="700" width="3500" height="1400" font="Liberation Sans" fontStyle="italic underline" textColor="#c00000" frame="left top right bottom" frameWidth="20">[_Staff."Note"]</memo>
    </band>
    <band kind="summary" name="End" height="600">
      <memo name="Printed" left="0" top="0" width="10000" height="600" font="Liberation Sans">Printed [DATE]</memo>
    </band>
  </page>
</skilloryReport>
)";

// Three employees whose values test the edge cases: Ann Lee has a null rate, two hiring dates have
// no time, and Bob Brown's rate is an integer in a real column. The notes hold non-ASCII letters,
// braces, backslashes, Chinese characters and a euro sign. The doubled backslashes are JSON
// escapes, so the note reads C:\tools\weld.
const QByteArray staff = R"({"datasets": [{"name": "_Staff",
  "columns": [{"name": "EmpNo", "type": "integer"}, {"name": "Name", "type": "text"},
              {"name": "Rate", "type": "real"}, {"name": "Hired", "type": "datetime"},
              {"name": "Note", "type": "text"}],
  "rows": [[7, "Ünal Çelik", 12.5, "2021-03-04T08:30:00", "Welds {steel} and C:\\tools\\weld"],
           [8, "Ann Lee", null, "2020-01-02", "Keeps the forklift log"],
           [9, "Bob Brown", 1200, "2019-11-30", "Ünal's stand-in: 中文 and €"]]}]})";

// Builds the staff report from the in-memory template and fixture. Any issue while reading either
// one stops the whole run, because every test that uses m_staff would otherwise fail for an
// unrelated reason.
ReportDocument staffReport() {
    QBuffer layoutFile;
    layoutFile.setData(staffTemplate);
    // TemplateXml::read reads from the device, so the buffer must be opened first.
    layoutFile.open(QIODevice::ReadOnly);
    const TemplateXml::ReadResult read = TemplateXml::read(layoutFile, QStringLiteral("Staff.xml"));
    if (!read.issues.empty())
        qFatal("the staff template does not read: %s", qPrintable(read.issues.front().text()));
    QString error;
    const std::optional<ReportData> data = ReportFixture::read(staff, &error);
    if (!data)
        qFatal("the staff fixture does not read: %s", qPrintable(error));
    LayoutEngine engine;
    // The layout is given a fixed date, so the report does not change with the day the test runs.
    return engine.layout(read.layout, *data, {QDate(2026, 5, 4)});
}

// Pages with one word each.
ReportDocument pages(int count) {
    // Each page holds one text item with the single line "Page1", "Page2" and so on, so progress
    // and stopping can be counted page by page.
    ReportDocumentBuilder builder;
    for (int page = 1; page <= count; ++page) {
        builder.startPage({21000, 29700}, QPageLayout::Portrait);
        builder.add(TextItem{{2000, 2000, 5000, 600},
                             {QStringLiteral("Liberation Sans"), 400},
                             Qt::black,
                             {{QStringLiteral("Page%1").arg(page), {2000, 2400}}}});
    }
    return builder.build();
}

QByteArray contents(const QString& fileName) {
    QFile file(fileName);
    // A file that cannot be opened yields an empty array, so a comparison with the older contents
    // then fails instead of passing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A cell as openpyxl reads it (see xlsx_cells.py).
struct SheetCell {
    int row = 0;
    int column = 0;
    QString kind; // number, date or text
    QString value;
    // Compared with the memo's fontStyle attribute, for example "bold" or "italic underline".
    QString fontStyle;
    QString align;
};

// Cells and breaks come in the order the script prints them.
struct Sheet {
    std::vector<SheetCell> cells;
    // The page-break positions the script reports. A sheet of n pages should have n - 1 of them.
    QList<int> breaks;

    // Returns the first cell whose value matches exactly, or nullptr if none does.
    const SheetCell* find(const QString& value) const {
        for (const SheetCell& cell : cells)
            if (cell.value == value)
                return &cell;
        return nullptr;
    }
    // Used for texts whose full value is unknown or wrapped, such as the print date or the first
    // words of a note.
    const SheetCell* startingWith(const QString& value) const {
        for (const SheetCell& cell : cells)
            if (cell.value.startsWith(value))
                return &cell;
        return nullptr;
    }
};

// Each output line is split at tabs. A line whose first field is "break" adds field 1 as a break,
// for example "break\t12" adds 12. Any other line becomes a cell, with row and column from fields
// 1 and 2. Empty lines, such as the trailing newline, are skipped.
Sheet readSheet(const QString& xlsx) {
    // python3-openpyxl is installed for Debian's own interpreter; a python3 earlier on PATH may
    // not have it.
    const QString out =
        ReportPages::runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SKILLORY_XLSX_CELLS), xlsx});
    Sheet sheet;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields[0] == QLatin1String("break"))
            sheet.breaks << fields[1].toInt();
        else
            sheet.cells.push_back(
                {fields[1].toInt(), fields[2].toInt(), fields[3], fields[4], fields[5], fields[7]});
    }
    return sheet;
}

// The RTF as unrtf reads it, in a text document; the pictures it finds land in folder.
std::unique_ptr<QTextDocument> readRtf(const QString& rtf, const QString& folder) {
    auto document = std::make_unique<QTextDocument>();
    // The folder given to runTool is where unrtf leaves the picture files it extracts, which
    // rtfCarriesPicturesAsPng counts.
    document->setHtml(ReportPages::runTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), rtf}, folder));
    return document;
}

QStringList plainLines(const QTextDocument& document) {
    QStringList lines;
    for (const QString& line : document.toPlainText().split(QChar::LineSeparator).join('\n').split('\n'))
        lines << line.trimmed();
    return lines;
}

// The reference for the RTF test: every line of every text item, page by page. Pictures and other
// items are skipped.
QStringList layoutLines(const ReportDocument& document) {
    QStringList lines;
    for (int page = 0; page < document.pageCount(); ++page)
        for (const PageItem& item : document.page(page).items)
            if (const auto* text = std::get_if<TextItem>(&item))
                for (const TextLine& line : text->lines)
                    lines << line.text;
    return lines;
}

void addFormatColumn() {
    // Shared by the format-wide tests, which all fetch a column named "format".
    QTest::addColumn<ExportFormat>("format");
}

void addFormatRows() {
    // Rows are named by suffix, for example "xlsx", so a failure shows which format failed.
    for (const ExportFormat format : allExportFormats)
        QTest::newRow(qPrintable(exportSuffix(format))) << format;
}

} // namespace

// m_staff is laid out once in initTestCase and only read by the tests that use it.
class TestExporters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_staff = staffReport(); }

    void formatsGoBySuffix_data() {
        QTest::addColumn<QString>("fileName");
        // An optional cannot be a column directly, so the format is stored as an int, with -1 for
        // no format.
        QTest::addColumn<int>("format"); // -1: none
        QTest::newRow("pdf") << "report.pdf" << int(ExportFormat::Pdf);
        // An upper-case suffix still matches, and "staff.list.xlsx" shows that only the last
        // suffix counts. "xls" is not "xlsx", and a bare "xlsx" with no dot has no suffix.
        QTest::newRow("upper case") << "/tmp/REPORT.RTF" << int(ExportFormat::Rtf);
        QTest::newRow("dots before") << "staff.list.xlsx" << int(ExportFormat::Xlsx);
        QTest::newRow("page dump") << "report.txt" << -1;
        QTest::newRow("old Excel") << "report.xls" << -1;
        QTest::newRow("no suffix") << "xlsx" << -1;
    }
    void formatsGoBySuffix() {
        QFETCH(QString, fileName);
        QFETCH(int, format);
        const std::optional<ExportFormat> found = exportFormatOf(fileName);
        QCOMPARE(found ? int(*found) : -1, format);
        if (!found)
            return;
        // The exporter for a format reports that same format. Its file-dialog filter ends with the
        // pattern, for example "(*.rtf)".
        QCOMPARE(exporterFor(*found)->format(), *found);
        QVERIFY2(exportFilterText(*found).endsWith(QStringLiteral("(*.%1)").arg(exportSuffix(*found))),
                 qPrintable(exportFilterText(*found)));
    }

    void progressIsToldEveryPage_data() {
        addFormatColumn();
        addFormatRows();
    }
    void progressIsToldEveryPage() {
        QFETCH(ExportFormat, format);
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("report.") + exportSuffix(format));
        QList<QPair<int, int>> told;
        // Records every call and returns true so the export goes on.
        const ExportProgress progress{[&](int done, int count) {
            told << qMakePair(done, count);
            return true;
        }};
        QString error;
        QVERIFY2(exporterFor(format)->write(pages(3), fileName, progress, &error), qPrintable(error));
        // Exactly one call per page, numbered from 1 with the total fixed at 3. No call comes
        // before the first page or after the last.
        QCOMPARE(told, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
        QVERIFY(QFileInfo(fileName).size() > 0);
    }

    void stoppedExportLeavesNoFile_data() {
        addFormatColumn();
        QTest::addColumn<int>("stopAfter");
        QTest::addColumn<bool>("fileThere");
        for (const ExportFormat format : allExportFormats) {
            const QString suffix = exportSuffix(format);
            // The callback returns false once done reaches stopAfter. With stopAfter 1 the first
            // call (1 < 1) stops the export. With 3 the export stops only at the last page, after
            // every page has been told, and must still leave no file.
            QTest::addRow("%s, first page, new file", qPrintable(suffix)) << format << 1 << false;
            QTest::addRow("%s, last page, new file", qPrintable(suffix)) << format << 3 << false;
            // With an older file in place, the export stops midway and the older file must stay as
            // it was.
            QTest::addRow("%s, second page, older file", qPrintable(suffix)) << format << 2 << true;
        }
    }
    void stoppedExportLeavesNoFile() {
        QFETCH(ExportFormat, format);
        QFETCH(int, stopAfter);
        QFETCH(bool, fileThere);
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("report.") + exportSuffix(format));
        const QByteArray older = "the export before";
        if (fileThere) {
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(older) == older.size());
        }
        const ExportProgress progress{[&](int done, int) { return done < stopAfter; }};
        QString error;
        QVERIFY(!exporterFor(format)->write(pages(3), fileName, progress, &error));
        QVERIFY(!error.isEmpty());
        // Hidden files are listed too, so a leftover dotted temporary file would show up here.
        // Only the target name may remain, and only if it was there before.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 fileThere ? QStringList{QFileInfo(fileName).fileName()} : QStringList{});
        if (fileThere)
            QCOMPARE(contents(fileName), older);
    }

    void failedExportSaysWhy_data() {
        addFormatColumn();
        addFormatRows();
    }
    void failedExportSaysWhy() {
        QFETCH(ExportFormat, format);
        QTemporaryDir dir;
        const std::unique_ptr<ReportExporter> exporter = exporterFor(format);
        QString error;
        const QString empty = dir.filePath(QStringLiteral("empty.") + exportSuffix(format));
        // A document without pages fails, gives a reason and creates no file.
        QVERIFY(!exporter->write(ReportDocument(), empty, {}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(empty));

        const QString unwritable =
            dir.filePath(QStringLiteral("no such folder/report.") + exportSuffix(format));
        QVERIFY(!exporter->write(pages(1), unwritable, {}, &error));
        QVERIFY2(error.contains(unwritable), qPrintable(error));
    }

    // The cells stand as the texts do on the page: captions over their columns' values, each
    // employee's values in one row; numbers and dates keep their type. Data only leaves out
    // everything that shows no field.
    void xlsxCellsAreTypedAndPlaced_data() {
        QTest::addColumn<bool>("dataOnly");
        QTest::newRow("everything") << false;
        QTest::newRow("data only") << true;
    }
    void xlsxCellsAreTypedAndPlaced() {
        QFETCH(bool, dataOnly);
        QTemporaryDir dir;
        const QString xlsx = dir.filePath(QStringLiteral("staff.xlsx"));
        QString error;
        // Built directly instead of through exporterFor, so the dataOnly option can be passed.
        QVERIFY2(XlsxExporter({dataOnly}).write(m_staff, xlsx, {}, &error), qPrintable(error));
        const Sheet sheet = readSheet(xlsx);

        struct Employee {
            const char* number;
            const char* name;
            const char* rate; // null: no rate
            const char* hired;
        };
        // The values as the script reports them: dates without a time come back at midnight, and
        // the integer rate 1200 prints as "1200". Ann Lee's null rate has no cell, so it is not
        // looked for.
        const Employee employees[] = {{"7", "Ünal Çelik", "12.5", "2021-03-04T08:30:00"},
                                      {"8", "Ann Lee", nullptr, "2020-01-02T00:00:00"},
                                      {"9", "Bob Brown", "1200", "2019-11-30T00:00:00"}};
        int previousRow = 0;
        const SheetCell* firstName = nullptr;
        for (const Employee& employee : employees) {
            const SheetCell* name = sheet.find(QString::fromUtf8(employee.name));
            QVERIFY2(name, employee.name);
            QCOMPARE(name->kind, QStringLiteral("text"));
            // Rows must rise in fixture order, and all names must share the first name's column.
            QVERIFY2(name->row > previousRow, "each employee a row further down");
            previousRow = name->row;
            if (!firstName)
                firstName = name;
            QCOMPARE(name->column, firstName->column);

            const SheetCell* number = sheet.find(QLatin1String(employee.number));
            QVERIFY(number);
            QCOMPARE(number->kind, QStringLiteral("number"));
            QCOMPARE(number->row, name->row);
            // Numbers sit left of names (template left 0 against 2000). The rate lies between name
            // and hiring date (9000, between 2000 and 13000).
            QVERIFY(number->column < name->column);

            const SheetCell* hired = sheet.find(QLatin1String(employee.hired));
            QVERIFY2(hired, employee.hired);
            QCOMPARE(hired->kind, QStringLiteral("date"));
            QCOMPARE(hired->row, name->row);

            if (employee.rate) {
                const SheetCell* rate = sheet.find(QLatin1String(employee.rate));
                QVERIFY2(rate, employee.rate);
                QCOMPARE(rate->kind, QStringLiteral("number"));
                QCOMPARE(rate->row, name->row);
                QCOMPARE(rate->align, QStringLiteral("right"));
                QVERIFY(name->column < rate->column && rate->column < hired->column);
            }
        }
        // The layout wraps the note, so its cell is found by its first words.
        const SheetCell* note = sheet.startingWith(QStringLiteral("Welds {steel}"));
        QVERIFY(note);
        QCOMPARE(note->kind, QStringLiteral("text"));
        // The note memo starts at left 2000, as the Name memo does, so both land in the same
        // column.
        QCOMPARE(note->column, firstName->column);
        QCOMPARE(note->fontStyle, QStringLiteral("italic underline"));
        // One break between each pair of consecutive pages, for example 2 breaks for 3 pages.
        QCOMPARE(sheet.breaks.size(), m_staff.pageCount() - 1);

        // No data value is exactly "Name", so a match can only be the caption.
        const SheetCell* caption = sheet.find(QStringLiteral("Name"));
        // In data-only mode the caption, the title, the page number and the print date must all be
        // absent, since none of them shows a field.
        if (dataOnly) {
            QVERIFY2(!caption, "a caption in the data");
            for (const QString& text :
                 {QStringLiteral("Staff list"), QStringLiteral("Page "), QStringLiteral("Printed ")})
                QVERIFY2(!sheet.startingWith(text), qPrintable(text + " is in the data"));
            return;
        }
        QVERIFY(caption);
        // The caption sits at left 2000 like the names, so it shares their column and lies above
        // the first name.
        QCOMPARE(caption->column, firstName->column);
        QVERIFY(caption->row < firstName->row);
        QCOMPARE(caption->fontStyle, QStringLiteral("bold"));
        QVERIFY(sheet.find(QStringLiteral("Staff list")));
        // The page number is looked up with its fields filled in, which assumes the staff report
        // has three pages.
        QVERIFY(sheet.find(QStringLiteral("Page 3 of 3")));
        QVERIFY(sheet.startingWith(QStringLiteral("Printed ")));
    }

    // Every line the layout made comes back as a line of its own, whatever characters it holds.
    void rtfKeepsTheLayoutsLines() {
        QTemporaryDir dir;
        const QString rtf = dir.filePath(QStringLiteral("staff.rtf"));
        QString error;
        QVERIFY2(exporterFor(ExportFormat::Rtf)->write(m_staff, rtf, {}, &error), qPrintable(error));
        const QStringList read = plainLines(*readRtf(rtf, dir.path()));
        const QStringList laidOut = layoutLines(m_staff);
        // The full note is not a laid-out line, which shows it was wrapped. The check below then
        // compares the wrapped pieces.
        QVERIFY2(!laidOut.contains(QStringLiteral("Welds {steel} and C:\\tools\\weld")),
                 "the note is broken over several lines");
        for (const QString& line : laidOut)
            QVERIFY2(read.contains(line),
                     qPrintable(line + QStringLiteral(" is not among\n") + read.join('\n')));
        // Braces and backslashes are RTF control characters, and the others fall outside ASCII.
        // They are looked for in the joined text, so a piece split across lines still counts.
        for (const QString& special :
             {QStringLiteral("Ünal Çelik"), QStringLiteral("{steel}"), QStringLiteral("\\tools\\"),
              QStringLiteral("中文"), QStringLiteral("€")})
            QVERIFY2(read.join('\n').contains(special), qPrintable(special));
    }

    void rtfKeepsFontStyles_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<QColor>("color");
        // Title and captions are bold in the template. The note is italic and underlined in
        // #c00000, which is QColor(0xc0, 0, 0), and "forklift" appears only in Ann Lee's note.
        QTest::newRow("title") << "Staff list" << true << false << false << QColor(Qt::black);
        QTest::newRow("caption") << "Hired" << true << false << false << QColor(Qt::black);
        QTest::newRow("plain") << "Ann Lee" << false << false << false << QColor(Qt::black);
        QTest::newRow("note") << "forklift" << false << true << true << QColor(0xc0, 0, 0);
    }
    void rtfKeepsFontStyles() {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(QColor, color);
        QTemporaryDir dir;
        const QString rtf = dir.filePath(QStringLiteral("staff.rtf"));
        QString error;
        QVERIFY2(exporterFor(ExportFormat::Rtf)->write(m_staff, rtf, {}, &error), qPrintable(error));
        const std::unique_ptr<QTextDocument> read = readRtf(rtf, dir.path());
        // Finds the first occurrence. A cursor's charFormat is the format of the character before
        // its position, which here is the last character of the match.
        const QTextCursor found = read->find(text);
        QVERIFY2(!found.isNull(), qPrintable(text));
        const QTextCharFormat format = found.charFormat();
        // Any weight from bold upwards counts as bold.
        QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
        QCOMPARE(format.fontItalic(), italic);
        QCOMPARE(format.fontUnderline(), underline);
        // A text with no foreground brush is drawn in the default black.
        const QColor shown =
            format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color();
        QCOMPARE(shown, color);
    }

    void rtfCarriesPicturesAsPng() {
        // A solid fill, so any pixel can be compared, and PNG keeps the colour exactly.
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(QColor(0x20, 0x80, 0xc0));
        ReportDocumentBuilder builder;
        builder.startPage({21000, 29700}, QPageLayout::Landscape);
        builder.add(PictureItem{builder.addPicture(picture), {1000, 1000, 3000, 2000}});
        QTemporaryDir dir;
        const QString rtf = dir.filePath(QStringLiteral("picture.rtf"));
        QString error;
        QVERIFY2(exporterFor(ExportFormat::Rtf)->write(builder.build(), rtf, {}, &error), qPrintable(error));
        // The parsed document is not needed. Running unrtf extracts the picture into the folder.
        readRtf(rtf, dir.path());
        const QStringList pictures = QDir(dir.path()).entryList({QStringLiteral("*.png")});
        // Exactly one PNG must appear, with the original size and colour.
        QCOMPARE(pictures.size(), 1);
        const QImage read(dir.filePath(pictures.front()));
        QCOMPARE(read.size(), picture.size());
        QCOMPARE(read.pixelColor(5, 5), picture.pixelColor(5, 5));
    }

private:
    ReportDocument m_staff;
};

// Runs every private slot. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestExporters)
#include "tst_exporters.moc"
