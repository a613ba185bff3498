// The delimited text reader: RFC 4180 quoting and what real files hold besides, guessing the
// delimiter and encoding, errors that name the row, and files written by our own exporter and by
// Python's csv module read back cell for cell.
#include "ExportFixture.h"
#include "exchange/CodePage.h"
#include "exchange/DelimitedTextReader.h"
#include "exchange/DelimitedTextWriter.h"
#include "exchange/ExportRun.h"
#include "exchange/ExportText.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <random>

namespace {

// Titles first, then the rows, as the reader hands them over.
using Table = QList<QStringList>;

// Collects what one read produced. rowNumbers runs parallel to table and holds the number the
// reader gave each row; ok and error come from read.
struct ReadResult {
    bool ok = false;
    Table table;
    QList<int> rowNumbers;
    QString error;
};

// Reads from an in-memory buffer and records every row and its number. The callback always returns
// true, so only an error ends a read early.
ReadResult readBytes(const QByteArray& bytes, const DelimitedTextOptions& options) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ReadResult result;
    result.ok = DelimitedTextReader::read(
        buffer, options,
        [&result](int rowNumber, const QStringList& fields) {
            result.rowNumbers << rowNumber;
            result.table << fields;
            return true;
        },
        &result.error);
    return result;
}

// Builds reader options from the fields the tests vary; every other field keeps the
// DelimitedTextOptions default.
DelimitedTextOptions optionsOf(QChar delimiter, bool headerRow = true, int skipRows = 0,
                               TextEncoding encoding = TextEncoding::Utf8) {
    DelimitedTextOptions options;
    options.delimiter = delimiter;
    options.headerRow = headerRow;
    options.skipRows = skipRows;
    options.encoding = encoding;
    return options;
}

// Rows the Python csv module writes; every one has the same number of fields.
const Table pythonRows{
    {QStringLiteral("Name"), QStringLiteral("Notes"), QStringLiteral("Amount")},
    {QStringLiteral("Smith, John"), QStringLiteral("said \"hello\"\r\nand left"), QStringLiteral("1.5")},
    {QStringLiteral("Zoë Brontë-Müller"), QStringLiteral("a; b\tc\nd"), QString()},
    {QStringLiteral("\"quoted\""), QStringLiteral("  blanks  "), QStringLiteral("-3")},
};

} // namespace

// The slots ending in _data supply the rows for the data-driven test of the same name.
class TestDelimitedReader : public QObject {
    Q_OBJECT

private slots:
    void readsFields_data();
    void readsFields();
    void namesTheRowInErrors_data();
    void namesTheRowInErrors();
    void detectsDelimiterAndEncoding_data();
    void detectsDelimiterAndEncoding();
    void readsWhatTheExporterWrote_data();
    void readsWhatTheExporterWrote();
    void readsWhatPythonWrote_data();
    void readsWhatPythonWrote();
    void readsLongFilesInPieces();
    void readAllStopsAfterThePreview();
    void neverFailsWithoutAReason();
};

