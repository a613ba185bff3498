// The Excel workbook of an export, read back by openpyxl (see xlsx_table.py): every cell with its
// type and value, the bold title row that stays in sight, column widths, the sheet's name, and
// what Excel cannot hold (long texts, too many rows for one sheet).
#include "ExportFixture.h"
#include "ReportPages.h"
#include "exchange/ExportRun.h"
#include "exchange/SheetName.h"
#include "exchange/XlsxTableWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The workbook as openpyxl reads it.
QJsonArray sheetsOf(const QString& xlsx) {
    // python3-openpyxl is installed for Debian's own interpreter; a python3 earlier on PATH may
    // not have it.
    const QString out =
        ReportPages::runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SKILLORY_XLSX_TABLE), xlsx});
    // Output that is not valid JSON gives a null document, so this yields an empty array rather
    // than failing here; the callers' checks then fail.
    return QJsonDocument::fromJson(out.toUtf8()).object().value(QStringLiteral("sheets")).toArray();
}

// Row 0 of each sheet holds the titles, so record n of the data is row n + 1 here.
QJsonObject cellOf(const QJsonObject& sheet, int row, int column) {
    return sheet[QStringLiteral("rows")].toArray()[row].toArray()[column].toObject();
}

// Writes the table to a throwaway workbook and returns openpyxl's reading of every sheet in it.
// The default writer and options are used unless a test passes its own.
QJsonArray written(const ExportTable& table, const ExportOptions& options = {},
                   const XlsxTableWriter& writer = XlsxTableWriter()) {
    // The folder and the workbook in it are deleted when this function returns, so sheetsOf must
    // read the file before then.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("export.xlsx"));
    QString error;
    // The progress callback always answers true, so the writer never stops early on its account.
    if (!writer.write(
            table, options, path, [](int, int) { return true; }, &error))
        qFatal("the workbook was not written: %s", qPrintable(error));
    return sheetsOf(path);
}

// Builds a table with one text column titled Code and one row per text given. An empty list gives
// a table whose workbook holds only the title row.
ExportTable textColumn(const QStringList& texts) {
    auto rows =
        std::make_shared<ResultStore>(std::vector<ResultStore::Column>{{"Code", ResultStore::Kind::Text}});
    for (const QString& text : texts)
        rows->appendRow({text});
    return ExportTable(rows, {{QStringLiteral("Code"), QStringLiteral("Code"), ColumnType::Text, 10}});
}

} // namespace

class TestXlsxWriter : public QObject {
    Q_OBJECT

private slots:
    // The fixture's workbook is written and read once; the tests that inspect it share its first
    // sheet.
    void initTestCase() { m_tricky = written(ExportFixture::trickyTable())[0].toObject(); }

    // Rows and columns count from 0 in the fixture's records; the sheet's row 0 holds the titles.
    void cellsKeepTheirTypes_data() {
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("type"); // openpyxl's: n, s, b, d; empty for an empty cell
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("format");
        // Cells that are not money or dates expect openpyxl's "General" number format.
        const auto cell = [](const char* name, int record, int column, const char* type, QJsonValue value,
                             const char* format = "General") {
            QTest::newRow(name) << record << column << QString::fromLatin1(type) << value
                                << QString::fromLatin1(format);
        };
        cell("quotes, comma, semicolon", 0, 1, "s", QStringLiteral("Say \"hi\", then; go"));
        cell("line break and tab", 0, 2, "s", QStringLiteral("line one\nline two\tafter a tab"));
        cell("Turkish", 1, 1, "s", QStringLiteral("Ünal Çelik, İğneada"));
        cell("Cyrillic", 1, 2, "s", QStringLiteral("Жанна Петрова"));
        cell("accents", 2, 1, "s", QStringLiteral("Zoë Brontë-Müller"));
        cell("5,000 characters", 2, 2, "s", ExportFixture::longText());
        cell("whole number", 0, 3, "n", 3);
        cell("whole zero", 1, 3, "n", 0);
        cell("large whole number", 3, 3, "n", 1234567);
        cell("number", 0, 4, "n", 71.5);
        cell("number zero", 1, 4, "n", 0);
        cell("number below zero", 3, 4, "n", -0.125);
        cell("money", 0, 5, "n", 1234.5, "$#,##0.00");
        cell("money zero", 1, 5, "n", 0, "$#,##0.00");
        cell("money below zero", 2, 5, "n", -12.25, "$#,##0.00");
        cell("date at midnight", 0, 6, "d", QStringLiteral("2024-03-07T00:00:00"), "m/d/yyyy");
        cell("date and time", 1, 6, "d", QStringLiteral("2024-11-27T08:05:09"), "m/d/yyyy h:mm:ss");
        cell("true", 0, 7, "b", true);
        cell("false", 1, 7, "b", false);
        cell("null text", 3, 1, "", QJsonValue::Null);
        cell("null number", 2, 3, "", QJsonValue::Null);
        cell("null date", 2, 6, "", QJsonValue::Null);
        cell("null Boolean", 2, 7, "", QJsonValue::Null);
    }
    void cellsKeepTheirTypes() {
        QFETCH(int, record);
        QFETCH(int, column);
        QFETCH(QString, type);
        QFETCH(QJsonValue, value);
        QFETCH(QString, format);
        // The + 1 steps over the title row.
        const QJsonObject cell = cellOf(m_tricky, record + 1, column);
        QCOMPARE(cell[QStringLiteral("type")].toString(), type);
        QCOMPARE(cell[QStringLiteral("value")], value);
        // The format is compared only for cells that hold a value; empty cells give an empty type
        // and carry no format to check.
        if (!type.isEmpty())
            QCOMPARE(cell[QStringLiteral("format")].toString(), format);
    }

