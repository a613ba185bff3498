// The table-file and database import sources: dBase tables our exporter wrote and hand-made ones
// that dbfread reads the same way, Paradox tables our exporter wrote, SQLite databases the sqlite3
// tool made, the queries a person may run, and damaged or mislabelled files, which give a reason
// and never a crash.
#include "ExportFixture.h"
#include "ReportPages.h"
#include "exchange/AccessSource.h"
#include "exchange/CodePage.h"
#include "exchange/DatabaseSource.h"
#include "exchange/DbfSource.h"
#include "exchange/DbfWriter.h"
#include "exchange/ExportRun.h"
#include "exchange/ImportSources.h"
#include "exchange/ParadoxSource.h"
#include "exchange/ParadoxWriter.h"
#include "exchange/ReadOnlyQuery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Titles first, then the rows, as a source hands them over, and the rows' numbers.
struct Reading {
    bool ok = false;
    QList<QStringList> table;
    QList<int> rowNumbers;
    QString error;
};

Reading readAll(ImportSource& source) {
    Reading reading;
    reading.ok = source.read(
        [&reading](int rowNumber, const QStringList& cells) {
            reading.rowNumbers << rowNumber;
            reading.table << cells;
            return true;
        },
        &reading.error);
    return reading;
}

QString through1252(const QString& text) {
    return CodePage::fromWindows1252(CodePage::windows1252(text));
}

// The fixture's rows as a reader of the table gives them back: texts the way the format kept
// them, numbers as any text of the same number, dates ISO (with or without the time).
QList<QStringList> expectedRows(bool windows1252, bool dateOnly) {
    const ExportTable table = ExportFixture::trickyTable();
    QList<QStringList> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column) {
            const QVariant value = table.value(row, column);
            if (!value.isValid()) {
                cells << QString();
                continue;
            }
            switch (table.column(column).type) {
            case ColumnType::DateTime:
                cells << value.toDateTime().toString(dateOnly ? QStringLiteral("yyyy-MM-dd")
                                                              : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
                break;
            case ColumnType::Boolean:
                cells << (value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
                break;
            case ColumnType::Text:
            case ColumnType::Memo:
                cells << (windows1252 ? through1252(value.toString()) : value.toString());
                break;
            default:
                cells << QString::number(value.toDouble(), 'g', 17);
            }
        }
        rows << cells;
    }
    return rows;
}

// Cells agree when they are the same text or the same number ("71.500" and "71.5").
void compareRows(const QList<QStringList>& got, const QList<QStringList>& want) {
    QCOMPARE(got.size(), want.size());
    for (qsizetype row = 0; row < want.size(); ++row) {
        QCOMPARE(got[row].size(), want[row].size());
        for (qsizetype column = 0; column < want[row].size(); ++column) {
            const QString& a = got[row][column];
            const QString& b = want[row][column];
            bool aNumber = false, bNumber = false;
            const double x = a.toDouble(&aNumber), y = b.toDouble(&bNumber);
            const bool same = a == b || (aNumber && bNumber && qFuzzyCompare(x + 1, y + 1));
            QVERIFY2(same, qPrintable(QStringLiteral("row %1, column %2: \"%3\" instead of \"%4\"")
                                          .arg(row + 1)
                                          .arg(column + 1)
                                          .arg(a.left(60), b.left(60))));
        }
    }
}

// Bytes of a dBase table made by hand, as old programs wrote them.
struct HandMadeField {
    QByteArray name;
    char type;
    int length;
    int decimals = 0;
};

QByteArray dbfBytes(uchar version, uchar languageDriver, const std::vector<HandMadeField>& fields,
                    const QList<QByteArray>& records, int backlink = 0) {
    int recordLength = 1;
    for (const HandMadeField& field : fields)
        recordLength += field.length;
    QByteArray bytes(32, '\0');
    bytes[0] = char(version);
    bytes[1] = char(124), bytes[2] = 3, bytes[3] = 7;
    qToLittleEndian<quint32>(quint32(records.size()), bytes.data() + 4);
    qToLittleEndian<quint16>(quint16(32 + 32 * fields.size() + 1 + backlink), bytes.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), bytes.data() + 10);
    bytes[29] = char(languageDriver);
    int offset = 1;
    for (const HandMadeField& field : fields) {
        QByteArray descriptor(32, '\0');
        descriptor.replace(0, field.name.size(), field.name);
        descriptor[11] = field.type;
        qToLittleEndian<quint32>(quint32(offset), descriptor.data() + 12);
        descriptor[16] = char(field.length);
        descriptor[17] = char(field.decimals);
        bytes += descriptor;
        offset += field.length;
    }
    bytes += '\r';
    bytes += QByteArray(backlink, '\0');
    for (const QByteArray& record : records) {
        Q_ASSERT(record.size() == recordLength);
        bytes += record;
    }
    return bytes + '\x1a';
}

