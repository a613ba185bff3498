// The documents of an export, Word and RTF, as LibreOffice reads them: each file is turned into
// an OpenDocument text in one run and read by odt_tables.py. The heading, every cell's text,
// the bold title row, numbers standing right, and the page turned for many columns.
#include "ExportFixture.h"
#include "ExportReadBack.h"
#include "OfficeConvert.h"
#include "exchange/DocxTableWriter.h"
#include "exchange/RtfTableWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Format picks the writer and the file suffix; formats lists both, so each data function below
// adds one row per format, Word first, and every check runs once for each.
enum class Format { Docx, Rtf };
const Format formats[] = {Format::Docx, Format::Rtf};

// The same text serves as the file suffix in initTestCase and as the prefix of each data row's
// name, so "docx: tricky" and "rtf: tricky" name one case in the two formats.
QString nameOf(Format format) {
    return format == Format::Docx ? QStringLiteral("docx") : QStringLiteral("rtf");
}

// Each call builds a new writer. The callers dereference the returned pointer inside a single full
// expression, so the temporary lives until the write or the check returns.
std::unique_ptr<TableWriter> writerOf(Format format) {
    if (format == Format::Docx)
        return std::make_unique<DocxTableWriter>();
    return std::make_unique<RtfTableWriter>();
}

// The fixture's table, with a title.
enum class Case { Tricky, Narrow };

// Two columns of texts each format has to escape, and money; no title.
ExportTable narrowTable() {
    using K = ResultStore::Kind;
    // A Text and a Real source column. The ExportTable below gives them the titles "Text {1}" and
    // "Amount <$>", which hold characters that RTF and XML have to escape.
    auto rows = std::make_shared<ResultStore>(
        std::vector<ResultStore::Column>{{"Text", K::Text}, {"Amount", K::Real}});
    // Each row aims at one kind of escaping: a backslash and braces, which are RTF control
    // characters; markup, an entity and quotes, which are XML syntax; runs of blanks; a control
    // character; and characters past Latin-1, one of them outside the Basic Multilingual Plane.
    rows->appendRow({QStringLiteral("back\\slash {braces}"), 5.5});
    rows->appendRow({QStringLiteral("<b>&amp;</b> \"q\" 'a'"), -1234.5});
    rows->appendRow({QStringLiteral("  two before, three   between"), 0.0});
    // narrowCells expects the bell character to be dropped ("bell gone") and the null amount to
    // read back as an empty cell.
    rows->appendRow({QStringLiteral("bell\a gone"), QVariant()});
    // As Money, 1e9 has to come back as "$1,000,000,000.00", so grouping and two decimals still
    // hold at ten digits.
    rows->appendRow({QStringLiteral("€ ∑ 𝄞 ß"), 1e9});
    // The second string of each column is the title a reader sees, as the first row of narrowCells
    // shows; the first string matches the source column's name.
    return ExportTable(rows,
                       {{QStringLiteral("Text"), QStringLiteral("Text {1}"), ColumnType::Text, 60},
                        {QStringLiteral("Amount"), QStringLiteral("Amount <$>"), ColumnType::Money, 0}});
}

// Every cell's text as a reader shows it, the title row first.
using Cells = QList<QStringList>;

// The expected read-back of ExportFixture::trickyTable: dates without leading zeros ("3/7/2024"),
// grouped money with two decimals, an empty cell for each null, and R1's Notes keeping its line
// break and its tab.
Cells trickyCells() {
    return {
        {"Code", "Full Name", "Notes", "Trainee Count", "Final Score", "Budget Cost", "Start Date", "Active"},
        {"R1", "Say \"hi\", then; go", "line one\nline two\tafter a tab", "3", "71.5", "$1,234.50",
         "3/7/2024", "True"},
        {"R2", "Ünal Çelik, İğneada", "Жанна Петрова", "0", "0", "$0.00", "11/27/2024 8:05:09", "False"},
        {"R3", "Zoë Brontë-Müller", ExportFixture::longText(), "", "", "-$12.25", "", ""},
        {"R4", "", "", "1,234,567", "-0.125", "$1,000,000.00", "12/31/1999 23:59:00", "True"},
    };
}

// The rows follow narrowTable in order, with money as the writers put it: 5.5 becomes "$5.50" and
// -1234.5 becomes "-$1,234.50", the sign before the dollar.
Cells narrowCells() {
    return {
        {"Text {1}", "Amount <$>"},
        {"back\\slash {braces}", "$5.50"},
        {"<b>&amp;</b> \"q\" 'a'", "-$1,234.50"},
        {"  two before, three   between", "$0.00"},
        {"bell gone", ""},
        {"€ ∑ 𝄞 ß", "$1,000,000,000.00"},
    };
}

