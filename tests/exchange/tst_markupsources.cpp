// The text-markup import sources: fixed-width text, HTML tables and XML. Each reads back what our
// own exporter writes; HTML also as LibreOffice writes it and as people write it by hand; XML
// also with a row element the person picks. Damaged and hostile files give a message.
#include "ExportFixture.h"
#include "OfficeConvert.h"
#include "exchange/CodePage.h"
#include "exchange/DelimitedTextWriter.h"
#include "exchange/ExportNames.h"
#include "exchange/ExportRun.h"
#include "exchange/ExportText.h"
#include "exchange/FixedWidthTextSource.h"
#include "exchange/HtmlTableSource.h"
#include "exchange/HtmlTableWriter.h"
#include "exchange/ImportSources.h"
#include "exchange/XmlSource.h"
#include "exchange/XmlTableWriter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <random>

namespace {

// Titles first, then the rows, as a source hands them over.
using Table = QList<QStringList>;

// ok is what the reader returned. table holds every row handed over, titles first. rowNumbers runs
// parallel to table. error is set only by a failing read.
struct ReadResult {
    bool ok = false;
    Table table;
    QList<int> rowNumbers;
    QString error;
};

// Adapts any reader to one collector: the handler records each row and returns true so reading
// goes on. The result therefore holds every row up to the end or up to the error.
ReadResult readSource(const std::function<bool(const SourceRowHandler&, QString*)>& read) {
    ReadResult result;
    result.ok = read(
        [&result](int rowNumber, const QStringList& cells) {
            result.rowNumbers << rowNumber;
            result.table << cells;
            return true;
        },
        &result.error);
    return result;
}

// The overload for source objects; it reads through their read method.
ReadResult readSource(ImportSource& source) {
    return readSource(
        [&source](const SourceRowHandler& row, QString* error) { return source.read(row, error); });
}

// The fixed-width reader works from an in-memory buffer, so these cases need no file.
ReadResult readFixedWidth(const QByteArray& bytes, const FixedWidthTextOptions& options) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readSource([&](const SourceRowHandler& row, QString* error) {
        return FixedWidthTextSource::read(buffer, options, row, error);
    });
}

// QVERIFY and QCOMPARE return only from this helper. The calling test goes on and reports the
// failure at the end.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every export-then-import test writes the same fixture table.
void exportTable(const TableWriter& writer, const ExportOptions& options, const QString& path) {
    const ExportRun::Result written = ExportRun::write(writer, ExportFixture::trickyTable(), options, path);
    QVERIFY2(written.written, qPrintable(written.error));
}

// The titles the exporter writes; they form the first row that a reader of the export hands back.
QStringList exportTitles() {
    const ExportTable table = ExportFixture::trickyTable();
    QStringList titles;
    for (const ExportColumn& column : table.columns())
        titles << column.title;
    return titles;
}

// The fixture's rows as the exporter writes their texts, each made what a reader of the format
// gives back.
Table exportedRows(ExportText::Grouping grouping, const std::function<QString(QString)>& asRead) {
    // ExportText::of gives the text the exporter writes for a value of that column type and
    // grouping; asRead then turns it into what the format's reader returns.
    const ExportTable table = ExportFixture::trickyTable();
    Table rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << asRead(ExportText::of(table.value(row, column), table.column(column).type, grouping));
        rows << cells;
    }
    return rows;
}

// Text as a browser shows it: blanks run together, none at either end of a line.
QString asBrowserShows(const QString& text) {
    QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
    for (QString& line : lines)
        line = line.simplified();
    return lines.join(u'\n').trimmed();
}

ReadResult readHtml(const QByteArray& html, const QString& part, QString* listError = nullptr,
                    QStringList* tables = nullptr) {
    // The temporary directory and its file are removed when the function returns, after the source
    // has read them.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    writeFile(path, html);
    // The table list is taken before reading, from the same file, only when the caller asks for
    // it.
    if (tables) {
        const std::optional<QStringList> listed = HtmlTableSource::tables(path, listError);
        *tables = listed.value_or(QStringList());
    }
    HtmlTableSource source(path, part, RecordLayout{});
    return readSource(source);
}

ReadResult readXml(const QByteArray& xml, const QString& rowElement) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.xml"));
    writeFile(path, xml);
    XmlSource source(path, rowElement);
    return readSource(source);
}

