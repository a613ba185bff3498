// Spreadsheets and Word tables read as import sources: the same workbook written by openpyxl and
// converted by LibreOffice reads as the same rows from XLSX, ODS and XLS; our own worksheet
// writers' files read back; a Word table from LibreOffice reads cell by cell; damaged files give
// a message, never a crash.
#include "OfficeConvert.h"
#include "exchange/CellText.h"
#include "exchange/ImportSources.h"
#include "exchange/OdsTableWriter.h"
#include "exchange/Wk1Writer.h"
#include "exchange/Wq1Writer.h"
#include "exchange/XlsxCellStyles.h"
#include "exchange/XlsxTableWriter.h"

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

using Rows = QList<QStringList>; // the titles, then each row told, its number first

// Converts each literal from UTF-8, so expected cells such as "Zoë" or "Ünal Çelik" compare equal
// to what the readers return.
QStringList texts(std::initializer_list<const char*> cells) {
    QStringList list;
    for (const char* cell : cells)
        list << QString::fromUtf8(cell);
    return list;
}

// Every row a source tells, the titles first, each prefixed with its number.
Rows readAll(const ImportSourceChoices& choices, QString* error) {
    Rows rows;
    // Each told row is stored with its number in front, so a passed-over row shows up as a gap in
    // the numbers. Returning true asks the reader to go on.
    const auto keep = [&rows](int number, const QStringList& cells) {
        rows << (QStringList{QString::number(number)} + cells);
        return true;
    };
    // A failed read gives an empty list rather than the rows read so far. Callers check the
    // message left in `error`.
    if (!ImportSources::open(choices)->read(keep, error))
        return {};
    return rows;
}

// An empty `part` leaves the choice of sheet or table to the source. The tests expect that to mean
// the first one.
ImportSourceChoices choicesFor(ImportFileFormat format, const QString& path, const QString& part = {}) {
    ImportSourceChoices choices;
    choices.format = format;
    choices.path = path;
    choices.part = part;
    return choices;
}

// The table our writers are tried with: whole and fractional numbers, a date, truth values, a
// letter beyond ASCII.
ExportTable writtenTable() {
    using K = ResultStore::Kind;
    // Active is stored as an integer but exported as a Boolean column below. Its 1 and 0 are
    // therefore expected back as "True" and "False".
    auto rows = std::make_shared<ResultStore>(std::vector<ResultStore::Column>{{"Code", K::Text},
                                                                               {"Count", K::Integer},
                                                                               {"Score", K::Real},
                                                                               {"Day", K::DateTime},
                                                                               {"Active", K::Integer}});
    // Midnight times are expected to read back as dates only, for example 2024-03-07.
    rows->appendRow({QStringLiteral("R1"), 3, 71.5, QDateTime(QDate(2024, 3, 7), QTime(0, 0)), 1});
    rows->appendRow({QStringLiteral("Zoë"), -2, 0.125, QDateTime(QDate(1999, 12, 31), QTime(0, 0)), 0});
    return ExportTable(rows, {{QStringLiteral("Code"), QStringLiteral("Code"), ColumnType::Text, 10},
                              {QStringLiteral("Count"), QStringLiteral("Count"), ColumnType::Integer, 0},
                              {QStringLiteral("Score"), QStringLiteral("Score"), ColumnType::Float, 0},
                              {QStringLiteral("Day"), QStringLiteral("Day"), ColumnType::DateTime, 0},
                              {QStringLiteral("Active"), QStringLiteral("Active"), ColumnType::Boolean, 0}});
}

// The entry of the zip directory that names `name`: where its header starts.
qsizetype directoryEntryOf(const QByteArray& zip, const QByteArray& name) {
    // 46 is the fixed part of a zip central-directory header, which comes just before the file
    // name. lastIndexOf finds the central-directory copy of the name, which follows the local
    // header's copy near the start.
    constexpr qsizetype headerSize = 46;
    return zip.lastIndexOf(name) - headerSize;
}

// Zip fields are little-endian. `at` must leave four bytes inside `bytes`.
void putLong(QByteArray& bytes, qsizetype at, quint32 value) {
    qToLittleEndian(value, bytes.data() + at);
}

} // namespace

