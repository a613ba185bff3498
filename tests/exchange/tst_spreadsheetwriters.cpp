// The spreadsheets of an export, Excel and OpenDocument, read back by openpyxl (see
// xlsx_table.py); the OpenDocument files after LibreOffice has read them and written them as
// workbooks. Every cell with its type and value, the bold title row, column widths, the sheet's
// name, and what a sheet cannot hold (long texts, too many rows).
#include "ExportFixture.h"
#include "ExportReadBack.h"
#include "OfficeConvert.h"
#include "exchange/OdsTableWriter.h"
#include "exchange/SheetName.h"
#include "exchange/XlsxTableWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

enum class Format { Xlsx, Ods };
// Tests with data rows run once for each entry, Excel first. initTestCase relies on this order:
// the OpenDocument paths are collected second, in the same order as caseFiles, which the index
// loop after the conversion depends on.
const Format formats[] = {Format::Xlsx, Format::Ods};

// The same word serves as the prefix of every data row's name and twice in each written file's
// name, once as a part of the stem and once as the suffix.
QString nameOf(Format format) {
    return format == Format::Xlsx ? QStringLiteral("xlsx") : QStringLiteral("ods");
}

// sheetRows bounds how many rows one sheet takes before the writer starts the next. Every case but
// the split one keeps the default mostSheetRows.
std::unique_ptr<TableWriter> writerOf(Format format, int sheetRows = mostSheetRows) {
    if (format == Format::Xlsx)
        return std::make_unique<XlsxTableWriter>(ExportFileFormat::Excel, sheetRows);
    return std::make_unique<OdsTableWriter>(sheetRows);
}

// The files the tests read, each written in both formats.
enum class Case { Tricky, Split, Untitled, AwkwardTitle };

// One file the tests read back: which table goes in, the title it gets, and how many rows one
// sheet may take.
struct CaseFile {
    Case name;
    const char* file;
    QString title;
    int rows; // of codes, for all but the tricky table
    int sheetRows;
};

// Split puts 5 codes on sheets of 3 rows. Each sheet holds the title row and 2 codes, so there are
// three sheets: R1 R2, R3 R4, R5. Untitled writes a null title over no rows. AwkwardTitle writes
// one row under a title full of characters a sheet name cannot hold.
const CaseFile caseFiles[] = {
    {Case::Tricky, "tricky", QStringLiteral("Training Requests"), 0, mostSheetRows},
    {Case::Split, "split", QStringLiteral("Codes"), 5, 3},
    {Case::Untitled, "untitled", QString(), 0, mostSheetRows},
    {Case::AwkwardTitle, "awkward", QStringLiteral("Employees: 2024/25 [*?]"), 1, mostSheetRows},
};

// The read-back JSON keeps each sheet's cells as "rows", an array of arrays of cell objects. Each
// object carries the keys "type", "value", "format" and "bold" that the tests look at.
QJsonObject cellOf(const QJsonObject& sheet, int row, int column) {
    return sheet[QStringLiteral("rows")].toArray()[row].toArray()[column].toObject();
}

QString textOf(const QJsonObject& sheet, int row, int column) {
    return cellOf(sheet, row, column)[QStringLiteral("value")].toString();
}

// How a format shows money and dates, as openpyxl reads the format codes: what the Excel writer
// asked for, and what LibreOffice made of the OpenDocument styles.
enum class Shown { Plain, Money, Date, DateTime };

// Gives the number format expected for a cell. Plain gives an empty code, which is never compared
// because cellsKeepTheirTypes checks formats only for money and dates. Money and date-times differ
// between the formats, because the OpenDocument codes are the ones LibreOffice wrote into the
// converted workbook.
QString formatCode(Format format, Shown shown) {
    switch (shown) {
    case Shown::Plain:
        break;
    case Shown::Money:
        return format == Format::Xlsx ? QStringLiteral("$#,##0.00")
                                      : QStringLiteral("[$$-409]#,##0.00;\\-[$$-409]#,##0.00");
    case Shown::Date:
        return QStringLiteral("m/d/yyyy");
    case Shown::DateTime:
        return format == Format::Xlsx ? QStringLiteral("m/d/yyyy h:mm:ss")
                                      : QStringLiteral("m/d/yyyy\\ h:mm:ss");
    }
    // Reached only from Plain, through its break.
    return {};
}

} // namespace