// Hand-written XML that touches an internal entity, a namespaced attribute, a comment, CDATA,
// repeated phones, a nil city, a nested address, a padded name and two departments. The expected
// tables of the XML tests spell out what each of these becomes.
const QByteArray staffXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE staff [<!ENTITY co \"Acme &amp; Co\">]>\n"
                            "<staff xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                            "  <!-- written by hand -->\n"
                            "  <department name=\"Sales\">\n"
                            "    <employee id=\"7\">\n"
                            "      <name>Ann Lee</name>\n"
                            "      <city>K&#246;ln</city>\n"
                            "    </employee>\n"
                            "    <employee id=\"8\">\n"
                            "      <name><![CDATA[Bo <Li>]]></name>\n"
                            "      <phone>1</phone><phone>2</phone>\n"
                            "      <city xsi:nil=\"true\"/>\n"
                            "      <address>\n"
                            "        <street>Main St</street>\n"
                            "        <no>5</no>\n"
                            "      </address>\n"
                            "    </employee>\n"
                            "    <employee id=\"10\"><name>  Cy  </name></employee>\n"
                            "  </department>\n"
                            "  <department name=\"R&amp;D\">\n"
                            "    <employee id=\"9\"><name>&co;</name></employee>\n"
                            "  </department>\n"
                            "</staff>\n";

// Letters Windows-1252 lacks, as the exporter writes them: '?'.
QString inWindows1252(QString text) {
    // Each character is encoded on its own. One that comes out as "?" without being "?" has no
    // Windows-1252 code, so the exporter wrote "?" for it, as it would for a Cyrillic letter.
    for (QChar& c : text)
        if (c != u'?' && CodePage::windows1252(QStringView(&c, 1)) == "?")
            c = u'?';
    return text;
}

} // namespace

class TestMarkupSources : public QObject {
    Q_OBJECT

private slots:
    void cutsFixedWidthLines_data();
    void cutsFixedWidthLines();
    void namesTheLineOfFixedWidthErrors_data();
    void namesTheLineOfFixedWidthErrors();
    void guessesColumnStarts_data();
    void guessesColumnStarts();
    void readsTheFixedWidthExport_data();
    void readsTheFixedWidthExport();

    // Runs once before every test, so the LibreOffice conversion is done once.
    void initTestCase();
    void readsHtmlAsBrowsersDo_data();
    void readsHtmlAsBrowsersDo();
    void listsHtmlTables();
    void explainsHtmlItCannotRead_data();
    void explainsHtmlItCannotRead();
    void readsTheHtmlExport();
    void readsHtmlLibreOfficeWrote();

    void readsTheXmlExport();
    void readsXmlRowsOfAChosenElement();
    void listsRepeatingXmlElements();
    void explainsXmlItCannotRead_data();
    void explainsXmlItCannotRead();
    void neverFailsWithoutAReason();
    void namesAFileThatCannotBeOpened();

private:
    // Shared by all tests: it holds the LibreOffice page and the exported files for as long as the
    // test object lives.
    QTemporaryDir dir_;
    QString libreOfficeHtml_;
};

void TestMarkupSources::cutsFixedWidthLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("starts");
    QTest::addColumn<bool>("headerRow");
    QTest::addColumn<int>("skipRows");
    QTest::addColumn<bool>("windows1252");
    QTest::addColumn<Table>("expected");
    QTest::addColumn<QList<int>>("rowNumbers");

    // Starts 5 and 12 cut "  R3 Lee  A 1234567" into [0,5) "R3", [5,12) "Lee  A" (inner blanks
    // kept, ends trimmed) and the rest "1234567". The short line "R2" gets empty cells.
    QTest::newRow("cut, trimmed, short lines padded")
        << QByteArray("Code Name    Count\r\nR1   Smith      3\r\nR2\r\n  R3 Lee  A 1234567\r\n")
        << QList<int>{5, 12} << true << 0 << false
        << Table{{"Code", "Name", "Count"}, {"R1", "Smith", "3"}, {"R2", "", ""}, {"R3", "Lee  A", "1234567"}}
        << QList<int>{0, 1, 2, 3};
    // The letter beyond U+FFFF counts as one position when the starts are applied.
    QTest::newRow("a letter beyond U+FFFF is one character")
        << QByteArray("ab  cd\n\xF0\x9F\x98\x80x  yz\n") << QList<int>{4} << true << 0 << false
        << Table{{"ab", "cd"}, {"\U0001F600x", "yz"}} << QList<int>{0, 1};
    // Without a header row, titles are made up as "Column 1", "Column 2", and the first line
    // becomes row 1.
    QTest::newRow("UTF-8 byte order mark dropped")
        << QByteArray("\xEF\xBB\xBFK\xC3\xB6ln  1\n") << QList<int>{6} << false << 0 << false
        << Table{{"Column 1", "Column 2"}, {"Köln", "1"}} << QList<int>{0, 1};
    // The bytes are read through the Windows-1252 code page; the expected row shows the letters
    // this gives.
    QTest::newRow("Windows-1252") << QByteArray("Name    Cost\r\nM\xFCller  \x80 5\x85\r\n") << QList<int>{8}
                                  << true << 0 << true << Table{{"Name", "Cost"}, {"Müller", "€ 5…"}}
                                  << QList<int>{0, 1};
    // skipRows drops "Staff list". CR alone ends a line. The blank line between "1  2" and "3  4"
    // is not handed over but still takes a number, so "3  4" is row 3. The last line is read
    // without a line end.
    QTest::newRow("skipped heading, blank lines counted, CR and no last line end")
        << QByteArray("Staff list\r\rA  B\r1  2\r\r3  4") << QList<int>{3} << true << 1 << false
        << Table{{"A", "B"}, {"1", "2"}, {"3", "4"}} << QList<int>{0, 1, 3};
    // With no starts the whole trimmed line is one cell.
    QTest::newRow("no starts: one column") << QByteArray("  one line  \n") << QList<int>{} << false << 0
                                           << false << Table{{"Column 1"}, {"one line"}} << QList<int>{0, 1};
    // An empty file reads without error and hands over nothing, not even titles.
    QTest::newRow("empty file") << QByteArray() << QList<int>{3} << true << 0 << false << Table{}
                                << QList<int>{};
}