QByteArray le32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}
QByteArray le64(qint64 value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}
QByteArray be32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}
QByteArray leDouble(double value) {
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return le64(qint64(bits));
}

// A dBase III memo file: each text ended by two 0x1A, filling whole 512-byte blocks from block 1.
QByteArray dbt3(const QList<QByteArray>& memos) {
    QByteArray bytes(512, '\0');
    for (QByteArray memo : memos) {
        memo += "\x1a\x1a";
        memo += QByteArray((512 - memo.size() % 512) % 512, '\0');
        bytes += memo;
    }
    bytes.replace(0, 4, le32(quint32(bytes.size() / 512)));
    return bytes;
}

// A FoxPro memo file with 64-byte blocks: each text led by its type (1: text) and length, big-endian.
QByteArray fpt(const QList<QByteArray>& memos) {
    QByteArray bytes(512, '\0');
    bytes.replace(6, 2, QByteArray("\x00\x40", 2));
    for (const QByteArray& memo : memos) {
        QByteArray block = be32(1) + be32(quint32(memo.size())) + memo;
        block += QByteArray((64 - block.size() % 64) % 64, '\0');
        bytes += block;
    }
    bytes.replace(0, 4, be32(quint32(bytes.size() / 64)));
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// dbfread's reading of a table, each value as the text an import source gives for it.
const char* const dbfReader = R"(
import datetime, json, sys
from dbfread import DBF
table = DBF(sys.argv[1], char_decode_errors='strict')
def text(value):
    if value is None: return ''
    if isinstance(value, bool): return 'True' if value else 'False'
    if isinstance(value, datetime.datetime): return value.isoformat(timespec='seconds')
    if isinstance(value, datetime.date): return value.isoformat()
    return str(value)
names = [f.name for f in table.fields if f.type != '0']
print(json.dumps([names] + [[text(r[n]) for n in names] for r in table]))
)";

QList<QStringList> dbfreadRows(const QString& path) {
    const QString json = ReportPages::runTool(QStringLiteral("/usr/bin/python3"),
                                              {QStringLiteral("-c"), QString::fromLatin1(dbfReader), path});
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(json.toUtf8()).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

using Files = QMap<QString, QByteArray>; // file name -> bytes

} // namespace

class TestTableSources : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString sqliteFile;

    DatabaseSourceChoices sqliteChoices(const QString& query = {}) const {
        DatabaseSourceChoices choices;
        choices.driver = DatabaseSourceChoices::Driver::Sqlite;
        choices.file = sqliteFile;
        choices.query = query;
        return choices;
    }

private slots:
    void initTestCase();

    void dbaseReadsWhatTheExporterWrote_data();
    void dbaseReadsWhatTheExporterWrote();
    void dbaseReadsAsDbfreadDoes_data();
    void dbaseReadsAsDbfreadDoes();
    void dbaseCodePageFromLanguageDriver_data();
    void dbaseCodePageFromLanguageDriver();
    void dbaseLeavesOutSkippedRecords();
    void paradoxReadsWhatTheExporterWrote();
    void damagedFilesGiveAReason_data();
    void damagedFilesGiveAReason();
    void accessPartsOfAFileThatIsNoDatabase();

    void databaseListsTablesAndViews();
    void databaseReadsTablesViewsAndQueries_data();
    void databaseReadsTablesViewsAndQueries();
    void databaseRefusesWhatIsNotAListedTableOrAReadingQuery_data();
    void databaseRefusesWhatIsNotAListedTableOrAReadingQuery();
    void readOnlyQueryCheck_data();
    void readOnlyQueryCheck();
};