// rowNumbers follows the reader's count: the title row is 0, a record spread over several lines is
// one row, a blank line uses up a number, and lines passed over by skipRows are not counted.
void TestDelimitedReader::readsFields_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QChar>("delimiter");
    QTest::addColumn<bool>("headerRow");
    QTest::addColumn<int>("skipRows");
    QTest::addColumn<bool>("windows1252");
    QTest::addColumn<Table>("expected");
    QTest::addColumn<QList<int>>("rowNumbers");

    const QChar comma = u',';
    QTest::newRow("plain") << QByteArray("a,b\r\n1,2\r\n") << comma << true << 0 << false
                           << Table{{"a", "b"}, {"1", "2"}} << QList<int>{0, 1};
    QTest::newRow("delimiters and doubled quotes in quotes")
        << QByteArray("\"x,y\",\"say \"\"hi\"\"\"\r\n\"1,5\",\"\"\r\n") << comma << true << 0 << false
        << Table{{"x,y", "say \"hi\""}, {"1,5", ""}} << QList<int>{0, 1};
    // Line breaks inside quotes are kept byte for byte. The last record has one field, so it is
    // padded with an empty second field.
    QTest::newRow("line breaks in quotes kept as they are")
        << QByteArray("t,u\n\"a\r\nb\",x\n\"c\nd\re\"\n") << comma << true << 0 << false
        << Table{{"t", "u"}, {"a\r\nb", "x"}, {"c\nd\re", ""}} << QList<int>{0, 1, 2};
    // Each of LF, CR and the end of the file ends a record.
    QTest::newRow("LF, CR and no line end at the end")
        << QByteArray("a,b\n1,2\r3,4") << comma << true << 0 << false
        << Table{{"a", "b"}, {"1", "2"}, {"3", "4"}} << QList<int>{0, 1, 2};
    // Unquoted fields keep their blanks and their inner quotes. A text right after a closing quote
    // is joined on, so "q"tail gives qtail.
    QTest::newRow("outside quotes kept as they stand")
        << QByteArray("a,b,c\r\n  x  ,a \"b\" c,\"q\"tail\r\n") << comma << true << 0 << false
        << Table{{"a", "b", "c"}, {"  x  ", "a \"b\" c", "qtail"}} << QList<int>{0, 1};
    // The short row is padded to the three titles. The blank line is passed over but takes number
    // 2, which is why the last row is 3.
    QTest::newRow("short rows padded, blank lines passed over but counted")
        << QByteArray("a,b,c\r\n1\r\n\r\n1,2\r\n") << comma << true << 0 << false
        << Table{{"a", "b", "c"}, {"1", "", ""}, {"1", "2", ""}} << QList<int>{0, 1, 3};
    // A pair of quotes alone on a line is a row with one empty field, unlike a blank line.
    QTest::newRow("an empty quoted field is a row")
        << QByteArray("a\n\"\"\n") << comma << true << 0 << false << Table{{"a"}, {""}} << QList<int>{0, 1};
    // Without a title row, titles are made as "Column n", and the first line becomes row 1.
    QTest::newRow("no title row") << QByteArray("1;2\n3;4\n") << QChar(u';') << false << 0 << false
                                  << Table{{"Column 1", "Column 2"}, {"1", "2"}, {"3", "4"}}
                                  << QList<int>{0, 1, 2};
    // A blank title is numbered by its position, so the second column is "Column 2".
    QTest::newRow("blank titles numbered")
        << QByteArray("a,,c\n1,2,3\n") << comma << true << 0 << false
        << Table{{"a", "Column 2", "c"}, {"1", "2", "3"}} << QList<int>{0, 1};
    // Skipped lines are dropped as raw lines, so the quote in the first one opens no field, and
    // "March" is the second line skipped. The titles come from the third line.
    QTest::newRow("skipped lines, quotes in them mean nothing")
        << QByteArray("Report \"of\r\nMarch\r\nx\ty\r\n1\t2\r\n") << QChar(u'\t') << true << 2 << false
        << Table{{"x", "y"}, {"1", "2"}} << QList<int>{0, 1};
    // The byte order mark is dropped instead of becoming part of the first title.
    QTest::newRow("UTF-8 byte order mark dropped")
        << QByteArray("\xEF\xBB\xBFName|City\nM\xC3\xBCller|K\xC3\xB6ln\n") << QChar(u'|') << true << 0
        << false << Table{{"Name", "City"}, {"Müller", "Köln"}} << QList<int>{0, 1};
    QTest::newRow("Windows-1252") << QByteArray("Name;Cost\nM\xFCller;\x80 5\x85\n") << QChar(u';') << true
                                  << 0 << true << Table{{"Name", "Cost"}, {"Müller", "€ 5…"}}
                                  << QList<int>{0, 1};
    // An empty file is a successful read with no titles and no rows.
    QTest::newRow("empty file") << QByteArray() << comma << true << 0 << false << Table{} << QList<int>{};
    QTest::newRow("only titles") << QByteArray("a,b\r\n") << comma << true << 0 << false << Table{{"a", "b"}}
                                 << QList<int>{0};
}

void TestDelimitedReader::readsFields() {
    QFETCH(QByteArray, bytes);
    QFETCH(QChar, delimiter);
    QFETCH(bool, headerRow);
    QFETCH(int, skipRows);
    QFETCH(bool, windows1252);
    QFETCH(Table, expected);
    QFETCH(QList<int>, rowNumbers);

    const ReadResult result =
        readBytes(bytes, optionsOf(delimiter, headerRow, skipRows,
                                   windows1252 ? TextEncoding::Windows1252 : TextEncoding::Utf8));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.table, expected);
    QCOMPARE(result.rowNumbers, rowNumbers);
}