void TestMarkupSources::cutsFixedWidthLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, starts);
    QFETCH(bool, headerRow);
    QFETCH(int, skipRows);
    QFETCH(bool, windows1252);
    QFETCH(Table, expected);
    QFETCH(QList<int>, rowNumbers);

    // RecordLayout takes whether the first line is titles and how many lines to skip before it.
    const FixedWidthTextOptions options{starts, windows1252 ? TextEncoding::Windows1252 : TextEncoding::Utf8,
                                        RecordLayout{headerRow, skipRows}};
    const ReadResult result = readFixedWidth(bytes, options);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.table, expected);
    QCOMPARE(result.rowNumbers, rowNumbers);
}

void TestMarkupSources::namesTheLineOfFixedWidthErrors_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("starts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rowsBefore"); // rows handed over before the error, titles included

    // The 200000-byte third line exceeds the reader's line limit. The titles and row "1  2" (2
    // rows) were handed over before the error.
    QTest::newRow("a line without end") << QByteArray("a  b\n1  2\n") + QByteArray(200000, 'x')
                                        << QList<int>{3} << QStringLiteral("Line 3 is longer than") << 2;
    // Starts are checked before any line is read: each must be past the first character and larger
    // than the one before.
    QTest::newRow("starts out of order")
        << QByteArray("a  b\n") << QList<int>{5, 3} << QStringLiteral("The column starts must grow") << 0;
    QTest::newRow("a start at the first character")
        << QByteArray("a  b\n") << QList<int>{0} << QStringLiteral("The column starts must grow") << 0;
}

void TestMarkupSources::namesTheLineOfFixedWidthErrors() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, starts);
    QFETCH(QString, message);
    QFETCH(int, rowsBefore);

    const ReadResult result = readFixedWidth(bytes, FixedWidthTextOptions{starts, TextEncoding::Utf8, {}});
    QVERIFY(!result.ok);
    QVERIFY2(result.error.startsWith(message), qPrintable(result.error));
    QCOMPARE(result.table.size(), rowsBefore);
}

void TestMarkupSources::guessesColumnStarts_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("starts");

    // A start follows a position that is blank on every line. Position 4 is blank on all three
    // lines, so a column starts at 5. Position 12 is blank on all three, so one starts at 13,
    // where "1234567" begins. The right-aligned counts thus start at their widest entry, not at
    // the title "Count".
    QTest::newRow("left and right aligned")
        << QStringList{"Code Name      Count", "R1   Ann Lee       3", "R22  Bo      1234567"}
        << QList<int>{5, 13};
    // Gaps between the words of one note are blank on that line only, so they make no start.
    QTest::newRow("the words of one long note are no columns")
        << QStringList{"Code Notes            Count", "R1   short                3",
                       "R2   a long note here     5", "R3   x                   12"}
        << QList<int>{5, 22};
    // Position 4 is blank only on the first line ("Ann-Marie" has 'M' there), so it makes no
    // break. Position 10 is blank on every line, which gives 11.
    QTest::newRow("a blank on one line only is no break")
        << QStringList{"Full Name  Age", "Ann-Marie   41", "Bo Li       7"} << QList<int>{11};
    // An empty line does not block a start, and positions past a line's end count as blank for it.
    // That is how "far" on the longest line gives start 10.
    QTest::newRow("empty lines and lines past the others' end")
        << QStringList{"ab  c", "", "ab  c     far"} << QList<int>{4, 10};
    // Each letter beyond U+FFFF is one position, so x starts at 3, not at 5.
    QTest::newRow("a letter beyond U+FFFF is one character")
        << QStringList{QStringLiteral("\U0001F600\U0001F600 x"), QStringLiteral("ab y")} << QList<int>{3};
    // No lines give no starts.
    QTest::newRow("nothing to go by") << QStringList{} << QList<int>{};
}