void TestTableSources::initTestCase() {
    QVERIFY(dir.isValid());
    // A database as another program made it: the sqlite3 tool.
    sqliteFile = dir.filePath(QStringLiteral("other.sqlite"));
    const QString script = QStringLiteral(
        "CREATE TABLE \"Staff List\" (Id INTEGER PRIMARY KEY, Name TEXT, Score REAL, Hired TEXT, Photo BLOB, "
        "Note TEXT);"
        "INSERT INTO \"Staff List\" VALUES (1, 'Zoë Brontë', 71.5, '2024-03-07', X'1FA0', NULL);"
        "INSERT INTO \"Staff List\" VALUES (2, 'Smith; \"Jo\"', -0.125, '2024-11-27T08:05:09', NULL, 'x');"
        "INSERT INTO \"Staff List\" VALUES (3, 'Жанна', 1000000, NULL, NULL, NULL);"
        "CREATE VIEW Seniors AS SELECT Name, Hired FROM \"Staff List\" WHERE Hired < '2024-06-01';");
    ReportPages::runTool(QStringLiteral("sqlite3"), {sqliteFile, script});
}

void TestTableSources::dbaseReadsWhatTheExporterWrote_data() {
    QTest::addColumn<int>("encoding");
    QTest::newRow("windows-1252") << int(TextEncoding::Windows1252);
    QTest::newRow("utf-8") << int(TextEncoding::Utf8);
}

void TestTableSources::dbaseReadsWhatTheExporterWrote() {
    QFETCH(int, encoding);
    const QString path = dir.filePath(QStringLiteral("written%1.dbf").arg(encoding));
    ExportOptions options;
    options.encoding = TextEncoding(encoding);
    const ExportRun::Result written =
        ExportRun::write(DbfWriter(), ExportFixture::trickyTable(), options, path);
    QVERIFY2(written.written, qPrintable(written.error));

    ImportSourceChoices choices;
    choices.format = ImportFileFormat::DBase;
    choices.path = path;
    const Reading read = readAll(*ImportSources::open(choices));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.table.value(0), (QStringList{"CODE", "FULLNAME", "NOTES", "TRAINEECOU", "FINALSCORE",
                                               "BUDGETCOST", "STARTDATE", "ACTIVE"}));
    QCOMPARE(read.rowNumbers, (QList<int>{0, 1, 2, 3, 4}));
    compareRows(read.table.mid(1), expectedRows(TextEncoding(encoding) == TextEncoding::Windows1252, true));
}