// place is the start the error message must have. rowsBefore shows that the rows before the faulty
// one were still handed over.
void TestDelimitedReader::namesTheRowInErrors_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("skipRows");
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("rowsBefore"); // rows handed over before the error, titles included

    QTest::newRow("too many fields") << QByteArray("a,b\n1,2\n\n1,2,3\n4,5\n") << 0
                                     << QStringLiteral("Row 3 (line 4) has 3 fields, more than the 2 columns")
                                     << 2;
    // The error names the row and line where the unclosed quote opened, not the end of the file.
    QTest::newRow("quote never closed") << QByteArray("a,b\n1,2\n3,\"x\ny,z\n") << 0
                                        << QStringLiteral("Row 2 (line 3): a quote opens there") << 2;
    QTest::newRow("quote never closed after a multi-line row")
        << QByteArray("x\r\nskip\r\na,b\r\n\"1\r\n\r\n\",2\r\n3,\"4\r\n") << 2
        << QStringLiteral("Row 2 (line 7): a quote opens there") << 2;
    // A fault in the titles is named "The title row", and no row has been handed over yet.
    QTest::newRow("quote never closed in the titles")
        << QByteArray("a,\"b\n1,2\n") << 0 << QStringLiteral("The title row (line 1): a quote opens there")
        << 0;
}

void TestDelimitedReader::namesTheRowInErrors() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, skipRows);
    QFETCH(QString, place);
    QFETCH(int, rowsBefore);

    const ReadResult result = readBytes(bytes, optionsOf(u',', true, skipRows));
    QVERIFY(!result.ok);
    QVERIFY2(result.error.startsWith(place), qPrintable(result.error));
    QCOMPARE(result.table.size(), rowsBefore);
}

void TestDelimitedReader::detectsDelimiterAndEncoding_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QChar>("delimiter");
    QTest::addColumn<bool>("windows1252");

    QTest::newRow("commas") << QByteArray("a,b,c\n1,2,3\n") << QChar(u',') << false;
    // Commas also appear here, inside the numbers, yet the semicolon must be the delimiter found.
    QTest::newRow("semicolons, decimal commas")
        << QByteArray("Name;Score\nA;1,5\nB;2,25\nC;3\n") << QChar(u';') << false;
    // Commas inside quoted fields do not count toward choosing the delimiter.
    QTest::newRow("commas in quotes do not count")
        << QByteArray("Name;Note\n\"x, y, z\";1\n\"p, q\";2\n") << QChar(u';') << false;
    QTest::newRow("tabs") << QByteArray("Name\tNote\r\nSmith, J.\tok; fine\r\nLee\t\r\n") << QChar(u'\t')
                          << false;
    QTest::newRow("bars") << QByteArray("a|b|c\n1|2|3\n") << QChar(u'|') << false;
    // With no delimiter in sight, the comma is the answer, as it is for an empty head.
    QTest::newRow("one column: comma") << QByteArray("Name\nSmith\n") << QChar(u',') << false;
    QTest::newRow("empty") << QByteArray() << QChar(u',') << false;
    // The non-ASCII bytes here do not form UTF-8, so Windows-1252 is expected.
    QTest::newRow("Windows-1252") << QByteArray("Name;City\nM\xFCller;K\xF6ln\n") << QChar(u';') << true;
    QTest::newRow("UTF-8") << QByteArray("Name;City\nM\xC3\xBCller;K\xC3\xB6ln\n") << QChar(u';') << false;
    QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                         "a\tb\n1\t2\n")
                                           << QChar(u'\t') << false;
    // The head ends partway through a letter and a record, as a head cut at a fixed size may.
    // Detection must still find UTF-8 and semicolons.
    QTest::newRow("head cut in a letter and a record")
        << QByteArray("a;b\n1;2\n3;4\nM\xC3\xBCller;x,y,z,M\xC3") << QChar(u';') << false;
}

// In every case, detect also gives the double quote as the quote and takes the first row as
// titles.
void TestDelimitedReader::detectsDelimiterAndEncoding() {
    QFETCH(QByteArray, head);
    QFETCH(QChar, delimiter);
    QFETCH(bool, windows1252);

    const DelimitedTextOptions options = DelimitedTextReader::detect(head);
    QCOMPARE(options.delimiter, delimiter);
    QCOMPARE(options.encoding, windows1252 ? TextEncoding::Windows1252 : TextEncoding::Utf8);
    QCOMPARE(options.quote, QChar(u'"'));
    QVERIFY(options.headerRow);
}

void TestDelimitedReader::readsWhatTheExporterWrote_data() {
    QTest::addColumn<QChar>("delimiter");
    QTest::addColumn<bool>("windows1252");
    QTest::addColumn<bool>("byteOrderMark");

    QTest::newRow("comma, UTF-8 with BOM") << QChar(u',') << false << true;
    QTest::newRow("semicolon, UTF-8") << QChar(u';') << false << false;
    QTest::newRow("tab, UTF-8 with BOM") << QChar(u'\t') << false << true;
    QTest::newRow("comma, Windows-1252") << QChar(u',') << true << false;
}