// Registers the enums so that QTest::addColumn and QFETCH can carry them in data rows.
Q_DECLARE_METATYPE(Format)
Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(Shown)

class TestSpreadsheetWriters : public QObject {
    Q_OBJECT

private slots:
    // Writes every case in both formats; LibreOffice turns the OpenDocument ones into workbooks
    // in one run.
    void initTestCase() {
        // Filled in caseFiles order, since Ods is the second pass of the outer loop. The
        // conversion below then returns its workbooks in the same order.
        QStringList odsFiles;
        for (const Format format : formats)
            for (const CaseFile& written : caseFiles) {
                ExportOptions options;
                // Stays a null QString for the untitled case, which makes the writer fall back to
                // the table name.
                options.title = written.title;
                // For example "split-ods.ods" or "tricky-xlsx.xlsx": each case and format gets its
                // own file in the one folder.
                const QString path =
                    m_folder.filePath(QStringLiteral("%1-%2.%3")
                                          .arg(QLatin1String(written.file), nameOf(format), nameOf(format)));
                // Every case but the tricky one exports the generated code table, with rows set to
                // 0 for the untitled case.
                const ExportTable table = written.name == Case::Tricky ? ExportFixture::trickyTable()
                                                                       : ExportReadBack::codes(written.rows);
                // The writer made by writerOf lives until the end of this statement, which is long
                // enough for the whole write.
                const ExportRun::Result result =
                    ExportRun::write(*writerOf(format, written.sheetRows), table, options, path);
                // A failure here ends initTestCase, and with it every test in this class.
                QVERIFY2(result.written, qPrintable(result.error));
                // Excel files are read at once. OpenDocument files wait until LibreOffice has made
                // them into workbooks that openpyxl can read.
                if (format == Format::Ods)
                    odsFiles << path;
                else
                    m_sheets[{format, written.name}] = read(path);
            }
        const QString converted = m_folder.filePath(QStringLiteral("converted"));
        QVERIFY(QDir().mkpath(converted));
        // All OpenDocument files go to LibreOffice in one call. The returned list is used as
        // parallel to odsFiles.
        const QStringList workbooks = OfficeConvert::convert(odsFiles, QStringLiteral("xlsx"), converted);
        // Index i pairs workbooks[i] with caseFiles[i]. This holds only because odsFiles was
        // appended in caseFiles order.
        for (size_t index = 0; index < std::size(caseFiles); ++index) {
            // On failure the message names the OpenDocument file whose workbook is missing.
            QVERIFY2(QFile::exists(workbooks[qsizetype(index)]), qPrintable(odsFiles[qsizetype(index)]));
            m_sheets[{Format::Ods, caseFiles[index].name}] = read(workbooks[qsizetype(index)]);
        }
    }