// If the cell is not a JSON object or lacks the field, Qt's conversions give an empty string, so a
// missing field fails the comparison and does not throw.
QString fieldOf(const QJsonValue& cell, const char* field) {
    return cell.toObject()[QLatin1String(field)].toString();
}

// A cell's text. LibreOffice reads each blank of a run of them in RTF that it did not write
// itself as a sixth of an em and a blank, laying them out as Word does; they are blanks all the same.
QString textOf(const QJsonValue& cell) {
    // Only a U+2006 that is followed by a blank is replaced, so three blanks read as three such
    // pairs come back as three plain blanks; a U+2006 standing alone stays in the text.
    return fieldOf(cell, "text").replace(QStringLiteral("\u2006 "), QStringLiteral(" "));
}

} // namespace

// These declarations let QTest::addColumn and QFETCH carry Format, Case and Cells as data columns.
Q_DECLARE_METATYPE(Format)
Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(Cells)

class TestDocumentWriters : public QObject {
    Q_OBJECT

private slots:
    // All four files are written first and converted in a single call, so LibreOffice starts only
    // once. The written list records the (format, case) pair at each index, and the loop below
    // relies on texts being in the same order as files.
    void initTestCase() {
        QStringList files;
        QList<std::pair<Format, Case>> written;
        for (const Format format : formats)
            for (const Case which : {Case::Tricky, Case::Narrow}) {
                // Only the tricky case gets a title. The narrow case keeps the default options,
                // and theTitleIsTheHeading expects no heading for it.
                ExportOptions options;
                if (which == Case::Tricky)
                    options.title = QStringLiteral("Training Requests");
                // Names differ by more than the suffix: LibreOffice names what it writes by the base name.
                const QString path =
                    m_folder.filePath(QStringLiteral("%1-%2.%2")
                                          .arg(which == Case::Tricky ? "tricky" : "narrow", nameOf(format)));
                // The paths come out as tricky-docx.docx, tricky-rtf.rtf, narrow-docx.docx and
                // narrow-rtf.rtf, so the four converted .odt names stay distinct.
                const ExportTable table =
                    which == Case::Tricky ? ExportFixture::trickyTable() : narrowTable();
                // The files go through the same ExportRun::write as any export, with no progress
                // callback. A failure here stops initTestCase and reports the run's own error
                // text.
                const ExportRun::Result result = ExportRun::write(*writerOf(format), table, options, path);
                QVERIFY2(result.written, qPrintable(result.error));
                files << path;
                written.append({format, which});
            }
        // The converted documents sit beside their sources in m_folder and are removed with it.
        const QString converted = m_folder.filePath(QStringLiteral("converted"));
        QVERIFY(QDir().mkpath(converted));
        const QStringList texts = OfficeConvert::convert(files, QStringLiteral("odt"), converted);
        // When an expected .odt is missing, the message names the source file that failed to
        // convert.
        for (qsizetype index = 0; index < texts.size(); ++index) {
            QVERIFY2(QFile::exists(texts[index]), qPrintable(files[index]));
            // The script's JSON gives the tables, headings and page keys that the tests below
            // read.
            m_documents[written[index]] = ExportReadBack::read("odt_tables.py", texts[index]);
        }
    }

    // Each format gets two rows: the titled eight-column table and the narrow table of escapes.
    void everyCellReadsBack_data() {
        QTest::addColumn<Format>("format");
        QTest::addColumn<Case>("written");
        QTest::addColumn<Cells>("cells");
        for (const Format format : formats) {
            QTest::addRow("%s: tricky", qPrintable(nameOf(format)))
                << format << Case::Tricky << trickyCells();
            QTest::addRow("%s: escaping", qPrintable(nameOf(format)))
                << format << Case::Narrow << narrowCells();
        }
    }
    void everyCellReadsBack() {
        QFETCH(Format, format);
        QFETCH(Case, written);
        QFETCH(Cells, cells);
        // Exactly one table must come back. A title written as an extra table row or table would
        // change this count or the row count.
        const QJsonArray tables = document(format, written)[QStringLiteral("tables")].toArray();
        QCOMPARE(tables.size(), 1);
        const QJsonArray rows = tables[0].toArray();
        // The title row counts as a row: 5 for the tricky table and 6 for the narrow one.
        QCOMPARE(rows.size(), cells.size());
        for (qsizetype row = 0; row < rows.size(); ++row) {
            QStringList read;
            for (const QJsonValue& cell : rows[row].toArray())
                read << textOf(cell);
            // Comparing whole rows shows a missing cell and a changed text in the same failure
            // message.
            QCOMPARE(read, cells[row]);
        }
    }