// Tables in three versions with memo files of their three kinds; dbfread must read each the same.
void TestTableSources::dbaseReadsAsDbfreadDoes_data() {
    QTest::addColumn<QString>("tableName");
    QTest::addColumn<Files>("files");
    QTest::addColumn<QList<QStringList>>("expected");

    const std::vector<HandMadeField> dBase3Fields{
        {"NAME", 'C', 12}, {"AMOUNT", 'N', 8, 2}, {"HIRED", 'D', 8}, {"ACTIVE", 'L', 1}, {"NOTES", 'M', 10}};
    const auto record = [](char flag, const QByteArray& name, const QByteArray& amount,
                           const QByteArray& hired, char active, const QByteArray& memo) {
        return flag + name.leftJustified(12) + amount.rightJustified(8) + hired.leftJustified(8) + active +
               memo.rightJustified(10);
    };
    QTest::newRow("dBase III, .dbt memo, Windows-1252")
        << QStringLiteral("staff.dbf")
        << Files{{QStringLiteral("staff.dbf"),
                  dbfBytes(0x83, 0x03, dBase3Fields,
                           {record(' ', "M\xfcller \x80", "12.50", "20240307", 'T', "1"), // "Müller €"
                            record('*', "Deleted", "1.00", "20200101", 'F', ""),
                            record(' ', "Anna", "-3.25", "", '?', ""),
                            record(' ', "Bo", "", "00000000", 'n', "2")})},
                 {QStringLiteral("staff.dbt"),
                  dbt3({"line one\r\nline two \xe9t\xe9", QByteArray(600, 'x')})}}
        << QList<QStringList>{{"NAME", "AMOUNT", "HIRED", "ACTIVE", "NOTES"},
                              {"Müller €", "12.5", "2024-03-07", "True", "line one\r\nline two été"},
                              {"Anna", "-3.25", "", "", ""},
                              {"Bo", "", "", "False", QString(600, u'x')}};

    // FoxPro 2 with code page 850 and the memo file's suffix in capitals.
    QTest::newRow("FoxPro, .FPT memo, code page 850")
        << QStringLiteral("STAFF2.DBF")
        << Files{{QStringLiteral("STAFF2.DBF"),
                  dbfBytes(0xF5, 0x02, {{"NAME", 'C', 8}, {"NOTES", 'M', 10}},
                           {" " + QByteArray("G\x81nter").leftJustified(8) + "         8",
                            " Eva     " + QByteArray("         9")})},
                 {QStringLiteral("STAFF2.FPT"), fpt({QByteArray("Gr\x81\xe1"
                                                                "e",
                                                                5),
                                                     "short"})}}
        << QList<QStringList>{{"NAME", "NOTES"}, {"Günter", "Grüße"}, {"Eva", "short"}};

    // Visual FoxPro's binary fields, its hidden null flags and the block after the field list.
    const QByteArray dayAndTime = le32(2460642) + le32((8 * 3600 + 5 * 60 + 9) * 1000); // 2024-11-27 08:05:09
    QTest::newRow("Visual FoxPro, binary fields")
        << QStringLiteral("vfp.dbf")
        << Files{{QStringLiteral("vfp.dbf"), dbfBytes(0x30, 0x03,
                                                      {{"COUNT", 'I', 4},
                                                       {"STARTED", 'T', 8},
                                                       {"BUDGET", 'Y', 8},
                                                       {"SCORE", 'B', 8},
                                                       {"NOTES", 'M', 4},
                                                       {"_NullFlags", '0', 1}},
                                                      {" " + le32(quint32(-7)) + dayAndTime + le64(12345000) +
                                                           leDouble(71.5) + le32(8) + '\0',
                                                       " " + le32(1234567) + QByteArray(8, ' ') +
                                                           le64(-1250) + leDouble(-0.125) + le32(0) + '\0'},
                                                      263)},
                 {QStringLiteral("vfp.fpt"), fpt({"Visual memo"})}}
        << QList<QStringList>{{"COUNT", "STARTED", "BUDGET", "SCORE", "NOTES"},
                              {"-7", "2024-11-27T08:05:09", "1234.5", "71.5", "Visual memo"},
                              {"1234567", "", "-0.125", "-0.125", ""}};
}

void TestTableSources::dbaseReadsAsDbfreadDoes() {
    QFETCH(QString, tableName);
    QFETCH(Files, files);
    QFETCH(QList<QStringList>, expected);
    QTemporaryDir folder;
    for (auto file = files.begin(); file != files.end(); ++file)
        writeFile(folder.filePath(file.key()), file.value());
    const QString path = folder.filePath(tableName);

    DbfSource source(path, 0);
    const Reading read = readAll(source);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.table.value(0), expected.value(0));
    compareRows(read.table.mid(1), expected.mid(1));
    compareRows(dbfreadRows(path), expected);
}

void TestTableSources::dbaseCodePageFromLanguageDriver_data() {
    QTest::addColumn<int>("languageDriver");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("Windows-1252") << 0x03 << QByteArray("\x80\xe9", 2) << QStringLiteral("€é");
    QTest::newRow("DOS 437") << 0x01 << QByteArray("\x81\xe1", 2) << QStringLiteral("üß");
    QTest::newRow("DOS 850") << 0x02 << QByteArray("\x90\xa4", 2) << QStringLiteral("Éñ");
    QTest::newRow("Russian DOS 866") << 0x65 << QByteArray("\x80\xaf", 2) << QStringLiteral("Ап");
    QTest::newRow("Eastern European Windows 1250")
        << 0xC8 << QByteArray("\x8a\xb9", 2) << QStringLiteral("Šą");
    QTest::newRow("Russian Windows 1251") << 0xC9 << QByteArray("\xc6\xe0", 2) << QStringLiteral("Жа");
    QTest::newRow("Turkish Windows 1254") << 0xCA << QByteArray("\xdd\xf0", 2) << QStringLiteral("İğ");
    QTest::newRow("none named, UTF-8") << 0x00 << QByteArray("Zo\xc3\xab", 4) << QStringLiteral("Zoë");
    QTest::newRow("none named, Windows-1252") << 0x00 << QByteArray("Zo\xeb", 3) << QStringLiteral("Zoë");
}