void TestMarkupSources::guessesColumnStarts() {
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, starts);
    QCOMPARE(FixedWidthTextSource::guessColumnStarts(lines), starts);
}

void TestMarkupSources::readsTheFixedWidthExport_data() {
    QTest::addColumn<bool>("windows1252");
    QTest::addColumn<bool>("byteOrderMark");

    QTest::newRow("UTF-8 with byte order mark") << false << true;
    QTest::newRow("UTF-8") << false << false;
    QTest::newRow("Windows-1252") << true << false;
}

// The starts guessed from the file's first lines cut every cell back out: the exporter's text,
// line breaks as blanks, trimmed.
void TestMarkupSources::readsTheFixedWidthExport() {
    QFETCH(bool, windows1252);
    QFETCH(bool, byteOrderMark);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.txt"));
    ExportOptions exportOptions;
    exportOptions.layout = TextLayout::FixedWidth;
    exportOptions.encoding = windows1252 ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    exportOptions.byteOrderMark = byteOrderMark;
    exportTable(DelimitedTextWriter(), exportOptions, path);

    QString error;
    // Up to 50 lines are read in the export's encoding; they are what the starts are guessed from,
    // as a user would get them.
    const std::optional<QStringList> lines =
        FixedWidthTextSource::firstLines(path, exportOptions.encoding, 50, &error);
    QVERIFY2(lines, qPrintable(error));
    const QList<int> starts = FixedWidthTextSource::guessColumnStarts(*lines);
    FixedWidthTextSource source(path, FixedWidthTextOptions{starts, exportOptions.encoding, {}});
    const ReadResult result = readSource(source);
    QVERIFY2(result.ok, qPrintable(result.error));

    // Fixed width cannot hold a line break, so each break in a cell comes back as one blank. Cells
    // are trimmed, and with Windows-1252 letters outside the code page are "?".
    const auto asRead = [windows1252](QString text) {
        text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
        return windows1252 ? inWindows1252(text.trimmed()) : text.trimmed();
    };
    Table expected{exportTitles()};
    // No grouping: the fixed-width export writes numbers without thousands separators.
    expected << exportedRows(ExportText::Grouping::None, asRead);
    QCOMPARE(result.table, expected);
}

// LibreOffice makes its page once for the tests that read it.
void TestMarkupSources::initTestCase() {
    QVERIFY(dir_.isValid());
    const QString csv = dir_.filePath(QStringLiteral("office.csv"));
    // The CSV holds a quoted comma, doubled blanks, an ampersand and angle brackets, a quoted line
    // break, a Cyrillic name and an empty last cell. The test reading LibreOffice's page expects
    // each of these back, with the two blanks shown as one.
    writeFile(csv, "Employee No,Name,Notes\r\n"
                   "E1,\"M\xC3\xBCller, J\xC3\xB6rg\",\"two  blanks\"\r\n"
                   "E2,O'Brien & <Sons>,\"line\nbreak\"\r\n"
                   "E3,\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0,\r\n");
    // The filter string is passed to LibreOffice unchanged. The first file it wrote is the page
    // the tests read.
    libreOfficeHtml_ = OfficeConvert::convert({csv}, QStringLiteral("html"), dir_.path(),
                                              QStringLiteral("Text - txt - csv (StarCalc):44,34,76,1"))
                           .first();
    QVERIFY2(QFile::exists(libreOfficeHtml_), "LibreOffice wrote no HTML page");
}