    // Rows and columns count from 0 in the fixture's records; the sheet's row 0 holds the titles.
    void cellsKeepTheirTypes_data() {
        QTest::addColumn<Format>("format");
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("type"); // openpyxl's: n, s, b, d; empty for an empty cell
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<Shown>("shown");
        for (const Format format : formats) {
            // Adds one data row named after the format and the case, for example "ods: money
            // zero". shown defaults to Plain, so number formats are checked only where they are
            // given.
            const auto cell = [format](const char* name, int record, int column, const char* type,
                                       QJsonValue value, Shown shown = Shown::Plain) {
                QTest::addRow("%s: %s", qPrintable(nameOf(format)), name)
                    << format << record << column << QString::fromLatin1(type) << value << shown;
            };
            cell("quotes, comma, semicolon", 0, 1, "s", QStringLiteral("Say \"hi\", then; go"));
            cell("line break and tab", 0, 2, "s", QStringLiteral("line one\nline two\tafter a tab"));
            cell("Turkish", 1, 1, "s", QStringLiteral("Ünal Çelik, İğneada"));
            cell("Cyrillic", 1, 2, "s", QStringLiteral("Жанна Петрова"));
            cell("accents", 2, 1, "s", QStringLiteral("Zoë Brontë-Müller"));
            // Five thousand characters stay under Excel's cell limit, so the text must come back
            // whole in both formats.
            cell("5,000 characters", 2, 2, "s", ExportFixture::longText());
            cell("whole number", 0, 3, "n", 3);
            cell("whole zero", 1, 3, "n", 0);
            cell("large whole number", 3, 3, "n", 1234567);
            cell("number", 0, 4, "n", 71.5);
            cell("number zero", 1, 4, "n", 0);
            cell("number below zero", 3, 4, "n", -0.125);
            cell("money", 0, 5, "n", 1234.5, Shown::Money);
            cell("money zero", 1, 5, "n", 0, Shown::Money);
            cell("money below zero", 2, 5, "n", -12.25, Shown::Money);
            // Dates come back from openpyxl as ISO text, with type "d".
            cell("date at midnight", 0, 6, "d", QStringLiteral("2024-03-07T00:00:00"), Shown::Date);
            cell("date and time", 1, 6, "d", QStringLiteral("2024-11-27T08:05:09"), Shown::DateTime);
            cell("true", 0, 7, "b", true);
            cell("false", 1, 7, "b", false);
            // A NULL comes back as a cell with no type and a null value, whatever the column's
            // type.
            cell("null text", 3, 1, "", QJsonValue::Null);
            cell("null number", 2, 3, "", QJsonValue::Null);
            cell("null date", 2, 6, "", QJsonValue::Null);
            cell("null Boolean", 2, 7, "", QJsonValue::Null);
        }
    }
    void cellsKeepTheirTypes() {
        QFETCH(Format, format);
        QFETCH(int, record);
        QFETCH(int, column);
        QFETCH(QString, type);
        QFETCH(QJsonValue, value);
        QFETCH(Shown, shown);
        // Adds 1 to the record because the sheet's first row holds the titles. Record 3 is sheet
        // row 4.
        const QJsonObject cell = cellOf(sheet(format, Case::Tricky), record + 1, column);
        QCOMPARE(cell[QStringLiteral("type")].toString(), type);
        QCOMPARE(cell[QStringLiteral("value")], value);
        if (shown != Shown::Plain)
            QCOMPARE(cell[QStringLiteral("format")].toString(), formatCode(format, shown));
    }

    // One data row for each format, named "xlsx" and "ods".
    void titlesAreABoldRow_data() { addFormats(); }
    void titlesAreABoldRow() {
        QFETCH(Format, format);
        const QJsonObject tricky = sheet(format, Case::Tricky);
        const ExportTable table = ExportFixture::trickyTable();
        for (int column = 0; column < table.columnCount(); ++column) {
            const QJsonObject title = cellOf(tricky, 0, column);
            QCOMPARE(title[QStringLiteral("value")].toString(), table.column(column).title);
            QVERIFY(title[QStringLiteral("bold")].toBool());
            // The row under the titles must not be bold, so a writer that makes the whole sheet
            // bold fails.
            QVERIFY(!cellOf(tricky, 1, column)[QStringLiteral("bold")].toBool());
        }
        // One row for each record plus the title row, and nothing after it.
        QCOMPARE(tricky[QStringLiteral("rows")].toArray().size(), table.rowCount() + 1);
        // In Excel it stays in sight while the rows scroll.
        if (format == Format::Xlsx)
            QCOMPARE(tricky[QStringLiteral("freeze")].toString(), QStringLiteral("A2"));
    }