void TestTableSources::dbaseCodePageFromLanguageDriver() {
    QFETCH(int, languageDriver);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString path = dir.filePath(QStringLiteral("codepage.dbf"));
    writeFile(path, dbfBytes(0x03, uchar(languageDriver), {{"NAME", 'C', 6}},
                             {" plain ", " " + bytes.leftJustified(6)}));
    DbfSource source(path, 0);
    const Reading read = readAll(source);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.table, (QList<QStringList>{{"NAME"}, {"plain"}, {text}}));
}

void TestTableSources::dbaseLeavesOutSkippedRecords() {
    const QString path = dir.filePath(QStringLiteral("skip.dbf"));
    writeFile(path, dbfBytes(0x03, 0x03, {{"NAME", 'C', 4}}, {" head", "*gone", " one ", "     ", " two "}));
    ImportSourceChoices choices;
    choices.format = ImportFileFormat::DBase;
    choices.path = path;
    choices.layout = {false, 1}; // the title row choice does not apply: the field names are the titles
    const Reading read = readAll(*ImportSources::open(choices));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.table, (QList<QStringList>{{"NAME"}, {"one"}, {"two"}}));
    QCOMPARE(read.rowNumbers, (QList<int>{0, 1, 3})); // the blank record keeps its number
}

void TestTableSources::paradoxReadsWhatTheExporterWrote() {
    const QString path = dir.filePath(QStringLiteral("WRITTEN.DB"));
    const ExportRun::Result written =
        ExportRun::write(ParadoxWriter(), ExportFixture::trickyTable(), {}, path);
    QVERIFY2(written.written, qPrintable(written.error));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("WRITTEN.MB"))));

    ImportSourceChoices choices;
    choices.format = ImportFileFormat::Paradox;
    choices.path = path;
    const Reading read = readAll(*ImportSources::open(choices));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.table.value(0), (QStringList{"Code", "Full Name", "Notes", "Trainee Count", "Final Score",
                                               "Budget Cost", "Start Date", "Active"}));
    compareRows(read.table.mid(1), expectedRows(true, false));

    // The same table cut short is refused before pxlib reads it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(file.size() / 2));
    file.close();
    const Reading cut = readAll(*ImportSources::open(choices));
    QVERIFY(!cut.ok);
    QVERIFY2(cut.error.contains(QLatin1String("cut off")), qPrintable(cut.error));
}

void TestTableSources::damagedFilesGiveAReason_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const auto record = [](const QByteArray& name, const QByteArray& number) {
        return ' ' + name.leftJustified(10) + number.rightJustified(4);
    };
    const QByteArray good = dbfBytes(0x03, 0x03, {{"NAME", 'C', 10}, {"N", 'N', 4}},
                                     {record("first", "1"), record("second", "2"), record("third", "3")});
    const int dbf = int(ImportFileFormat::DBase);
    QTest::newRow("dbf cut inside a record")
        << dbf << "cut.dbf" << good.left(good.size() - 8) << "Record 3 of .* is cut off";
    QTest::newRow("dbf cut after a record") << dbf << "short.dbf" << good.left(good.size() - 16)
                                            << "ends after 2 records; its header says it has 3";
    QByteArray hugeHeader = good;
    qToLittleEndian<quint16>(60000, hugeHeader.data() + 8);
    QTest::newRow("dbf header longer than the file")
        << dbf << "long.dbf" << hugeHeader << "header says it is 60000 bytes long";
    QByteArray shiftedHeader = good;
    qToLittleEndian<quint16>(quint16(32 + 2 * 32 + 1 + 3), shiftedHeader.data() + 8);
    QTest::newRow("dbf header length off")
        << dbf << "shifted.dbf" << shiftedHeader << "Record 1 of .* does not start where a record should";
    QByteArray wideFields = good;
    wideFields[32 + 16] = char(200);
    QTest::newRow("dbf fields wider than the records")
        << dbf << "wide.dbf" << wideFields << "fields need 205 bytes a record";
    QTest::newRow("text named dbf") << dbf << "text.dbf" << QByteArray("Name,Count\nAnna,3\n").repeated(10)
                                    << "is not a dBase table";
    QTest::newRow("empty dbf") << dbf << "empty.dbf" << QByteArray() << "too short for a dBase table";
    QTest::newRow("dbf memo beyond its file") // memo.dbt is written beside it
        << dbf << "memo.dbf" << dbfBytes(0x83, 0x03, {{"NOTES", 'M', 10}}, {"          1", "         99"})
        << "Record 2, field NOTES: The memo \\(block 99\\) lies beyond the end";
    QTest::newRow("dbf memo file missing")
        << dbf << "nomemo.dbf" << dbfBytes(0x83, 0x03, {{"NOTES", 'M', 10}}, {"          1"})
        << "Record 1, field NOTES: The memo file beside the table .* is missing";

    const int paradox = int(ImportFileFormat::Paradox);
    QTest::newRow("text named db") << paradox << "text.db" << QByteArray("Name,Count\nAnna,3\n").repeated(20)
                                   << "is not a Paradox table";
    QTest::newRow("zeros named db") << paradox << "zeros.db" << QByteArray(4096, '\0')
                                    << "is not a Paradox table";
    const int access = int(ImportFileFormat::Access);
    QTest::newRow("text named mdb") << access << "text.mdb"
                                    << QByteArray("Name,Count\nAnna,3\n").repeated(300)
                                    << "is not an Access database";
    // Past the signature mdbtools reads the pages itself: an unknown version, then pages of nothing.
    const QByteArray signature("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    QTest::newRow("mdb signature, unknown version")
        << access << "version.mdb" << signature + QByteArray(8192, '\x5a')
        << "cannot be read as an Access database";
    QTest::newRow("mdb signature, empty pages")
        << access << "pages.mdb" << signature + '\x01' + QByteArray(16383, '\0')
        << "Access database|holds no table";
}