void TestMarkupSources::readsHtmlAsBrowsersDo_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("part");
    QTest::addColumn<Table>("expected");

    QTest::newRow("cells and rows never closed, capitals, attributes without quotes")
        << QByteArray("<HTML><BODY><TABLE border=1 class=x><TR><TH>Name<TH>City<TR><TD>Ann<TD>Graz"
                      "<Tr><td valign=top>Bo<td>Linz</TABLE></BODY>")
        << QString() << Table{{"Name", "City"}, {"Ann", "Graz"}, {"Bo", "Linz"}};
    // "&copy" works without its semicolon. "&#128;" gives the same € as "&#X20AC;", as browsers
    // read it. "&bogus;" and the bare "&" in "AT&T" stay as written. "&#0;" becomes U+FFFD.
    QTest::newRow("character references")
        << QByteArray("<table><tr><td>a<td>b<tr><td>&amp;&lt;&gt;&quot;&apos;&#39;"
                      "<td>&eacute;&Uuml;&copy &#233;&#xE9;&#X20AC;&#128; &bogus; AT&T &#0;</table>")
        << QString() << Table{{"a", "b"}, {"&<>\"''", "éÜ© éé€€ &bogus; AT&T \uFFFD"}};
    // Blanks and tabs run together into one blank. <br> and <p> start new lines. A cell holding
    // only &nbsp; is empty, and a trailing &nbsp; is trimmed like a blank.
    QTest::newRow("blanks run together, <br>, paragraphs, &nbsp; alone is empty")
        << QByteArray("<table><tr><td>x<tr><td>  one \n\t two <br> three<p>four</p>  </td></tr>"
                      "<tr><td>&nbsp;</td></tr><tr><td> end&nbsp;</table>")
        << QString() << Table{{"x"}, {"one two\nthree\nfour"}, {"end"}};
    // Markup inside comments, style and script is not parsed; "</SCRIPT >" with a blank still ends
    // the script. "<!-->" is a complete empty comment, so the 2 after it is kept.
    QTest::newRow("comments, doctype, script and style left out")
        << QByteArray("<!DOCTYPE html><!-- <table><tr><td>no --><style>td { x: '<td>' }</style>"
                      "<table><tr><td>a<script>document.write(\"</td><td>no\")</SCRIPT ><td>b<!--c-->"
                      "<tr><td>1<td><!-->2</table>")
        << QString() << Table{{"a", "b"}, {"1", "2"}};
    // colspan=2 makes the next cell empty. An empty title is named by its position, here "Column
    // 2".
    QTest::newRow("a cell spanning columns is followed by empty ones")
        << QByteArray("<table><tr><th colspan=\"2\">Name<th>Age<tr><td>Ann<td>Lee<td>41</table>") << QString()
        << Table{{"Name", "Column 2", "Age"}, {"Ann", "Lee", "41"}};
    // The inner table's cells are left out of the outer cell. The text before and after it ("x"
    // and "y") becomes two lines.
    QTest::newRow("a table inside a cell stays out of it")
        << QByteArray("<table><tr><td>outer<td>x<table><tr><td>in 1<td>in 2</table>y<tr><td>o1<td>o2</table>")
        << QString() << Table{{"outer", "x\ny"}, {"o1", "o2"}};
    // A part names a table by its number in document order plus its titles. The inner table's
    // short row gets an empty second cell.
    QTest::newRow("the inner table by its number")
        << QByteArray("<table><tr><td>outer<td>x<table><tr><td>in 1<td>in 2<tr><td>3</table>y</table>")
        << QStringLiteral("Table 2 (in 1, in 2)") << Table{{"in 1", "in 2"}, {"3", ""}};
    QTest::newRow("caption and sections")
        << QByteArray(
               "<table><caption>Staff</caption><thead><tr><th>A</thead><tbody><tr><td>1</tbody></table>")
        << QString() << Table{{"A"}, {"1"}};
    QTest::newRow("<pre> keeps its blanks")
        << QByteArray("<table><tr><td>a<tr><td><pre>x  y\r\n z</pre></table>") << QString()
        << Table{{"a"}, {"x  y\n z"}};
    QTest::newRow("'<' and '>' that start nothing, '>' in a quoted attribute")
        << QByteArray("<table><tr><td title=\"a>b\">1 < 2 <3 > 0</table>") << QString()
        << Table{{"1 < 2 <3 > 0"}};
    // The ISO-8859-1 label is read as Windows-1252, as the WHATWG Encoding Standard maps it, which
    // is why the expected text shows €.
    QTest::newRow("charset from http-equiv")
        << QByteArray("<meta http-equiv=Content-Type content='text/html; charset=ISO-8859-1'>"
                      "<table><tr><td>M\xFC"
                      "ller \x80</table>")
        << QString() << Table{{"Müller €"}};
    QTest::newRow("meta charset UTF-8")
        << QByteArray("<meta charset=\"utf-8\"><table><tr><td>M\xC3\xBCller</table>") << QString()
        << Table{{"Müller"}};
    // Bytes that are not valid UTF-8 and come with no declared charset are read as Windows-1252.
    QTest::newRow("no charset, not UTF-8: Windows-1252")
        << QByteArray("<table><tr><td>K\xF6ln \x93quoted\x94</table>") << QString()
        << Table{{"Köln “quoted”"}};
    QTest::newRow("no charset, UTF-8")
        << QByteArray("<table><tr><td>K\xC3\xB6ln</table>") << QString() << Table{{"Köln"}};
    // The UTF-16 little-endian byte order mark decides the encoding.
    QTest::newRow("UTF-16 byte order mark")
        << QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE)(u"<table><tr><td>Жанна</table>")
        << QString() << Table{{"Жанна"}};
}