    void titlesAreABoldRowThatStaysInSight() {
        const ExportTable table = ExportFixture::trickyTable();
        // A freeze at A2 keeps everything above row 2, the title row, in view while scrolling.
        QCOMPARE(m_tricky[QStringLiteral("freeze")].toString(), QStringLiteral("A2"));
        for (int column = 0; column < table.columnCount(); ++column) {
            const QJsonObject title = cellOf(m_tricky, 0, column);
            QCOMPARE(title[QStringLiteral("value")].toString(), table.column(column).title);
            QVERIFY(title[QStringLiteral("bold")].toBool());
            // Only the titles are bold; the first data row must not inherit it.
            QVERIFY(!cellOf(m_tricky, 1, column)[QStringLiteral("bold")].toBool());
        }
        // One sheet holds every fixture row plus the title row.
        QCOMPARE(m_tricky[QStringLiteral("rows")].toArray().size(), table.rowCount() + 1);
    }

    // Wide enough for the longest text of the column (or its title), within bounds: the
    // 5,000-character notes do not make a column nobody can scroll past.
    void columnsAreAsWideAsTheirContent_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("most");
        QTest::newRow("short codes, longer title") << 0 << 4.0 << 12.0;
        QTest::newRow("names") << 1 << 19.0 << 30.0;
        QTest::newRow("long notes") << 2 << 40.0 << 80.0;
        QTest::newRow("title longer than numbers") << 3 << 13.0 << 20.0;
        QTest::newRow("dates with a time") << 6 << 18.0 << 26.0;
    }
    void columnsAreAsWideAsTheirContent() {
        QFETCH(int, column);
        QFETCH(double, least);
        QFETCH(double, most);
        // The widths array is indexed by column from 0, like the data rows.
        const double width = m_tricky[QStringLiteral("widths")].toArray()[column].toDouble();
        QVERIFY2(width >= least && width <= most, qPrintable(QString::number(width)));
    }

    void sheetNamesFollowExcelsRules_data() {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Training Requests" << 1 << "Training Requests";
        // A name that is empty, or empty once cleaned, falls back to "dbo".
        QTest::newRow("empty") << "" << 1 << "dbo";
        QTest::newRow("forbidden characters") << "Q1/Q2: [costs] *?\\" << 1 << "Q1Q2 costs";
        // Only the apostrophes at either end go; the inner one stays.
        QTest::newRow("apostrophes at the ends") << "'Staff' list'" << 1 << "Staff' list";
        QTest::newRow("only forbidden") << "[]:*" << 1 << "dbo";
        // Names are cut to 31 characters: "Trainee Course Scores of the Ye" is exactly 31.
        QTest::newRow("too long") << "Trainee Course Scores of the Year 2024" << 1
                                  << "Trainee Course Scores of the Ye";
        QTest::newRow("second part") << "Training Requests" << 2 << "Training Requests (2)";
        // The suffix " (2)" takes 4 of the 31 characters, so the name before it is cut to 27,
        // "Trainee Course Scores of th".
        QTest::newRow("second part, too long")
            << "Trainee Course Scores of the Year 2024" << 2 << "Trainee Course Scores of th (2)";
        // Thirty x's and the clef, two UTF-16 units, make 32 units; a cut at 31 would fall between
        // the clef's two units, so the whole clef goes and 30 x's remain.
        QTest::newRow("a letter beyond the 16 bits is not split")
            << QString(30, QLatin1Char('x')) + QStringLiteral("𝄞") << 1 << QString(30, QLatin1Char('x'));
    }
    void sheetNamesFollowExcelsRules() {
        QFETCH(QString, wanted);
        QFETCH(int, part);
        QFETCH(QString, name);
        QCOMPARE(sheetName(wanted, part), name);
    }

    // The title names the sheet; without one the table name does.
    void theSheetIsNamedAfterTheTitle() {
        ExportOptions options;
        // Without a title the sheet takes the table's name, which for this table comes out as
        // "dbo".
        QCOMPARE(written(textColumn({}), options)[0].toObject()[QStringLiteral("name")].toString(),
                 QStringLiteral("dbo"));
        options.title = QStringLiteral("Employees: 2024/25");
        const QJsonObject sheet = written(textColumn({}), options)[0].toObject();
        // The colon and the slash are forbidden in sheet names, so "Employees: 2024/25" loses
        // both.
        QCOMPARE(sheet[QStringLiteral("name")].toString(), QStringLiteral("Employees 202425"));
        // An empty result still has its titles.
        QCOMPARE(sheet[QStringLiteral("rows")].toArray().size(), 1);
        QCOMPARE(cellOf(sheet, 0, 0)[QStringLiteral("value")].toString(), QStringLiteral("Code"));
    }

    void textsLongerThanACellHoldsAreCut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        // A text of exactly the writer's limit must survive whole; one more unit must not.
        const QString most(XlsxTableWriter::excelTextLength, QLatin1Char('a'));
        QTest::newRow("at the limit") << most << most;
        QTest::newRow("beyond it") << most + QStringLiteral("bcd") << most;
        // The cut falls inside a letter of two UTF-16 units: the whole letter goes.
        const QString beforeClef = most.left(most.size() - 1);
        // beforeClef is one unit short of the limit, and the clef needs two units, so keeping it
        // would overrun by one. The clef is dropped whole, and the z after it with it.
        QTest::newRow("not inside a letter") << beforeClef + QStringLiteral("𝄞z") << beforeClef;
    }
    void textsLongerThanACellHoldsAreCut() {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        const QJsonObject sheet = written(textColumn({text}))[0].toObject();
        QCOMPARE(cellOf(sheet, 1, 0)[QStringLiteral("value")].toString(), cell);
    }

    // Rows a sheet cannot hold continue on the next sheet, under the titles again.
    void rowsBeyondASheetGoOnTheNext() {
        ExportOptions options;
        options.title = QStringLiteral("Codes");
        // With at most 3 rows to a sheet and the title repeated on each, every sheet holds 2 data
        // rows: 5 rows give 2, 2 and 1, so 3 sheets.
        const QJsonArray sheets = written(textColumn({"R1", "R2", "R3", "R4", "R5"}), options,
                                          XlsxTableWriter(ExportFileFormat::Excel, 3));
        QCOMPARE(sheets.size(), 3);
        const QStringList names{"Codes", "Codes (2)", "Codes (3)"};
        const QList<QStringList> codes{{"R1", "R2"}, {"R3", "R4"}, {"R5"}};
        for (qsizetype index = 0; index < sheets.size(); ++index) {
            const QJsonObject sheet = sheets[index].toObject();
            // Later sheets carry the title with " (2)", " (3)" and so on, as sheetName gives for
            // later parts.
            QCOMPARE(sheet[QStringLiteral("name")].toString(), names[index]);
            // Each continuation sheet freezes its own title row again.
            QCOMPARE(sheet[QStringLiteral("freeze")].toString(), QStringLiteral("A2"));
            QStringList read;
            const QJsonArray rows = sheet[QStringLiteral("rows")].toArray();
            QCOMPARE(rows[0].toArray()[0].toObject()[QStringLiteral("value")].toString(),
                     QStringLiteral("Code"));
            for (qsizetype row = 1; row < rows.size(); ++row)
                read << rows[row].toArray()[0].toObject()[QStringLiteral("value")].toString();
            QCOMPARE(read, codes[index]);
        }
    }

    // Progress is told as rows go and at the end; saying stop leaves no workbook.
    void progressCanStopTheExport() {
        QStringList many;
        // 600 rows are enough that progress is reported more than once.
        for (int i = 0; i < 600; ++i)
            many << QStringLiteral("R%1").arg(i);
        QList<int> told;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("export.xlsx"));
        ExportRun::Result result =
            ExportRun::write(XlsxTableWriter(), textColumn(many), {}, path, [&](int done, int count) {
                told << done;
                return count == 600;
            });
        QVERIFY(result.written);
        // The last report is the full count, and more than one report shows progress came while
        // rows were written, not only at the end.
        QCOMPARE(told.last(), 600);
        QVERIFY(told.size() > 1);

        // The first workbook is removed, checking it existed, so the folder is empty before the
        // stopped run.
        QVERIFY(QFile::remove(path));
        result =
            ExportRun::write(XlsxTableWriter(), textColumn(many), {}, path, [](int, int) { return false; });
        QVERIFY(result.stopped);
        QVERIFY(!result.written);
        // The stopped export leaves nothing behind in the folder, hidden files included.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

private:
    // The fixture table's first sheet as openpyxl reads it, filled once in initTestCase.
    QJsonObject m_tricky;
};

// Runs every slot of the class, data-driven ones once per row of their data.
QTEST_MAIN(TestXlsxWriter)
#include "tst_xlsxwriter.moc"
