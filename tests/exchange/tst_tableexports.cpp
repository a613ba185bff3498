// The database-table exports (dBase, Paradox, SPSS), each read back by a reader of its own:
// dbfread, pxlib's reading side and PSPP; and every legacy format leaves nothing behind when
// the export is stopped.
#include "CsvText.h"
#include "ExportFixture.h"
#include "ReportPages.h"
#include "exchange/CodePage.h"
#include "exchange/DbfWriter.h"
#include "exchange/ExportRun.h"
#include "exchange/ParadoxWriter.h"
#include "exchange/SpssWriter.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
extern "C" { // pxlib's header declares C functions without saying so
#include <paradox.h>
}

namespace {

using ExportFixture::trickyTable;

// dbfread's reading of a table: its fields and records, as JSON.
const char* const dbfReader = R"(
import json, sys
from dbfread import DBF
table = DBF(sys.argv[1], encoding=sys.argv[2], char_decode_errors='strict')
print(json.dumps({
    'fields': [[f.name, f.type, f.length, f.decimal_count] for f in table.fields],
    'records': [list(r.values()) for r in table],
}, default=str))
)";

// Runs the dbfread script with the table's path and the encoding as its two arguments. Because
// decoding is strict, bytes that do not fit the encoding fail the reading instead of turning into
// replacement letters.
QJsonObject readDbf(const QString& path, const char* encoding) {
    const QString json = ReportPages::runTool(
        QStringLiteral("/usr/bin/python3") /* Debian's, where python3-dbfread is installed */,
        {QStringLiteral("-c"), QString::fromLatin1(dbfReader), path, QString::fromLatin1(encoding)});
    // Output that is not a JSON object gives an empty object. The tests then fail on the field
    // list or the record count.
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// A text as a Windows-1252 reader gets it back: letters the code page lacks are '?'.
QString through1252(const QString& text) {
    // The code page's bytes are read back as Latin-1. Outside 0x80..0x9F that matches Windows-1252
    // letter for letter, and a '?' stays a '?'.
    return QString::fromLatin1(CodePage::windows1252(text)); // the fixture uses no 0x80..0x9F letters
}

// What a table reader gives back for a value of the fixture, given how the format keeps texts
// and date-times: NULL as an invalid QVariant, whole numbers and numbers as double, date-times
// as "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss", Booleans as bool.
struct Keeping {
    // When set, texts are expected as a Windows-1252 reader gets them back, with '?' for letters
    // the code page lacks.
    bool windows1252 = false;
    // When set, date-times are expected without their time, as dBase's D fields keep them. Paradox
    // and SPSS keep the time.
    bool dateOnly = false;
};

// Gives the value a reader should return for one fixture value. For example, 2024-11-27 08:05:09
// becomes "2024-11-27" when only dates are kept, and "2024-11-27 08:05:09" otherwise. NULL stays
// an invalid QVariant, whatever the type.
QVariant expected(const QVariant& value, ColumnType type, Keeping keeping) {
    if (!value.isValid())
        return {};
    switch (type) {
    case ColumnType::DateTime: {
        const QDateTime moment = value.toDateTime();
        return keeping.dateOnly ? moment.toString(QStringLiteral("yyyy-MM-dd"))
                                : moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case ColumnType::Boolean:
        return value.toBool();
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        return keeping.windows1252 ? through1252(value.toString()) : value.toString();
    // Whole numbers, numbers and money all become double, since the readers return them as numbers
    // without their column's type.
    default:
        return value.toDouble();
    }
}

// Compares a reader's row with the fixture's, value by value, naming the first difference. A
// NULL text may read as an empty one: these formats keep no difference between them.
void compareRow(const QVariantList& read, const ExportTable& table, int row, Keeping keeping) {
    QCOMPARE(read.size(), table.columnCount());
    for (int column = 0; column < table.columnCount(); ++column) {
        const QVariant want = expected(table.value(row, column), table.column(column).type, keeping);
        const QVariant got = read[column];
        // Names the failing cell by row and column title, for example "row 2, Notes".
        const QString where = QStringLiteral("row %1, %2").arg(row).arg(table.column(column).title);
        if (!want.isValid()) {
            // An expected NULL accepts an invalid value, a null one or an empty string, since
            // these formats cannot tell a NULL text from an empty one.
            QVERIFY2(!got.isValid() || got.isNull() ||
                         (got.typeId() == QMetaType::QString && got.toString().isEmpty()),
                     qPrintable(where + QStringLiteral(": ") + got.toString()));
        } else if (want.typeId() == QMetaType::Double) {
            // Adds 1 to both sides because qFuzzyCompare does not work when a value is 0.
            // Comparing 0 with 0 becomes comparing 1 with 1.
            QVERIFY2(qFuzzyCompare(got.toDouble() + 1, want.toDouble() + 1),
                     qPrintable(where + QStringLiteral(": ") + got.toString()));
        } else {
            // Everything else compares as text. The message cuts the value to 80 characters so the
            // long notes do not flood the log.
            QVERIFY2(got.toString() == want.toString(),
                     qPrintable(where + QStringLiteral(": ") + got.toString().left(80)));
        }
    }
}

// A Paradox table as pxlib reads it: the field names and every record's values.
struct ParadoxReading {
    // Field names as pxlib reports them, in the order of the fields.
    QStringList names;
    // Each field's pxlib type code, compared with pxfAlpha, pxfLong and the other constants.
    QList<int> types;
    // One list of values for each record, decoded by paradoxValue.
    QList<QVariantList> records;
};

// Reads the field that starts at data, px_flen bytes long. A pxlib result of 0 or less counts as
// NULL and gives an invalid QVariant, which compareRow accepts only where NULL was expected.
QVariant paradoxValue(pxdoc_t* doc, char* data, const pxfield_t& field) {
    switch (field.px_ftype) {
    case pxfAlpha: {
        char* text = nullptr;
        if (PX_get_data_alpha(doc, data, field.px_flen, &text) <= 0)
            return {};
        // Read as Latin-1 so it matches through1252, which reads the expected text the same way.
        const QString value = QString::fromLatin1(text);
        // The text pxlib allocated is given back through the document's own free function.
        doc->free(doc, text);
        return value;
    }
    case pxfLong: {
        // NULL is four zero bytes; pxlib's PX_get_data_long looks at eight on 64-bit systems.
        if (QByteArray(data, 4) == QByteArray(4, '\0'))
            return {};
        long value = 0;
        // Given as double, as expected() makes whole numbers.
        return PX_get_data_long(doc, data, field.px_flen, &value) > 0 ? QVariant(double(value)) : QVariant();
    }
    case pxfNumber:
    case pxfCurrency: {
        double value = 0;
        return PX_get_data_double(doc, data, field.px_flen, &value) > 0 ? QVariant(value) : QVariant();
    }
    case pxfTimestamp: {
        double value = 0;
        if (PX_get_data_double(doc, data, field.px_flen, &value) <= 0)
            return {};
        // The stored value is in milliseconds. The whole days in it go to PX_SdnToGregorian as a
        // day number, and the seconds left over become the time of day.
        const qint64 seconds = qint64(value / 1000);
        int year = 0, month = 0, day = 0;
        PX_SdnToGregorian(long(seconds / 86400) + 1721425, &year, &month, &day);
        // seconds % 86400 is the time within the day. The day itself comes from the conversion
        // above.
        const QDateTime moment(QDate(year, month, day), QTime(0, 0).addSecs(int(seconds % 86400)));
        return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case pxfLogical: {
        char value = 0;
        // Any nonzero byte counts as true.
        return PX_get_data_byte(doc, data, field.px_flen, &value) > 0 ? QVariant(value != 0) : QVariant();
    }
    case pxfMemoBLOb: {
        char* blob = nullptr;
        int modification = 0, size = 0;
        // Reading a memo needs the .mb file set on the document. Without it, or with no data, the
        // value counts as NULL.
        if (PX_get_data_blob(doc, data, field.px_flen, &modification, &size, &blob) <= 0 || !blob)
            return {};
        // Uses the size pxlib reported instead of looking for a terminating zero.
        const QString value = QString::fromLatin1(blob, size);
        doc->free(doc, blob);
        return value;
    }
    default:
        // An unexpected field type becomes a marker text, so the row comparison names the type
        // instead of passing silently.
        return QStringLiteral("<field type %1>").arg(int(field.px_ftype));
    }
}

// Opens the table, names the blob file when it exists, and reads every record field by field. If
// the table cannot be opened, the reading comes back empty and the caller's comparisons fail.
ParadoxReading readParadox(const QString& path, const QString& blobPath) {
    ParadoxReading reading;
    pxdoc_t* doc = PX_new();
    if (PX_open_file(doc, QFile::encodeName(path).constData()) < 0)
        return reading;
    // An empty blobPath, as fieldNamesFitEachFormat passes, leaves the document without a blob
    // file.
    if (QFile::exists(blobPath))
        PX_set_blob_file(doc, QFile::encodeName(blobPath).constData());
    const int fieldCount = PX_get_num_fields(doc);
    pxfield_t* fields = PX_get_fields(doc);
    for (int i = 0; i < fieldCount; ++i) {
        reading.names << QString::fromLatin1(fields[i].px_fname);
        reading.types << fields[i].px_ftype;
    }
    // One buffer of the table's record size, reused for every record.
    QByteArray record(PX_get_recordsize(doc), '\0');
    for (int row = 0; row < PX_get_num_records(doc); ++row) {
        // Stops at the first record pxlib cannot read. A short list then shows up as a wrong
        // record count.
        if (!PX_get_record(doc, row, record.data()))
            break;
        QVariantList values;
        char* data = record.data();
        for (int i = 0; i < fieldCount; ++i) {
            values << paradoxValue(doc, data, fields[i]);
            // Fields lie one after another in the record, each px_flen bytes long.
            data += fields[i].px_flen;
        }
        reading.records << values;
    }
    PX_delete(doc);
    return reading;
}

// PSPP's reading of an SPSS file: each variable's name, label and print format, and the values
// as pspp-convert writes them (numbers in full, dates and strings as PSPP shows them).
struct SpssReading {
    // One entry for each variable, in the variables' order.
    QStringList names, labels, formats;
    // One row for each case, holding the texts pspp-convert wrote.
    QList<QStringList> cases;
};

// Needs two tool runs. pspp-convert writes the cases as CSV, and a DISPLAY DICTIONARY script run
// by pspp writes the variables' table as CSV. Both outputs go into folder.
SpssReading readSpss(const QString& path, const QString& folder) {
    SpssReading reading;
    const QString values = QDir(folder).filePath(QStringLiteral("cases.csv"));
    ReportPages::runTool(QStringLiteral("pspp-convert"), {path, values});
    QFile casesFile(values);
    casesFile.open(QIODevice::ReadOnly);
    reading.cases = CsvText::rows(QString::fromUtf8(casesFile.readAll()));
    // The first CSV row holds the variable names, not a case.
    if (!reading.cases.isEmpty())
        reading.cases.removeFirst(); // the variable names

    const QString syntax = QDir(folder).filePath(QStringLiteral("dictionary.sps"));
    QFile script(syntax);
    script.open(QIODevice::WriteOnly);
    // The path goes into the syntax between single quotes.
    script.write(QStringLiteral("GET FILE='%1'.\nDISPLAY DICTIONARY.\n").arg(path).toUtf8());
    script.close();
    const QString dictionary = QDir(folder).filePath(QStringLiteral("dictionary.csv"));
    ReportPages::runTool(QStringLiteral("pspp"), {QStringLiteral("-o"), dictionary, syntax});
    QFile dictionaryFile(dictionary);
    dictionaryFile.open(QIODevice::ReadOnly);
    // The variables table: "Name,Position,Label,Measurement Level,Role,Width,Alignment,Print Format,...".
    QStringList header;
    // The variables' table starts at a row beginning "Name" that contains "Print Format". Rows
    // before it, and rows of other widths, are other tables of the output.
    for (const QStringList& row : CsvText::rows(QString::fromUtf8(dictionaryFile.readAll()))) {
        if (row.value(0) == QLatin1String("Name") && row.contains(QStringLiteral("Print Format"))) {
            header = row;
            continue;
        }
        // A row is taken only if its Position is the next one expected: 1 for the first variable,
        // 2 for the second. Other rows that happen to have the same width are skipped.
        if (header.isEmpty() || row.size() != header.size() ||
            row.value(1).toInt() != reading.names.size() + 1)
            continue;
        reading.names << row[0];
        // Label and Print Format are found by their headings, not by a fixed position.
        reading.labels << row[header.indexOf(QStringLiteral("Label"))];
        reading.formats << row[header.indexOf(QStringLiteral("Print Format"))];
    }
    return reading;
}

// Turns one dbfread record into the list compareRow takes. A JSON null becomes an invalid
// QVariant, so it counts as NULL.
QVariantList variantsOf(const QJsonArray& array) {
    QVariantList values;
    for (const QJsonValue& value : array)
        values << (value.isNull() ? QVariant() : value.toVariant());
    return values;
}

} // namespace

// Each test writes into its own temporary folder and reads the result back with the format's own
// reader, so the writers are judged by what other programs make of their files.
class TestTableExports : public QObject {
    Q_OBJECT

private slots:
    // Windows-1252 keeps what it can and writes '?' for the rest; UTF-8 keeps everything.
    void dbaseTableReadsBack_data() {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("readAs");
        QTest::addColumn<char>("languageDriver");
        // Each encoding comes with the name dbfread decodes it by and the byte expected at offset
        // 29 of the header.
        QTest::newRow("windows-1252") << int(TextEncoding::Windows1252) << QByteArray("cp1252") << char(0x03);
        QTest::newRow("utf-8") << int(TextEncoding::Utf8) << QByteArray("utf-8") << char(0x00);
    }
    void dbaseTableReadsBack() {
        QFETCH(int, encoding);
        QFETCH(QByteArray, readAs);
        QFETCH(char, languageDriver);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("staff.dbf"));
        ExportOptions options;
        options.encoding = TextEncoding(encoding);
        const ExportTable table = trickyTable();
        const ExportRun::Result result = ExportRun::write(DbfWriter(), table, options, path);
        QVERIFY2(result.written, qPrintable(result.error));
        // The Notes memo field makes the writer put its texts in staff.dbt beside the table.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("staff.dbt"))));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.at(0), char(0x83)); // dBase III with a memo file
        QCOMPARE(bytes.at(29), languageDriver);
        // The file ends with byte 0x1a, after the last record.
        QCOMPARE(bytes.back(), char(0x1a));

        const QJsonObject read = readDbf(path, readAs.constData());
        QStringList fields;
        // Each field as "NAME TYPElength.decimals", for example "FINALSCORE N6.3".
        for (const QJsonValue& field : read[QStringLiteral("fields")].toArray())
            fields << QStringLiteral("%1 %2%3.%4")
                          .arg(field[0].toString(), field[1].toString())
                          .arg(field[2].toInt())
                          .arg(field[3].toInt());
        // Names are cut to ten letters and written in capitals. For example, "Trainee Count"
        // becomes "TRAINEECOU".
        QCOMPARE(fields,
                 (QStringList{"CODE C10.0", "FULLNAME C50.0", "NOTES M10.0", "TRAINEECOU N7.0",
                              "FINALSCORE N6.3", "BUDGETCOST N10.2", "STARTDATE D8.0", "ACTIVE L1.0"}));
        const QJsonArray records = read[QStringLiteral("records")].toArray();
        QCOMPARE(records.size(), table.rowCount());
        // Windows-1252 texts only for the first data row. Dates without their time in both rows.
        const Keeping keeping{options.encoding == TextEncoding::Windows1252, true};
        for (int row = 0; row < table.rowCount(); ++row)
            compareRow(variantsOf(records[row].toArray()), table, row, keeping);
    }

    // Each format's names from the same titles, as its reader finds them: cut to the format's
    // length (dBase 10, Paradox 25, SPSS 64), without accents, unique even where the cut makes
    // two titles agree, never a reserved word (SPSS's TO), starting with a letter.
    void fieldNamesFitEachFormat_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("names");
        // "Trainee Course" cuts to the same ten letters as "Trainee Count", so it takes "_1"
        // within the limit. "1st Place" starts with a digit, so it gains a leading 'F'. "Ünal's
        // Note" loses its accent and apostrophe.
        QTest::newRow("dbf") << int(ExportFileFormat::DBase)
                             << QStringList{"TRAINEECOU", "TRAINEEC_1", "UNALSNOTE", "TO",
                                            "ATITLELONG", "ATITLELO_1", "F1STPLACE"};
        // Paradox keeps spaces and case. The long title is cut to 25 characters. Its twin is cut
        // shorter so that "_1" still fits.
        QTest::newRow("db") << int(ExportFileFormat::Paradox)
                            << QStringList{"Trainee Count",
                                           "Trainee Course",
                                           "Unals Note",
                                           "To",
                                           "A title long enough to pa",
                                           "A title long enough to_1",
                                           "F1st Place"};
        // SPSS turns spaces into underscores, renames the reserved TO to "To_1", and starts "1st
        // Place" with 'V'. The long title is cut to 64 characters, and its twin to make room for
        // "_1".
        QTest::newRow("sav") << int(ExportFileFormat::Spss)
                             << QStringList{
                                    "Trainee_Count",
                                    "Trainee_Course",
                                    "Unals_Note",
                                    "To_1",
                                    "A_title_long_enough_to_pass_the_limits_of_every_one_of_these_for",
                                    "A_title_long_enough_to_pass_the_limits_of_every_one_of_these_f_1",
                                    "V1st_Place"};
    }
    void fieldNamesFitEachFormat() {
        QFETCH(int, format);
        QFETCH(QStringList, names);
        // The long title appears twice so that the cut makes two names agree. "To" is reserved
        // only in SPSS.
        const QStringList titles{"Trainee Count",
                                 "Trainee Course",
                                 "Ünal's Note",
                                 "To",
                                 "A title long enough to pass the limits of every one of these formats",
                                 "A title long enough to pass the limits of every one of these formats",
                                 "1st Place"};
        std::vector<ResultStore::Column> stored;
        std::vector<ExportColumn> columns;
        std::vector<QVariant> row;
        // Every column is an Integer field named F0, F1 and so on, holding its own index, so only
        // the titles differ.
        for (int i = 0; i < titles.size(); ++i) {
            const QString field = QStringLiteral("F%1").arg(i);
            stored.push_back({field, ResultStore::Kind::Integer});
            columns.push_back({field, titles[i], ColumnType::Integer, 0});
            row.push_back(i);
        }
        auto rows = std::make_shared<ResultStore>(stored);
        rows->appendRow(row);
        const ExportTable table(rows, columns);

        QTemporaryDir dir;
        const QString path =
            dir.filePath(QStringLiteral("names.") + exportFormatInfo(ExportFileFormat(format)).suffix);
        const ExportRun::Result result =
            ExportRun::write(*tableWriterFor(ExportFileFormat(format)), table, {}, path);
        QVERIFY2(result.written, qPrintable(result.error));
        QStringList read;
        if (format == int(ExportFileFormat::DBase)) {
            QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("names.dbt")))); // no long text, no memo file
            for (const QJsonValue& field : readDbf(path, "utf-8")[QStringLiteral("fields")].toArray())
                read << field[0].toString();
        } else if (format == int(ExportFileFormat::Paradox)) {
            // Integer columns give Paradox nothing for a memo file, so none is written.
            QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("names.mb"))));
            // The empty blob path makes readParadox skip setting a blob file.
            read = readParadox(path, {}).names;
        } else {
            // SPSS names come from the dictionary table PSPP displays.
            read = readSpss(path, dir.path()).names;
        }
        QCOMPARE(read, names);
    }

    void paradoxTableReadsBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("staff.db"));
        const ExportTable table = trickyTable();
        const ExportRun::Result result = ExportRun::write(ParadoxWriter(), table, {}, path);
        QVERIFY2(result.written, qPrintable(result.error));
        const QString blobPath = dir.filePath(QStringLiteral("staff.mb"));
        // The Notes memo field needs staff.mb beside the table.
        QVERIFY(QFile::exists(blobPath));

        const ParadoxReading read = readParadox(path, blobPath);
        QCOMPARE(read.names, (QStringList{"Code", "Full Name", "Notes", "Trainee Count", "Final Score",
                                          "Budget Cost", "Start Date", "Active"}));
        // The types, in the order of the columns, show how each fixture type maps onto a Paradox
        // field.
        QCOMPARE(read.types, (QList<int>{pxfAlpha, pxfAlpha, pxfMemoBLOb, pxfLong, pxfNumber, pxfCurrency,
                                         pxfTimestamp, pxfLogical}));
        QCOMPARE(read.records.size(), table.rowCount());
        const Keeping paradoxKeeps{true, false}; // Windows-1252 texts; timestamps keep the time
        for (int row = 0; row < table.rowCount(); ++row)
            compareRow(read.records[row], table, row, paradoxKeeps);
    }

    void spssFileReadsBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("staff.sav"));
        const ExportTable table = trickyTable();
        const ExportRun::Result result = ExportRun::write(SpssWriter(), table, {}, path);
        QVERIFY2(result.written, qPrintable(result.error));

        const SpssReading read = readSpss(path, dir.path());
        QCOMPARE(read.names, (QStringList{"Code", "Full_Name", "Notes", "Trainee_Count", "Final_Score",
                                          "Budget_Cost", "Start_Date", "Active"}));
        QStringList titles;
        for (const ExportColumn& column : table.columns())
            titles << column.title;
        QCOMPARE(read.labels, titles);
        // Notes gets A5000, wide enough for the 5,000-character text. Money shows as DOLLAR, and
        // date-times keep their time in DATETIME.
        QCOMPARE(read.formats, (QStringList{"A10", "A50", "A5000", "F12.0", "F23.3", "DOLLAR18.2",
                                            "DATETIME20.0", "F1.0"}));
        QCOMPARE(read.cases.size(), table.rowCount());
        for (int row = 0; row < table.rowCount(); ++row) {
            QVariantList values;
            for (int column = 0; column < table.columnCount(); ++column) {
                // Trimmed for the tests on this line. Texts themselves are taken untrimmed further
                // down.
                const QString text = read.cases[row].value(column).trimmed();
                const ColumnType type = table.column(column).type;
                // An empty field, or "." in a column that is not Text, stands for a missing value.
                // A Text column keeps "." as its own value.
                if (text.isEmpty() || (text == QLatin1String(".") && type != ColumnType::Text))
                    values << QVariant();
                else if (type == ColumnType::DateTime)
                    values << QDateTime::fromString(text, QStringLiteral("MM/dd/yyyy HH:mm:ss"))
                                  .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                else if (type == ColumnType::Boolean)
                    values << (text == QLatin1String("1"));
                else if (type == ColumnType::Text || type == ColumnType::Memo)
                    values << read.cases[row].value(column); // strings keep their own blanks
                else
                    values << text.toDouble();
            }
            // Default Keeping: texts keep every letter, and date-times keep their time.
            compareRow(values, table, row, {});
        }
    }

    // Progress that says stop leaves neither the file nor a companion.
    void aStoppedExportLeavesNothing_data() {
        QTest::addColumn<int>("format");
        // Covers every legacy format, including four that have no reader here. The file suffix
        // names each data row.
        for (const ExportFileFormat format :
             {ExportFileFormat::DBase, ExportFileFormat::Paradox, ExportFileFormat::Spss,
              ExportFileFormat::Sylk, ExportFileFormat::Dif, ExportFileFormat::Lotus,
              ExportFileFormat::Quattro})
            QTest::newRow(qPrintable(exportFormatInfo(format).suffix)) << int(format);
    }
    void aStoppedExportLeavesNothing() {
        QFETCH(int, format);
        const std::unique_ptr<TableWriter> writer = tableWriterFor(ExportFileFormat(format));
        QVERIFY(writer);
        // The writer must report the format it was asked for.
        QCOMPARE(int(writer->format()), format);
        QTemporaryDir dir;
        const QString path =
            dir.filePath(QStringLiteral("staff.") + exportFormatInfo(ExportFileFormat(format)).suffix);
        int told = 0;
        const ExportRun::Result result =
            ExportRun::write(*writer, trickyTable(), {}, path, [&told](int done, int count) {
                ++told;
                // Answers "go on" while rows remain, and says stop only once the last row is done.
                // The stop therefore comes at the last moment before the file would be finished.
                return done < count;
            });
        QVERIFY(result.stopped);
        QVERIFY(!result.written);
        QCOMPARE(told, 1); // once, after the last of the four rows
        // The listing includes hidden files, so neither a leftover partial file nor a companion
        // such as .dbt or .mb can pass unnoticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
};

QTEST_MAIN(TestTableExports)
#include "tst_tableexports.moc"