void TestMarkupSources::readsHtmlAsBrowsersDo() {
    QFETCH(QByteArray, html);
    QFETCH(QString, part);
    QFETCH(Table, expected);
    const ReadResult result = readHtml(html, part);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.table, expected);
}

void TestMarkupSources::listsHtmlTables() {
    QString error;
    QStringList tables;
    const ReadResult result =
        readHtml("<table><tr><th>Employee No<th>A very long name for a title<th>Notes<th>More"
                 "<tr><td><table><tr><td>inner</table></table><table></table>",
                 QString(), &error, &tables);
    QVERIFY2(result.ok, qPrintable(result.error));
    // Tables are numbered in document order, the outer one first. A label lists at most three
    // titles, cuts a long title to its first 20 characters plus "...", and stands "..." for the
    // rest. A table without cells is just "Table 3".
    QCOMPARE(tables, QStringList({"Table 1 (Employee No, A very long name for..., Notes, ...)",
                                  "Table 2 (inner)", "Table 3"}));
}

void TestMarkupSources::explainsHtmlItCannotRead_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("message");

    QTest::newRow("no table") << QByteArray("<html><body><p>Nothing <b>here</b></p>") << QString()
                              << QStringLiteral("holds no table");
    // The length of 16 is given so the zero bytes stay in the array. Binary data is reported like
    // a page without a table.
    QTest::newRow("not HTML at all") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << QString()
                                     << QStringLiteral("holds no table");
    QTest::newRow("no such table") << QByteArray("<table><tr><td>1</table>") << QStringLiteral("Table 4")
                                   << QStringLiteral("holds 1 table(s); there is no table 4");
    // Two spans of 600 make a row of 1200 cells, more than the limit of 1000.
    QTest::newRow("too many columns")
        << QByteArray("<table><tr><td>a<tr><td colspan=600>b<td colspan=600>c</table>") << QString()
        << QStringLiteral("Table 1, row 2: the row has more than 1000 cells");
    // A row longer than the titles is refused, not given more columns.
    QTest::newRow("a row longer than the titles")
        << QByteArray("<table><tr><td>a<tr><td>1<tr><td>2<td>3</table>") << QString()
        << QStringLiteral("Table 1: Row 2 has 2 cells, more than the 1 columns");
}

void TestMarkupSources::explainsHtmlItCannotRead() {
    QFETCH(QByteArray, html);
    QFETCH(QString, part);
    QFETCH(QString, message);
    const ReadResult result = readHtml(html, part);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(message), qPrintable(result.error));
}

// Every cell as a browser shows the exporter's text: numbers with thousands separators, line
// breaks kept, blanks run together.
void TestMarkupSources::readsTheHtmlExport() {
    const QString path = dir_.filePath(QStringLiteral("export.html"));
    ExportOptions options;
    // The title's "&" and "<" must be escaped by the writer, or the page would not read back as
    // one table.
    options.title = QStringLiteral("Staff & <friends>");
    exportTable(HtmlTableWriter(), options, path);

    ImportSourceChoices choices;
    choices.format = ImportFileFormat::Html;
    choices.path = path;
    QString error;
    QCOMPARE(ImportSources::parts(choices, &error), QStringList{"Table 1 (Code, Full Name, Notes, ...)"});
    choices.part = QStringLiteral("Table 1 (Code, Full Name, Notes, ...)");
    // The part chosen is the label that parts() listed, so choosing and listing name tables the
    // same way.
    const ReadResult result = readSource(*ImportSources::open(choices));
    QVERIFY2(result.ok, qPrintable(result.error));
    Table expected{exportTitles()};
    // HTML keeps the export's thousands grouping and shows its text as a browser would.
    expected << exportedRows(ExportText::Grouping::Thousands, asBrowserShows);
    QCOMPARE(result.table, expected);
}

void TestMarkupSources::readsHtmlLibreOfficeWrote() {
    QString error;
    QCOMPARE(HtmlTableSource::tables(libreOfficeHtml_, &error).value_or(QStringList{error}),
             QStringList{"Table 1 (Employee No, Name, Notes)"});
    HtmlTableSource source(libreOfficeHtml_, QString(), RecordLayout{});
    const ReadResult result = readSource(source);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.table, (Table{{"Employee No", "Name", "Notes"},
                                  {"E1", "Müller, Jörg", "two blanks"},
                                  {"E2", "O'Brien & <Sons>", "line\nbreak"},
                                  {"E3", "Жанна", ""}}));
}