// QtTest runs the slots in the order they are declared. damagedFilesGiveAMessage_data reads
// ours.wk1, which ourWorksheetsReadBack_data writes earlier.
class TestSheetSources : public QObject {
    Q_OBJECT

private slots:
    // Builds every shared input once: an XLSX made by a Python script, the ODS and XLS LibreOffice
    // converts it to, and a DOCX converted from HTML tables.
    void initTestCase() {
        QVERIFY(folder_.isValid());
        workbook_ = folder_.filePath(QStringLiteral("book.xlsx"));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(SKILLORY_READERS_DIR "/sheet_book.py"), workbook_});
        // Allows the script up to 60 seconds. A nonzero exit puts its stderr into the failure
        // message.
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const QString converted = folder_.filePath(QStringLiteral("converted"));
        QDir().mkpath(converted);
        // value(0) yields an empty path when nothing was converted. The existence check at the end
        // then reports it.
        ods_ = OfficeConvert::convert({workbook_}, QStringLiteral("ods"), converted).value(0);
        xls_ = OfficeConvert::convert({workbook_}, QStringLiteral("xls"), converted).value(0);
        QFile html(folder_.filePath(QStringLiteral("tables.html")));
        QVERIFY(html.open(QIODevice::WriteOnly));
        // Each feature here matches an expected row in wordTablesReadCellByCell: two paragraphs in
        // one cell, a colspan of 2, a nested table, and a second table.
        html.write(R"(<html><head><meta charset="utf-8"></head><body><p>Before the tables</p>
<table border="1">
<tr><td>Name</td><td>Count</td><td>Note</td></tr>
<tr><td>Ünal Çelik</td><td>3</td><td><p>line one</p><p>line two</p></td></tr>
<tr><td colspan="2">Wide</td><td>after the span</td></tr>
<tr><td>Nested</td><td>outer<table border="1"><tr><td>inner</td></tr></table></td><td>z</td></tr>
</table><p>Between</p>
<table border="1"><tr><td>Code</td><td>Title</td></tr><tr><td>C1</td><td>Safety</td></tr></table>
</body></html>)");
        html.close();
        // The text after the colon picks LibreOffice's Word 2007 export filter.
        docx_ = OfficeConvert::convert({html.fileName()}, QStringLiteral("docx:MS Word 2007 XML"), converted)
                    .value(0);
        for (const QString& path : {ods_, xls_, docx_})
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    }

    void sheetsReadAsTheSameRows_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("truthValues");
        // Formats travel through the data table as int and are cast back in the test.
        QTest::newRow("XLSX by openpyxl") << int(ImportFileFormat::Xlsx) << workbook_ << true;
        QTest::newRow("ODS by LibreOffice") << int(ImportFileFormat::Ods) << ods_ << true;
        // FreeXL reads no truth values: those cells read empty.
        QTest::newRow("XLS by LibreOffice") << int(ImportFileFormat::Xls) << xls_ << false;
    }
    // The first sheet unless one is named; cells placed by their columns, the empty row passed
    // over but counted.
    void sheetsReadAsTheSameRows() {
        QFETCH(int, format);
        QFETCH(QString, path);
        QFETCH(bool, truthValues);
        // Where a format reads no truth values, the expected cell is empty instead of "True" or
        // "False".
        const auto truth = [truthValues](const char* text) { return truthValues ? text : ""; };
        QString error;
        const auto choices = choicesFor(ImportFileFormat(format), path);
        // Sheets are listed in workbook order. Naming none reads "Staff", the first.
        QCOMPARE(ImportSources::parts(choices, &error), QStringList({"Staff", "Courses"}));
        // Row 3 of the sheet is empty, so it is skipped while R3 keeps number 4. R3's empty Count
        // and Updated cells stay in their columns rather than shifting the rest left.
        const Rows expected{
            texts({"0", "Name", "Count", "Score", "Start", "Updated", "Active", "Note"}),
            texts({"1", "Ünal Çelik", "3", "71.5", "2024-03-05", "2024-03-05T14:30:00", truth("True"),
                   "first"}),
            texts({"2", "Zoë", "0", "-0.125", "1999-12-31", "2024-11-27T08:05:09", truth("False"),
                   "line one\nline two"}),
            texts({"4", "R3", "", "1234567", "2000-01-01", "", truth("True"), "last"}),
        };
        QCOMPARE(readAll(choices, &error), expected);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Rows courses{texts({"0", "Code", "Title"}), texts({"1", "C1", "Safety"}),
                           texts({"2", "C2", "First aid"})};
        // Naming the part selects the second sheet. Its rows are numbered from 0 again.
        QCOMPARE(readAll(choicesFor(ImportFileFormat(format), path, QStringLiteral("Courses")), &error),
                 courses);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void ourWorksheetsReadBack_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("path");
        // If a write fails, QVERIFY returns from this lambda only, so no row is added for that
        // file.
        const auto written = [this](const char* name, ImportFileFormat format, const TableWriter& writer) {
            const QString path = folder_.filePath(QLatin1String(name));
            QString error;
            QVERIFY2(writer.write(writtenTable(), ExportOptions{}, path, {}, &error), qPrintable(error));
            QTest::newRow(name) << int(format) << path;
        };
        // The files stay in folder_ after this function. The damaged-file test reuses ours.wk1.
        written("ours.xlsx", ImportFileFormat::Xlsx, XlsxTableWriter()); // shared strings
        written("ours.ods", ImportFileFormat::Ods, OdsTableWriter());
        written("ours.wk1", ImportFileFormat::Lotus, Wk1Writer()); // LibreOffice writes no .wk1 or .wq1
        written("ours.wq1", ImportFileFormat::Quattro, Wq1Writer());
    }
    void ourWorksheetsReadBack() {
        QFETCH(int, format);
        QFETCH(QString, path);
        // The same expectation holds for all four writers: each type must survive the round trip,
        // including the negative count and the fraction 0.125.
        const Rows expected{
            texts({"0", "Code", "Count", "Score", "Day", "Active"}),
            texts({"1", "R1", "3", "71.5", "2024-03-07", "True"}),
            texts({"2", "Zoë", "-2", "0.125", "1999-12-31", "False"}),
        };
        QString error;
        QCOMPARE(readAll(choicesFor(ImportFileFormat(format), path), &error), expected);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Paragraphs joined by line breaks, a spanned cell followed by an empty one, the text of a
    // table inside a cell left out; the second table by its name.
    void wordTablesReadCellByCell() {
        QString error;
        const auto first = choicesFor(ImportFileFormat::Word, docx_);
        // Tables carry no names of their own in the document. They are offered as "Table 1",
        // "Table 2" in document order.
        QCOMPARE(ImportSources::parts(first, &error), QStringList({"Table 1", "Table 2"}));
        // Row 2: "Wide" spans two columns and is followed by an empty cell, so "after the span"
        // stays third. Row 3: the nested table's "inner" is dropped and only "outer" remains.
        const Rows expected{
            texts({"0", "Name", "Count", "Note"}),
            texts({"1", "Ünal Çelik", "3", "line one\nline two"}),
            texts({"2", "Wide", "", "after the span"}),
            texts({"3", "Nested", "outer", "z"}),
        };
        QCOMPARE(readAll(first, &error), expected);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Rows second{texts({"0", "Code", "Title"}), texts({"1", "C1", "Safety"})};
        QCOMPARE(readAll(choicesFor(ImportFileFormat::Word, docx_, QStringLiteral("Table 2")), &error),
                 second);
    }

    // Each format code is paired with the kind a cell showing it must be read as.
    void formatCodesTellDates_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("kind");
        using K = XlsxCellStyles::Kind;
        const auto row = [](const char* code, K kind) {
            QTest::newRow(code) << QString::fromUtf8(code) << int(kind);
        };
        row("General", K::Number);
        row("#,##0.00", K::Number);
        row("0.00E+00", K::Number);
        row("yyyy-mm-dd", K::Date);
        // The bracketed locale prefix and the trailing ";@" text section do not hide the date
        // letters.
        row("[$-409]mmmm d, yyyy;@", K::Date);
        row("mmm-yy", K::Date);
        // A code with both date and clock parts is DateTime.
        row("d/m/yyyy h:mm", K::DateTime);
        row("h:mm AM/PM", K::Time);
        // "[h]" counts elapsed hours and is still a time.
        row("[h]:mm:ss", K::Time);
        row("0 \"days\"", K::Number);  // letters in quotes show as they stand
        row("[Red]#,##0", K::Number);  // so do those in brackets
        // Each of these three codes contains a d, s or y, yet none counts as a date.
        row("#,##0\\ \\d", K::Number); // and an escaped one
    }
    void formatCodesTellDates() {
        QFETCH(QString, code);
        QFETCH(int, kind);
        // Kinds are compared as ints, the same way they were stored in the data table.
        QCOMPARE(int(XlsxCellStyles::kindOfFormat(code)), kind);
    }

    void cellValuesReadAsSpreadsheetsShowThem_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, const QString& text, const char* expected) {
            QTest::newRow(name) << text << QString::fromLatin1(expected);
        };
        // 0.1 + 0.2 is 0.30000000000000004 in binary floating point. The shown text drops that
        // noise.
        row("sum with binary noise", CellText::number(0.1 + 0.2), "0.3");
        row("whole", CellText::number(1234567.0), "1234567");
        // The sign of negative zero is not shown.
        row("negative zero", CellText::number(-0.0), "0");
        row("small", CellText::number(0.000125), "0.000125");
        row("huge", CellText::number(1e20), "1e+20");
        // With the 1900 epoch, serial 45356 is 2024-03-05. The fraction 0.604166... is 14.5/24 of
        // a day, which gives 14:30:00.
        row("day", CellText::fromSerial(45356, false), "2024-03-05");
        row("day and time", CellText::fromSerial(45356.604166666664, false), "2024-03-05T14:30:00");
        // With the second argument true, 0.5 is read as half a day on its own: 12:00:00.
        row("time of day", CellText::fromSerial(0.5, true), "12:00:00");
        // serialEpoch(true) counts from 1904, so serial 0 is 1904-01-01.
        row("from 1904", CellText::fromSerial(0, false, CellText::serialEpoch(true)), "1904-01-01");
        // 1e12 days lies beyond any calendar date, so the serial is shown as a plain number.
        row("no calendar day", CellText::fromSerial(1e12, false), "1000000000000");
    }
    void cellValuesReadAsSpreadsheetsShowThem() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void damagedFilesGiveAMessage_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QFile file(workbook_);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray book = file.readAll();
        const QByteArray sheet("xl/worksheets/sheet1.xml");
        // In a central-directory entry, the uncompressed size sits at offset 24, after the CRC and
        // compressed size.
        constexpr qsizetype sizeAt = 24; // the inflated size, in a directory entry
        QByteArray smaller = book;
        // The sheet claims to inflate to 100 bytes while its real data is longer. The reader is
        // expected to stop at the claimed size and say so.
        putLong(smaller, directoryEntryOf(smaller, sheet) + sizeAt, 100);
        QByteArray bomb = book;
        // A claimed size near 2 GiB is expected to be refused outright.
        putLong(bomb, directoryEntryOf(bomb, sheet) + sizeAt, 0x7FFFFFFF);
        QFile lotus(folder_.filePath(QStringLiteral("ours.wk1")));
        QVERIFY(lotus.open(QIODevice::ReadOnly));
        const QByteArray worksheet = lotus.readAll();
        const auto row = [](const char* name, ImportFileFormat format, const QByteArray& bytes,
                            const char* message) {
            QTest::newRow(name) << int(format) << bytes << QString::fromUtf8(message);
        };
        row("text named .xlsx", ImportFileFormat::Xlsx, "Name,Count\nA,1\n", "not a zip archive");
        // Halving the file drops the central directory at the end of the zip.
        row("XLSX cut in half", ImportFileFormat::Xlsx, book.left(book.size() / 2), "cut short");
        row("declared size too small", ImportFileFormat::Xlsx, smaller, "more than the 100 bytes");
        row("declared size a bomb", ImportFileFormat::Xlsx, bomb, "which no real file does");
        row("XLSX named .ods", ImportFileFormat::Ods, book, "holds no content.xml");
        row("XLSX named .docx", ImportFileFormat::Word, book, "not a Word document");
        row("text named .xls", ImportFileFormat::Xls, "Name,Count\nA,1\n", "not an Excel 97-2003 workbook");
        row("text named .wk1", ImportFileFormat::Lotus, "Name,Count\nA,1\n", "not a Lotus 1-2-3");
        // Dropping the last ten bytes leaves a record without its end.
        row("worksheet cut short", ImportFileFormat::Lotus, worksheet.left(worksheet.size() - 10),
            "cut short");
    }
    void damagedFilesGiveAMessage() {
        QFETCH(int, format);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // Every row writes the same file. Truncate keeps a longer earlier row from leaving bytes
        // behind.
        const QString path = folder_.filePath(QStringLiteral("broken.file"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        QString error;
        // A damaged file must yield no rows at all, not a partial read.
        QVERIFY(readAll(choicesFor(ImportFileFormat(format), path), &error).isEmpty());
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY2(error.contains(QLatin1String("broken.file")), qPrintable(error)); // names the file
    }

private:
    // Holds every generated file. It is removed with the test object. workbook_, ods_, xls_ and
    // docx_ are paths inside it, set in initTestCase.
    QTemporaryDir folder_;
    QString workbook_;
    QString ods_;
    QString xls_;
    QString docx_;
};

// Runs with a QCoreApplication, since no test needs a GUI.
QTEST_GUILESS_MAIN(TestSheetSources)
#include "tst_sheetsources.moc"