    // The title row is bold; numbers and money stand right, other values left.
    void titlesAreBoldAndNumbersStandRight_data() { addFormats(); }
    void titlesAreBoldAndNumbersStandRight() {
        QFETCH(Format, format);
        const QJsonArray rows = document(format, Case::Tricky)[QStringLiteral("tables")][0].toArray();
        // One flag per column of the tricky table: Trainee Count, Final Score and Budget Cost
        // stand right; dates and Booleans stand left with the texts.
        const QList<bool> right{false, false, false, true, true, true, false, false};
        for (qsizetype row = 0; row < rows.size(); ++row) {
            const QJsonArray cells = rows[row].toArray();
            for (qsizetype column = 0; column < cells.size(); ++column) {
                const QJsonObject cell = cells[column].toObject();
                // Bold is checked only on cells that have text, for example not on R3's empty
                // Trainee Count. Alignment below is checked on every body cell, empty or not.
                if (!cell[QStringLiteral("text")].toString().isEmpty())
                    QCOMPARE(cell[QStringLiteral("bold")].toBool(), row == 0);
                // The alignment of the title row is left unchecked.
                if (row > 0)
                    QCOMPARE(fieldOf(cell, "align"),
                             right[column] ? QStringLiteral("end") : QStringLiteral("start"));
            }
        }
    }

    // The title heads the document; without one the table comes first.
    void theTitleIsTheHeading_data() {
        QTest::addColumn<Format>("format");
        QTest::addColumn<Case>("written");
        QTest::addColumn<QStringList>("headings");
        // The tricky case expects its title as the only heading. The narrow case expects an empty
        // list, so any stray heading fails.
        for (const Format format : formats) {
            QTest::addRow("%s: title", qPrintable(nameOf(format)))
                << format << Case::Tricky << QStringList{"Training Requests"};
            QTest::addRow("%s: none", qPrintable(nameOf(format))) << format << Case::Narrow << QStringList();
        }
    }
    void theTitleIsTheHeading() {
        QFETCH(Format, format);
        QFETCH(Case, written);
        QFETCH(QStringList, headings);
        QStringList read;
        // The headings are compared as a list, so both their order and their count count.
        for (const QJsonValue& heading : document(format, written)[QStringLiteral("headings")].toArray())
            read << heading.toString();
        QCOMPARE(read, headings);
    }

    // US Letter, upright for a few narrow columns, turned when they need more room.
    void thePageTurnsForManyColumns_data() {
        // The page sizes are compared as the strings the script reports, units included.
        QTest::addColumn<Format>("format");
        QTest::addColumn<Case>("written");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        for (const Format format : formats) {
            // Eight columns turn the page to landscape, with width and height swapped: 11in by
            // 8.5in. Two columns keep portrait at 8.5in by 11in.
            QTest::addRow("%s: eight columns", qPrintable(nameOf(format)))
                << format << Case::Tricky << "landscape"
                << "11in"
                << "8.5in";
            QTest::addRow("%s: two columns", qPrintable(nameOf(format)))
                << format << Case::Narrow << "portrait"
                << "8.5in"
                << "11in";
        }
    }
    void thePageTurnsForManyColumns() {
        QFETCH(Format, format);
        QFETCH(Case, written);
        QFETCH(QString, orientation);
        QFETCH(QString, width);
        QFETCH(QString, height);
        const QJsonObject page = document(format, written)[QStringLiteral("page")].toObject();
        QCOMPARE(page[QStringLiteral("orientation")].toString(), orientation);
        QCOMPARE(page[QStringLiteral("width")].toString(), width);
        QCOMPARE(page[QStringLiteral("height")].toString(), height);
    }

    void progressCanStopTheExport_data() { addFormats(); }
    // No conversion is involved: the shared helper drives each writer directly and checks that a
    // stop request from progress ends the write.
    void progressCanStopTheExport() {
        QFETCH(Format, format);
        ExportReadBack::verifyProgressCanStop(*writerOf(format));
    }

private:
    // This serves the tests whose only data column is the format, naming each row "docx" or "rtf".
    static void addFormats() {
        QTest::addColumn<Format>("format");
        for (const Format format : formats)
            QTest::newRow(qPrintable(nameOf(format))) << format;
    }

    // QMap::value returns an empty object for a pair initTestCase did not store, so a lost
    // document shows up as failed comparisons and not as a crash.
    QJsonObject document(Format format, Case written) const { return m_documents.value({format, written}); }

    // It holds the written and converted files for every test in the class and is removed when the
    // test object is destroyed.
    QTemporaryDir m_folder;
    // std::pair supplies operator<, which QMap needs for its keys.
    QMap<std::pair<Format, Case>, QJsonObject> m_documents;
};

QTEST_MAIN(TestDocumentWriters)
#include "tst_documentwriters.moc"