// The export's own file read back value for value: dates by their ISO form, NULLs empty, the
// columns titled by their fields.
void TestMarkupSources::readsTheXmlExport() {
    const QString path = dir_.filePath(QStringLiteral("export.xml"));
    exportTable(XmlTableWriter(), ExportOptions{}, path);

    ImportSourceChoices choices;
    choices.format = ImportFileFormat::Xml;
    choices.path = path;
    const ReadResult result = readSource(*ImportSources::open(choices));
    QVERIFY2(result.ok, qPrintable(result.error));

    const ExportTable table = ExportFixture::trickyTable();
    // The XML export titles its columns by field name, not by display title.
    Table expected{{}};
    for (const ExportColumn& column : table.columns())
        expected.first() << column.field;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column) {
            const QVariant value = table.value(row, column);
            const ColumnType type = table.column(column).type;
            // Date-times are compared in ISO form. Any other value, and an invalid date-time, uses
            // ExportText::of without grouping.
            cells << (type == ColumnType::DateTime && value.isValid()
                          ? ExportNames::isoDateTime(value.toDateTime())
                          : ExportText::of(value, type));
        }
        expected << cells;
    }
    QCOMPARE(result.table, expected);
    // Numbers 0 to 4: the titles plus the fixture's four rows.
    QCOMPARE(result.rowNumbers, (QList<int>{0, 1, 2, 3, 4}));
}

void TestMarkupSources::readsXmlRowsOfAChosenElement() {
    const ReadResult result = readXml(staffXml, QStringLiteral("employee"));
    QVERIFY2(result.ok, qPrintable(result.error));
    // Columns appear in the order first met across the rows, the id attribute included. Repeated
    // phones are joined by a line break. Nested address text is joined by a blank. A nil city is
    // empty. CDATA and the internal entity come back as text. Blanks in "  Cy  " are kept. Rows
    // from both departments come in document order.
    QCOMPARE(result.table, (Table{{"id", "name", "city", "phone", "address"},
                                  {"7", "Ann Lee", "Köln", "", ""},
                                  {"8", "Bo <Li>", "", "1\n2", "Main St 5"},
                                  {"10", "  Cy  ", "", "", ""},
                                  {"9", "Acme & Co", "", "", ""}}));
    QCOMPARE(result.rowNumbers, (QList<int>{0, 1, 2, 3, 4}));
}

void TestMarkupSources::listsRepeatingXmlElements() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("staff.xml"));
    writeFile(path, staffXml);
    ImportSourceChoices choices;
    choices.format = ImportFileFormat::Xml;
    choices.path = path;
    QString error;
    // In this file the three listed are the elements that occur more than once under one parent.
    // "name" occurs four times but never twice in one employee, and it is not listed.
    QCOMPARE(ImportSources::parts(choices, &error), (QStringList{"employee", "department", "phone"}));

    // Our own export: its rows first, then its columns.
    const QString exported = dir.filePath(QStringLiteral("export.xml"));
    exportTable(XmlTableWriter(), ExportOptions{}, exported);
    choices.path = exported;
    QCOMPARE(ImportSources::parts(choices, &error), (QStringList{"column", "row"}));
}

void TestMarkupSources::explainsXmlItCannotRead_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("rowElement");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rowsBefore"); // rows handed over before the error, titles included

    QTest::newRow("not well-formed") << QByteArray("<staff>\n<e><n>1</n></e>\n<e><n>2</e>\n</staff>")
                                     << QStringLiteral("e") << QStringLiteral("not well-formed XML: line 3")
                                     << 0;
    QTest::newRow("not well-formed in the export's rows")
        << QByteArray("<t>\n<columns><column name=\"a\" field=\"A\"/></columns>\n<row><a>1</a></row>\n"
                      "<row><a>2</a></row>\n<row><a>3</row>\n</t>")
        << QString() << QStringLiteral("not well-formed XML: line 5") << 3;
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    for (int level = 1; level <= 9; ++level) {
        laughs += QStringLiteral("<!ENTITY lol%1 \"").arg(level).toLatin1();
        for (int i = 0; i < 10; ++i)
            laughs += level == 1 ? "&lol;" : QStringLiteral("&lol%1;").arg(level - 1).toLatin1();
        laughs += "\">\n";
    }
    laughs += "]>\n<lolz><lol>&lol9;</lol><lol>x</lol></lolz>\n";
    QTest::newRow("billion laughs") << laughs << QStringLiteral("lol") << QStringLiteral("line 14") << 0;
    // A SYSTEM entity names a file outside the document. The reader must refuse it rather than
    // read that file.
    QTest::newRow("entity from outside the file")
        << QByteArray(
               "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY secret SYSTEM \"file:///etc/passwd\">\n]>\n"
               "<r><e>&secret;</e><e>x</e></r>")
        << QStringLiteral("e") << QStringLiteral("entities from outside the file are not read") << 0;
    // Without a chosen row element only the program's own export layout is read, which staffXml is
    // not.
    QTest::newRow("not our export") << staffXml << QString() << QStringLiteral("no export of this program")
                                    << 0;
    QTest::newRow("no such element") << staffXml << QStringLiteral("manager")
                                     << QStringLiteral("holds no element <manager>") << 0;
    // Elements c0 to c1000 make 1001 distinct columns, one more than the limit of 1000.
    QByteArray wide = "<r><e>";
    for (int i = 0; i <= 1000; ++i)
        wide += QStringLiteral("<c%1/>").arg(i).toLatin1();
    wide += "</e><e/></r>";
    QTest::newRow("too many columns") << wide << QStringLiteral("e") << QStringLiteral("more than 1000") << 0;
    // The export declares only column a, so <b> in the second row is refused. The titles and row 1
    // were handed over before.
    QTest::newRow("a column the export does not name")
        << QByteArray("<t><columns><column name=\"a\" field=\"A\"/></columns><row><a>1</a></row>\n"
                      "<row><b>2</b></row></t>")
        << QString() << QStringLiteral("Row 2 (line 2): <b> is not one of the columns") << 2;
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("e")
                                << QStringLiteral("not well-formed XML") << 0;
}