    // Wide enough for the longest text of the column (or its title), within bounds: the
    // 5,000-character notes do not make a column nobody can scroll past.
    void columnsAreAsWideAsTheirContent_data() {
        QTest::addColumn<Format>("format");
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("most");
        for (const Format format : formats) {
            const auto row = [format](const char* name, int column, double least, double most) {
                QTest::addRow("%s: %s", qPrintable(nameOf(format)), name)
                    << format << column << least << most;
            };
            // Column 0 holds short codes, so its width comes from its longer title and must still
            // stay within 4 to 12.
            row("short codes, longer title", 0, 4, 12);
            row("names", 1, 19, 30);
            row("long notes", 2, 40, 80);
            row("title longer than numbers", 3, 13, 20);
            row("dates with a time", 6, 18, 26);
        }
    }
    void columnsAreAsWideAsTheirContent() {
        QFETCH(Format, format);
        QFETCH(int, column);
        QFETCH(double, least);
        QFETCH(double, most);
        const double width =
            sheet(format, Case::Tricky)[QStringLiteral("widths")].toArray()[column].toDouble();
        // The message shows the width found when it falls outside the bounds.
        QVERIFY2(width >= least && width <= most, qPrintable(QString::number(width)));
    }

    // The title names the sheet, as far as a sheet's name may say it; without one the table name does.
    void theSheetIsNamedAfterTheTitle_data() {
        QTest::addColumn<Format>("format");
        QTest::addColumn<Case>("written");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rows");
        for (const Format format : formats) {
            QTest::addRow("%s: title", qPrintable(nameOf(format)))
                << format << Case::Tricky << QStringLiteral("Training Requests") << 5;
            QTest::addRow("%s: no title, no rows", qPrintable(nameOf(format)))
                << format << Case::Untitled << QStringLiteral("dbo") << 1;
            QTest::addRow("%s: characters a name cannot hold", qPrintable(nameOf(format)))
                << format << Case::AwkwardTitle << QStringLiteral("Employees 202425") << 2;
        }
    }
    void theSheetIsNamedAfterTheTitle() {
        QFETCH(Format, format);
        QFETCH(Case, written);
        QFETCH(QString, name);
        QFETCH(int, rows);
        const QJsonObject named = sheet(format, written);
        QCOMPARE(named[QStringLiteral("name")].toString(), name);
        QCOMPARE(named[QStringLiteral("rows")].toArray().size(), rows);
        // The workbook holds this one sheet and no other.
        QCOMPARE(m_sheets.value({format, written}).size(), 1);
    }

    // Rows a sheet cannot hold continue on the next sheet, under the titles again.
    void rowsBeyondASheetGoOnTheNext_data() { addFormats(); }
    void rowsBeyondASheetGoOnTheNext() {
        QFETCH(Format, format);
        // Read through m_sheets directly, because sheet() gives only the first sheet.
        const QJsonArray sheets = m_sheets[{format, Case::Split}];
        // Each later part carries its number in brackets, counting from 2.
        const QStringList names{"Codes", "Codes (2)", "Codes (3)"};
        const QList<QStringList> codes{{"R1", "R2"}, {"R3", "R4"}, {"R5"}};
        QCOMPARE(sheets.size(), names.size());
        for (qsizetype index = 0; index < sheets.size(); ++index) {
            const QJsonObject split = sheets[index].toObject();
            QCOMPARE(split[QStringLiteral("name")].toString(), names[index]);
            QCOMPARE(textOf(split, 0, 0), QStringLiteral("Code"));
            QStringList read;
            // Row 0 is skipped because every part repeats the titles.
            for (qsizetype row = 1; row < split[QStringLiteral("rows")].toArray().size(); ++row)
                read << textOf(split, int(row), 0);
            QCOMPARE(read, codes[index]);
        }
    }