// Every cell comes back as the exporter's text of the value; letters Windows-1252 lacks as '?'.
void TestDelimitedReader::readsWhatTheExporterWrote() {
    QFETCH(QChar, delimiter);
    QFETCH(bool, windows1252);
    QFETCH(bool, byteOrderMark);

    const ExportTable table = ExportFixture::trickyTable();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    ExportOptions exportOptions;
    exportOptions.delimiter = delimiter;
    exportOptions.encoding = windows1252 ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    exportOptions.byteOrderMark = byteOrderMark;
    // The fixture's tricky rows are written as a real file through the same path an export takes.
    const ExportRun::Result written = ExportRun::write(DelimitedTextWriter(), table, exportOptions, path);
    QVERIFY2(written.written, qPrintable(written.error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only the first 64 KiB are handed to detect. It must find the delimiter, and the encoding
    // with or without a byte order mark.
    const DelimitedTextOptions options = DelimitedTextReader::detect(file.read(64 * 1024));
    QCOMPARE(options.delimiter, delimiter);
    QCOMPARE(options.encoding, exportOptions.encoding);

    QString error;
    // A limit of -1 reads every row; readAllStopsAfterThePreview shows that a positive limit stops
    // early.
    const std::optional<SourceTable> read = DelimitedTextReader::readAll(path, options, -1, &error);
    QVERIFY2(read, qPrintable(error));
    QStringList titles;
    // Titles come back as the columns' display titles, such as "Full Name", not as their field
    // names.
    for (const ExportColumn& column : table.columns())
        titles << column.title;
    QCOMPARE(read->columns, titles);
    QCOMPARE(int(read->rows.size()), table.rowCount());
    // Gives the text as the Windows-1252 file holds it: each character the code page cannot encode
    // becomes '?', while a '?' already in the text stays. The Cyrillic notes of R2 turn wholly
    // into question marks this way.
    const auto asWritten = [windows1252](QString text) {
        if (windows1252)
            for (QChar& c : text)
                if (c != u'?' && CodePage::windows1252(QStringView(&c, 1)) == "?")
                    c = u'?';
        return text;
    };
    // Each cell must equal the exporter's own text of the value for that column type.
    for (int row = 0; row < table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column)
            QCOMPARE(read->rows[size_t(row)].at(column),
                     asWritten(ExportText::of(table.value(row, column), table.column(column).type)));
}

void TestDelimitedReader::readsWhatPythonWrote_data() {
    QTest::addColumn<QString>("writerArguments");
    QTest::addColumn<QChar>("delimiter");

    // The empty argument leaves csv.writer on its default excel dialect.
    QTest::newRow("excel dialect") << QStringLiteral("") << QChar(u',');
    QTest::newRow("semicolons, all quoted, LF")
        << QStringLiteral("delimiter=';', quoting=csv.QUOTE_ALL, lineterminator='\\n'") << QChar(u';');
    QTest::newRow("excel-tab dialect") << QStringLiteral("dialect='excel-tab'") << QChar(u'\t');
}

void TestDelimitedReader::readsWhatPythonWrote() {
    QFETCH(QString, writerArguments);
    QFETCH(QChar, delimiter);

    // The rows travel as JSON in argv. The script opens the file with newline='' so the csv module
    // alone decides the line endings.
    QJsonArray rows;
    for (const QStringList& row : pythonRows)
        rows.append(QJsonArray::fromStringList(row));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("python.csv"));
    const QString script = QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:\n"
                                          "    csv.writer(f, %1).writerows(json.loads(sys.argv[2]))\n")
                               .arg(writerArguments);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), script, path, QString::fromUtf8(QJsonDocument(rows).toJson())});
    QVERIFY(python.waitForFinished(30000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Detection runs on the whole small file, and the delimiter found must match the dialect.
    const DelimitedTextOptions options = DelimitedTextReader::detect(file.readAll());
    QCOMPARE(options.delimiter, delimiter);
    QString error;
    const std::optional<SourceTable> read = DelimitedTextReader::readAll(path, options, -1, &error);
    QVERIFY2(read, qPrintable(error));
    // Rebuilds the titles-first table for a single comparison. The line break, the doubled quotes
    // and the blanks around "blanks" must all survive. The empty Amount comes back as empty text,
    // which compares equal to QString().
    Table table{read->columns};
    table.append(Table(read->rows.begin(), read->rows.end()));
    QCOMPARE(table, pythonRows);
}

// 200,000 rows, one with a quoted field of 5,000 characters: every piece boundary falls somewhere
// in a record, some inside a CR LF, a quoted field or a UTF-8 letter.
void TestDelimitedReader::readsLongFilesInPieces() {
    // The long row lies far past any first piece, so the reader's buffering is crossed many times
    // before it.
    constexpr int rowCount = 200000;
    constexpr int longRow = 123457;
    // Puts a quote, CR and LF inside the long text, so the long field also holds an escaped quote
    // and a line break.
    const QString longText = ExportFixture::longText().replace(100, 3, QStringLiteral("\"\r\n"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.csv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Code,Name,Notes\r\n");
        for (int row = 1; row <= rowCount; ++row) {
            // Every Notes field is quoted: the long one has its quotes doubled, and the others
            // hold a comma.
            const QString notes = row == longRow ? QStringLiteral("\"%1\"").arg(QString(longText).replace(
                                                       QLatin1String("\""), QLatin1String("\"\"")))
                                                 : QStringLiteral("\"n, %1\"").arg(row);
            // Each row holds multi-byte UTF-8 letters, so piece boundaries can fall inside a
            // letter.
            file.write(QStringLiteral("R%1,Müller,%2\r\n").arg(row).arg(notes).toUtf8());
        }
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    int rows = 0;
    int misread = 0;
    QString longField;
    QString error;
    const bool ok = DelimitedTextReader::read(
        file, optionsOf(u','),
        [&](int rowNumber, const QStringList& fields) {
            // The title row has number 0 and is not counted.
            if (rowNumber == 0)
                return true;
            ++rows;
            // Row numbers line up with R numbers even after the long row, because its line break
            // inside quotes does not start a new row.
            if (rowNumber == longRow)
                longField = fields.at(2);
            else if (fields != QStringList{QStringLiteral("R%1").arg(rowNumber), QStringLiteral("Müller"),
                                           QStringLiteral("n, %1").arg(rowNumber)})
                ++misread;
            return true;
        },
        &error);
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(rows, rowCount);
    QCOMPARE(misread, 0);
    QCOMPARE(longField, longText);
}

void TestDelimitedReader::readAllStopsAfterThePreview() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("n\n");
    for (int row = 1; row <= 300; ++row)
        file.write(QByteArray::number(row) + '\n');
    file.write("1,2\n"); // beyond the preview: not seen
    file.close();

    QString error;
    // Stopping at 100 rows means the faulty row beyond them is never read.
    const std::optional<SourceTable> preview =
        DelimitedTextReader::readAll(path, optionsOf(u','), 100, &error);
    QVERIFY2(preview, qPrintable(error));
    QCOMPARE(preview->columns, QStringList{QStringLiteral("n")});
    QCOMPARE(int(preview->rows.size()), 100);
    QCOMPARE(preview->rows.back(), QStringList{QStringLiteral("100")});

    // With no limit the reader reaches the two-field row and fails, naming it.
    QVERIFY(!DelimitedTextReader::readAll(path, optionsOf(u','), -1, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Row 301 (line 302)")), qPrintable(error));
    // A file that cannot be opened gives an error naming its path.
    QVERIFY(!DelimitedTextReader::readAll(dir.filePath(QStringLiteral("missing.csv")), optionsOf(u','), 100,
                                          &error));
    QVERIFY(error.contains(QStringLiteral("missing.csv")));
}

// Whatever the bytes, the reader either reads rows as long as the titles or says why not.
void TestDelimitedReader::neverFailsWithoutAReason() {
    // The length is given explicitly so the trailing NUL byte stays in the 16-byte alphabet. The
    // doubled quote makes quotes more frequent.
    const QByteArray alphabet("ab,;\t|\"\"\r\n\n \xC3\xBC\x80\x00", 16);
    // The fixed seed gives the same 2,000 inputs on every run; a failing input is printed as hex.
    std::minstd_rand random(4180);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        const int length = int(random() % 200);
        for (int i = 0; i < length; ++i)
            bytes += alphabet.at(qsizetype(random() % size_t(alphabet.size())));
        DelimitedTextOptions options = DelimitedTextReader::detect(bytes);
        // The two moduli cycle through all six pairs of header and skip settings.
        options.headerRow = round % 2 == 0;
        options.skipRows = round % 3;
        const ReadResult result = readBytes(bytes, options);
        // A failure must always carry a message.
        QVERIFY2(result.ok || !result.error.isEmpty(), bytes.toHex().constData());
        // Every row handed over, before a failure too, is as wide as the first, which is the
        // titles.
        for (const QStringList& row : result.table)
            QCOMPARE(row.size(), result.table.first().size());
    }
}

QTEST_GUILESS_MAIN(TestDelimitedReader)
#include "tst_delimitedreader.moc"
