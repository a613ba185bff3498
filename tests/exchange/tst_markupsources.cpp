// The text-markup import sources: fixed-width text, HTML tables and XML. Each reads back what our
// own exporter writes; HTML also as LibreOffice writes it and as people write it by hand; XML
// also with a row element the person picks. Damaged and hostile files give a message.
#include "ExportFixture.h"
#include "exchange/CodePage.h"
#include "exchange/DelimitedTextWriter.h"
#include "exchange/ExportRun.h"
#include "exchange/ExportText.h"
#include "exchange/FixedWidthTextSource.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Titles first, then the rows, as a source hands them over.
using Table = QList<QStringList>;

struct ReadResult {
    bool ok = false;
    Table table;
    QList<int> rowNumbers;
    QString error;
};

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

ReadResult readSource(ImportSource& source) {
    return readSource(
        [&source](const SourceRowHandler& row, QString* error) { return source.read(row, error); });
}

ReadResult readFixedWidth(const QByteArray& bytes, const FixedWidthTextOptions& options) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readSource([&](const SourceRowHandler& row, QString* error) {
        return FixedWidthTextSource::read(buffer, options, row, error);
    });
}

void exportTable(const TableWriter& writer, const ExportOptions& options, const QString& path) {
    const ExportRun::Result written = ExportRun::write(writer, ExportFixture::trickyTable(), options, path);
    QVERIFY2(written.written, qPrintable(written.error));
}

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

// Letters Windows-1252 lacks, as the exporter writes them: '?'.
QString inWindows1252(QString text) {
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
};

void TestMarkupSources::cutsFixedWidthLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("starts");
    QTest::addColumn<bool>("headerRow");
    QTest::addColumn<int>("skipRows");
    QTest::addColumn<bool>("windows1252");
    QTest::addColumn<Table>("expected");
    QTest::addColumn<QList<int>>("rowNumbers");

    QTest::newRow("cut, trimmed, short lines padded")
        << QByteArray("Code Name    Count\r\nR1   Smith      3\r\nR2\r\n  R3 Lee  A 1234567\r\n")
        << QList<int>{5, 12} << true << 0 << false
        << Table{{"Code", "Name", "Count"}, {"R1", "Smith", "3"}, {"R2", "", ""}, {"R3", "Lee  A", "1234567"}}
        << QList<int>{0, 1, 2, 3};
    QTest::newRow("a letter beyond U+FFFF is one character")
        << QByteArray("ab  cd\n\xF0\x9F\x98\x80x  yz\n") << QList<int>{4} << true << 0 << false
        << Table{{"ab", "cd"}, {"\U0001F600x", "yz"}} << QList<int>{0, 1};
    QTest::newRow("UTF-8 byte order mark dropped")
        << QByteArray("\xEF\xBB\xBFK\xC3\xB6ln  1\n") << QList<int>{6} << false << 0 << false
        << Table{{"Column 1", "Column 2"}, {"Köln", "1"}} << QList<int>{0, 1};
    QTest::newRow("Windows-1252") << QByteArray("Name    Cost\r\nM\xFCller  \x80 5\x85\r\n") << QList<int>{8}
                                  << true << 0 << true << Table{{"Name", "Cost"}, {"Müller", "€ 5…"}}
                                  << QList<int>{0, 1};
    QTest::newRow("skipped heading, blank lines counted, CR and no last line end")
        << QByteArray("Staff list\r\rA  B\r1  2\r\r3  4") << QList<int>{3} << true << 1 << false
        << Table{{"A", "B"}, {"1", "2"}, {"3", "4"}} << QList<int>{0, 1, 3};
    QTest::newRow("no starts: one column") << QByteArray("  one line  \n") << QList<int>{} << false << 0
                                           << false << Table{{"Column 1"}, {"one line"}} << QList<int>{0, 1};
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

    QTest::newRow("a line without end") << QByteArray("a  b\n1  2\n") + QByteArray(200000, 'x')
                                        << QList<int>{3} << QStringLiteral("Line 3 is longer than") << 2;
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

    QTest::newRow("left and right aligned")
        << QStringList{"Code Name      Count", "R1   Ann Lee       3", "R22  Bo      1234567"}
        << QList<int>{5, 13};
    QTest::newRow("the words of one long note are no columns")
        << QStringList{"Code Notes            Count", "R1   short                3",
                       "R2   a long note here     5", "R3   x                   12"}
        << QList<int>{5, 22};
    QTest::newRow("a blank on one line only is no break")
        << QStringList{"Full Name  Age", "Ann-Marie   41", "Bo Li       7"} << QList<int>{11};
    QTest::newRow("empty lines and lines past the others' end")
        << QStringList{"ab  c", "", "ab  c     far"} << QList<int>{4, 10};
    QTest::newRow("a letter beyond U+FFFF is one character")
        << QStringList{QStringLiteral("\U0001F600\U0001F600 x"), QStringLiteral("ab y")} << QList<int>{3};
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
    const std::optional<QStringList> lines =
        FixedWidthTextSource::firstLines(path, exportOptions.encoding, 50, &error);
    QVERIFY2(lines, qPrintable(error));
    const QList<int> starts = FixedWidthTextSource::guessColumnStarts(*lines);
    FixedWidthTextSource source(path, FixedWidthTextOptions{starts, exportOptions.encoding, {}});
    const ReadResult result = readSource(source);
    QVERIFY2(result.ok, qPrintable(result.error));

    const auto asRead = [windows1252](QString text) {
        text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
        return windows1252 ? inWindows1252(text.trimmed()) : text.trimmed();
    };
    Table expected{exportTitles()};
    expected << exportedRows(ExportText::Grouping::None, asRead);
    QCOMPARE(result.table, expected);
}

QTEST_GUILESS_MAIN(TestMarkupSources)
#include "tst_markupsources.moc"