void TestMarkupSources::explainsXmlItCannotRead() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, rowElement);
    QFETCH(QString, message);
    QFETCH(int, rowsBefore);
    // The timer bounds each case at 5 seconds, so entity expansion or long scanning shows up as a
    // failure.
    QElapsedTimer timer;
    timer.start();
    const ReadResult result = readXml(xml, rowElement);
    QVERIFY2(timer.elapsed() < 5000, "a hostile file must not hold the reader up");
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(message), qPrintable(result.error));
    QCOMPARE(result.table.size(), rowsBefore);
}

// Whatever the bytes, the HTML and XML sources either read rows as long as the titles or say why
// not.
void TestMarkupSources::neverFailsWithoutAReason() {
    // Fragments of markup, references and non-ASCII bytes from which random files are built.
    const QByteArray html("<table><tr><td>a</td><th colspan=3>&amp;&#x41;<br><!-- -->\"'= \xC3\xBC\x80");
    const QByteArray xml("<e><c>x</c></e><e a='1'/><r><![CDATA[]]>&amp;&#65;<!DOCTYPE [<!ENTITY>\"\xC3\xBC");
    // A fixed seed makes every run build the same 400 files.
    std::minstd_rand random(2024);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("random"));
    for (int round = 0; round < 400; ++round) {
        const QByteArray& alphabet = round % 2 == 0 ? html : xml;
        QByteArray bytes;
        // Up to 299 pieces, each 1 to 6 bytes from a random offset. mid() clips a piece that runs
        // past the fragment's end.
        const int length = int(random() % 300);
        for (int i = 0; i < length; ++i) {
            const qsizetype at = qsizetype(random() % size_t(alphabet.size()));
            bytes += alphabet.mid(at, qsizetype(random() % 6) + 1);
        }
        writeFile(path, bytes);
        std::unique_ptr<ImportSource> source;
        // Even rounds read HTML, every other one with a header row (round % 4 == 0). Odd rounds
        // read XML, as the program's export when the round is divisible by 3 and otherwise with
        // row element "e".
        if (round % 2 == 0)
            source = std::make_unique<HtmlTableSource>(path, QString(), RecordLayout{round % 4 == 0, 0});
        else
            source = std::make_unique<XmlSource>(path, round % 3 == 0 ? QString() : QStringLiteral("e"));
        const ReadResult result = readSource(*source);
        // A failure prints the file as hex so the case can be rebuilt. Every row handed over must
        // be as long as the first.
        QVERIFY2(result.ok || !result.error.isEmpty(), bytes.toHex().constData());
        for (const QStringList& row : result.table)
            QCOMPARE(row.size(), result.table.first().size());
    }
}

void TestMarkupSources::namesAFileThatCannotBeOpened() {
    const QString missing = dir_.filePath(QStringLiteral("missing.file"));
    ImportSourceChoices choices;
    choices.path = missing;
    // With fixedWidth set, the Text format opens the fixed-width source, so all three markup
    // readers are tried on the missing file.
    choices.fixedWidth = true;
    for (const ImportFileFormat format :
         {ImportFileFormat::Text, ImportFileFormat::Html, ImportFileFormat::Xml}) {
        choices.format = format;
        const ReadResult result = readSource(*ImportSources::open(choices));
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QStringLiteral("missing.file cannot be opened")),
                 qPrintable(result.error));
        QString error;
        ImportSources::parts(choices, &error);
        // Listing parts must name the file for HTML and XML. For Text it is not checked.
        QVERIFY2(format == ImportFileFormat::Text || error.contains(QStringLiteral("missing.file")),
                 qPrintable(error));
    }
}

QTEST_GUILESS_MAIN(TestMarkupSources)
#include "tst_markupsources.moc"