void TestTableSources::damagedFilesGiveAReason() {
    QFETCH(int, format);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = dir.filePath(fileName);
    writeFile(path, bytes);
    if (fileName == QLatin1String("memo.dbf"))
        writeFile(dir.filePath(QStringLiteral("memo.dbt")), dbt3({"one"}));
    ImportSourceChoices choices;
    choices.format = ImportFileFormat(format);
    choices.path = path;
    const Reading read = readAll(*ImportSources::open(choices));
    QVERIFY(!read.ok);
    QVERIFY2(read.error.contains(QRegularExpression(reason)), qPrintable(read.error));
}

// Listing the tables of a file that is no Access database gives the reason; mdbtools never sees it.
void TestTableSources::accessPartsOfAFileThatIsNoDatabase() {
    const QString path = dir.filePath(QStringLiteral("notes.MDB"));
    writeFile(path, QByteArray("not a database\n").repeated(1000));
    ImportSourceChoices choices;
    choices.format = ImportFileFormat::Access;
    choices.path = path;
    QString error;
    QCOMPARE(ImportSources::parts(choices, &error), QStringList());
    QVERIFY2(error.contains(QLatin1String("is not an Access database")), qPrintable(error));
}

void TestTableSources::databaseListsTablesAndViews() {
    ImportSourceChoices choices;
    choices.format = ImportFileFormat::Database;
    choices.database = sqliteChoices();
    const QStringList before = QSqlDatabase::connectionNames();
    QString error;
    QCOMPARE(ImportSources::parts(choices, &error), (QStringList{"Seniors", "Staff List"}));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(QSqlDatabase::connectionNames(), before); // its connection is gone again
}

void TestTableSources::databaseReadsTablesViewsAndQueries_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<QStringList>>("expected");
    QTest::newRow("table") << QStringLiteral("Staff List") << QString()
                           << QList<QStringList>{
                                  {"Id", "Name", "Score", "Hired", "Photo", "Note"},
                                  {"1", "Zoë Brontë", "71.5", "2024-03-07", "0x1FA0", ""},
                                  {"2", "Smith; \"Jo\"", "-0.125", "2024-11-27T08:05:09", "", "x"},
                                  {"3", "Жанна", "1000000", "", "", ""}};
    QTest::newRow("view") << QStringLiteral("Seniors") << QString()
                          << QList<QStringList>{{"Name", "Hired"}, {"Zoë Brontë", "2024-03-07"}};
    QTest::newRow("query with WITH")
        << QString()
        << QStringLiteral("-- the best first\nWITH ranked AS (SELECT Name, Score FROM \"Staff List\" WHERE "
                          "Name <> 'a;b')\n"
                          "SELECT Name, Score * 2 AS Twice FROM ranked ORDER BY Score DESC;")
        << QList<QStringList>{
               {"Name", "Twice"}, {"Жанна", "2000000"}, {"Zoë Brontë", "143"}, {"Smith; \"Jo\"", "-0.25"}};
}