    // The too-long rows show a 31-character limit. "Trainee Course Scores of the Ye" is 31
    // characters. For part 2, the stem is cut to 27 so that " (2)" still fits within 31. An empty
    // name, or one left empty after dropping forbidden characters, becomes "dbo".
    void sheetNamesFollowTheRules_data() {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Training Requests" << 1 << "Training Requests";
        QTest::newRow("empty") << "" << 1 << "dbo";
        QTest::newRow("forbidden characters") << "Q1/Q2: [costs] *?\\" << 1 << "Q1Q2 costs";
        QTest::newRow("apostrophes at the ends") << "'Staff' list'" << 1 << "Staff' list";
        QTest::newRow("only forbidden") << "[]:*" << 1 << "dbo";
        QTest::newRow("too long") << "Trainee Course Scores of the Year 2024" << 1
                                  << "Trainee Course Scores of the Ye";
        QTest::newRow("second part") << "Training Requests" << 2 << "Training Requests (2)";
        QTest::newRow("second part, too long")
            << "Trainee Course Scores of the Year 2024" << 2 << "Trainee Course Scores of th (2)";
        // Thirty 'x' and a letter of two UTF-16 units make 32 units. Cutting at 31 would split the
        // letter, so the whole letter goes and 30 remain.
        QTest::newRow("a letter beyond the 16 bits is not split")
            << QString(30, QLatin1Char('x')) + QStringLiteral("𝄞") << 1 << QString(30, QLatin1Char('x'));
    }
    void sheetNamesFollowTheRules() {
        QFETCH(QString, wanted);
        QFETCH(int, part);
        QFETCH(QString, name);
        QCOMPARE(sheetName(wanted, part), name);
    }

    // Excel holds at most 32,767 characters in a cell.
    void textsLongerThanAnExcelCellHoldsAreCut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        // A text exactly excelTextLength characters long, the most a cell takes.
        const QString most(XlsxTableWriter::excelTextLength, QLatin1Char('a'));
        QTest::newRow("at the limit") << most << most;
        QTest::newRow("beyond it") << most + QStringLiteral("bcd") << most;
        // The cut falls inside a letter of two UTF-16 units: the whole letter goes.
        const QString beforeClef = most.left(most.size() - 1);
        QTest::newRow("not inside a letter") << beforeClef + QStringLiteral("𝄞z") << beforeClef;
    }
    void textsLongerThanAnExcelCellHoldsAreCut() {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        // A one-column store with one row whose text is the data row's. The column goes out as
        // Memo with a declared width of 0.
        auto rows = std::make_shared<ResultStore>(
            std::vector<ResultStore::Column>{{"Notes", ResultStore::Kind::Text}});
        rows->appendRow({text});
        const ExportTable table(rows,
                                {{QStringLiteral("Notes"), QStringLiteral("Notes"), ColumnType::Memo, 0}});
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("long.xlsx"));
        QVERIFY(ExportRun::write(XlsxTableWriter(), table, {}, path).written);
        // Row 1 of the first sheet is the single data row under the title.
        QCOMPARE(textOf(read(path)[0].toObject(), 1, 0), cell);
    }

    void progressCanStopTheExport_data() { addFormats(); }
    void progressCanStopTheExport() {
        QFETCH(Format, format);
        // The shared check runs with a writer that keeps the default number of sheet rows.
        ExportReadBack::verifyProgressCanStop(*writerOf(format));
    }

private:
    static void addFormats() {
        QTest::addColumn<Format>("format");
        for (const Format format : formats)
            QTest::newRow(qPrintable(nameOf(format))) << format;
    }

    // Runs xlsx_table.py on the workbook and keeps its "sheets" array, one object for each sheet
    // in the workbook's order.
    static QJsonArray read(const QString& workbook) {
        return ExportReadBack::read("xlsx_table.py", workbook)[QStringLiteral("sheets")].toArray();
    }

    // Only the first sheet of a written case. The split case's later sheets are read through
    // m_sheets.
    QJsonObject sheet(Format format, Case written) const {
        return m_sheets.value({format, written}).at(0).toObject();
    }

    // Holds every written and converted file for the whole run, since the tests read from them
    // long after initTestCase.
    QTemporaryDir m_folder;
    // Keyed by format and case. Filled once in initTestCase and only read afterwards.
    QMap<std::pair<Format, Case>, QJsonArray> m_sheets;
};

QTEST_MAIN(TestSpreadsheetWriters)
#include "tst_spreadsheetwriters.moc"