void TestTableSources::databaseReadsTablesViewsAndQueries() {
    QFETCH(QString, table);
    QFETCH(QString, query);
    QFETCH(QList<QStringList>, expected);
    const QStringList before = QSqlDatabase::connectionNames();
    ImportSourceChoices choices;
    choices.format = ImportFileFormat::Database;
    choices.database = sqliteChoices(query);
    choices.part = table;
    const Reading read = readAll(*ImportSources::open(choices));
    QVERIFY2(read.ok, qPrintable(read.error));
    compareRows(read.table, expected);
    QCOMPARE(QSqlDatabase::connectionNames(), before);
}

void TestTableSources::databaseRefusesWhatIsNotAListedTableOrAReadingQuery_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("reason");
    QTest::newRow("table not listed") << QStringLiteral("Staff List\"; DROP TABLE \"Staff List") << QString()
                                      << "has no table or view named";
    QTest::newRow("DELETE") << QString() << QStringLiteral("DELETE FROM \"Staff List\"")
                            << "starts with SELECT or WITH";
    QTest::newRow("second statement")
        << QString() << QStringLiteral("SELECT 1; DELETE FROM \"Staff List\"") << "Only one statement";
    QTest::newRow("driver's error") << QString() << QStringLiteral("SELECT * FROM Nowhere")
                                    << "no such table";
}

void TestTableSources::databaseRefusesWhatIsNotAListedTableOrAReadingQuery() {
    QFETCH(QString, table);
    QFETCH(QString, query);
    QFETCH(QString, reason);
    DatabaseSource source(sqliteChoices(query), table, 0);
    const Reading read = readAll(source);
    QVERIFY(!read.ok);
    QVERIFY2(read.error.contains(reason), qPrintable(read.error));
    DatabaseSource all(sqliteChoices(), QStringLiteral("Staff List"), 0);
    QCOMPARE(readAll(all).table.size(), 4); // nothing was changed
}

void TestTableSources::readOnlyQueryCheck_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("refusal"); // a part of it; empty: the query may run
    QTest::newRow("select") << "SELECT 1"
                            << "";
    QTest::newRow("with, lower case, final semicolon") << "with x as (select 1) select * from x;"
                                                       << "";
    QTest::newRow("semicolon and words in quotes") << "SELECT 'a;b', \"delete\" FROM t -- drop; it"
                                                   << "";
    QTest::newRow("comment first") << "/* why */ (SELECT 1)"
                                   << "";
    QTest::newRow("delete") << "DELETE FROM t"
                            << "starts with SELECT or WITH";
    QTest::newRow("empty") << "  "
                           << "empty";
    QTest::newRow("two statements") << "SELECT 1; DELETE FROM t"
                                    << "Only one statement";
    QTest::newRow("writing with") << "WITH x AS (SELECT 1) DELETE FROM t"
                                  << "cannot contain DELETE";
    QTest::newRow("select into") << "SELECT * INTO copy FROM t"
                                 << "cannot contain INTO";
    QTest::newRow("backslash in quotes hides a statement") << "SELECT E'\\'' ; DELETE FROM t; --'"
                                                           << "Only one statement";
    QTest::newRow("dollar quotes") << "SELECT $$'$$; DELETE FROM t; SELECT $$'$$"
                                   << "cannot hold";
    QTest::newRow("quote never closed") << "SELECT 'open"
                                        << "never closed";
}

void TestTableSources::readOnlyQueryCheck() {
    QFETCH(QString, query);
    QFETCH(QString, refusal);
    const QString got = ReadOnlyQuery::refusal(query);
    if (refusal.isEmpty())
        QVERIFY2(got.isEmpty(), qPrintable(got));
    else
        QVERIFY2(got.contains(refusal), qPrintable(got));
}

QTEST_GUILESS_MAIN(TestTableSources)
#include "tst_tablesources.moc"
