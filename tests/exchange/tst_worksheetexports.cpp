// The worksheet exports (SYLK, DIF, Lotus 1-2-3 and Quattro Pro), all four read back in one
// LibreOffice run and compared cell by cell with the rows written, allowing for what each
// format keeps:
//
// | format   | texts                          | date-times                 | Booleans     |
// |----------|--------------------------------|----------------------------|--------------|
// | SYLK     | UTF-8, whole                   | dates with their time      | True / False |
// | DIF      | Windows-1252 ('?' for the rest) | texts "M/D/YYYY H:MM:SS"   | TRUE / FALSE values, read as 1
// / 0 | | WK1, WQ1 | Windows-1252, cut at 240 bytes, a blank for a line break or tab | the date only | True /
// False |
//
// LibreOffice reads SYLK in the encoding of its locale (UTF-8 here), DIF as Windows-1252, and
// Lotus and Quattro Pro worksheets as DOS code page 437; the test turns its reading of the
// worksheets back into the bytes it read and decodes those as Windows-1252.
#include "CsvText.h"
#include "ExportFixture.h"
#include "OfficeConvert.h"
#include "ReportPages.h"
#include "exchange/CodePage.h"
#include "exchange/ExportRun.h"
#include "exchange/ExportText.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using ExportFixture::trickyTable;

struct Keeping {
    TextEncoding encoding = TextEncoding::Utf8;
    int maxTextBytes = 0; // 0: whole
    bool datesAsText = false;
    bool dateOnly = false;
    bool booleansAsNumbers = false;
    bool controlsAsBlanks = false;
};

struct Sheet {
    ExportFileFormat format;
    const char* name;
    TextEncoding encoding;
    Keeping keeping;
};

const std::vector<Sheet>& sheets() {
    static const std::vector<Sheet> all{
        {ExportFileFormat::Sylk, "sylk", TextEncoding::Utf8, {TextEncoding::Utf8, 0, false, false, false}},
        {ExportFileFormat::Dif,
         "dif",
         TextEncoding::Windows1252,
         {TextEncoding::Windows1252, 0, true, false, true}},
        {ExportFileFormat::Lotus,
         "lotus",
         TextEncoding::Windows1252,
         {TextEncoding::Windows1252, 240, false, true, false, true}},
        {ExportFileFormat::Quattro,
         "quattro",
         TextEncoding::Windows1252,
         {TextEncoding::Windows1252, 240, false, true, false, true}},
    };
    return all;
}

// LibreOffice's text of a worksheet it read as code page 437, turned back into the bytes it
// read and decoded as Windows-1252.
const char* const fromCodePage437 = R"(
import sys
sys.stdout.write(open(sys.argv[1], encoding='utf-8').read().encode('cp437').decode('cp1252'))
)";

QString expectedText(QString text, const Keeping& keeping) {
    if (keeping.controlsAsBlanks)
        text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (keeping.encoding == TextEncoding::Utf8 && keeping.maxTextBytes == 0)
        return text;
    const QByteArray bytes = keeping.maxTextBytes > 0
                                 ? CodePage::encodedCut(text, keeping.encoding, keeping.maxTextBytes)
                                 : CodePage::encoded(text, keeping.encoding);
    return keeping.encoding == TextEncoding::Utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// Whether LibreOffice's text of a cell stands for the value written, given what the format keeps.
bool matches(const QString& read, const QVariant& value, ColumnType type, const Keeping& keeping) {
    if (!value.isValid())
        return read.isEmpty();
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
    case ColumnType::Float:
    case ColumnType::Money: {
        bool number = false;
        const double got = read.toDouble(&number);
        return number && qFuzzyCompare(got + 1, value.toDouble() + 1);
    }
    case ColumnType::DateTime: {
        const QDateTime moment = value.toDateTime();
        if (keeping.datesAsText)
            return read == ExportText::date(moment);
        const bool withTime = !keeping.dateOnly && moment.time() != QTime(0, 0);
        return read == moment.toString(withTime ? QStringLiteral("MM/dd/yyyy HH:mm:ss")
                                                : QStringLiteral("MM/dd/yyyy"));
    }
    case ColumnType::Boolean:
        if (keeping.booleansAsNumbers)
            return read == (value.toBool() ? QLatin1String("1") : QLatin1String("0"));
        return read == ExportText::boolean(value.toBool());
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        break;
    }
    return read == expectedText(value.toString(), keeping);
}

} // namespace

class TestWorksheetExports : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QMap<QString, QList<QStringList>> read_; // by sheet name: LibreOffice's rows

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        qputenv("LC_ALL", "C.UTF-8"); // LibreOffice reads SYLK in its locale's encoding
        qputenv("PYTHONIOENCODING", "utf-8");
        QStringList files;
        for (const Sheet& sheet : sheets()) {
            const QString path =
                dir_.filePath(QStringLiteral("sheet-%1.%2")
                                  .arg(QLatin1String(sheet.name), exportFormatInfo(sheet.format).suffix));
            ExportOptions options;
            options.encoding = sheet.encoding;
            const ExportRun::Result result =
                ExportRun::write(*tableWriterFor(sheet.format), trickyTable(), options, path);
            QVERIFY2(result.written, qPrintable(result.error));
            files << path;
        }
        const QString out = dir_.filePath(QStringLiteral("csv"));
        QDir().mkpath(out);
        // Values as they are, not as shown: numbers in full, dates in LibreOffice's standard form.
        const QStringList converted = OfficeConvert::convert(
            files, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false"), out);
        for (size_t i = 0; i < sheets().size(); ++i) {
            const Sheet& sheet = sheets()[i];
            QVERIFY2(QFile::exists(converted[int(i)]), sheet.name);
            QString text;
            if (sheet.format == ExportFileFormat::Lotus || sheet.format == ExportFileFormat::Quattro) {
                text = ReportPages::runTool(
                    QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QString::fromLatin1(fromCodePage437), converted[int(i)]});
            } else {
                QFile file(converted[int(i)]);
                QVERIFY(file.open(QIODevice::ReadOnly));
                text = QString::fromUtf8(file.readAll());
            }
            read_[QLatin1String(sheet.name)] = CsvText::rows(text);
        }
    }

    void readsBackCellByCell_data() {
        QTest::addColumn<QString>("sheet");
        for (const Sheet& sheet : sheets())
            QTest::newRow(sheet.name) << QString::fromLatin1(sheet.name);
    }
    void readsBackCellByCell() {
        QFETCH(QString, sheet);
        const auto found = std::find_if(sheets().begin(), sheets().end(),
                                        [&](const Sheet& s) { return sheet == QLatin1String(s.name); });
        const Keeping keeping = found->keeping;
        const QList<QStringList> rows = read_.value(sheet);
        const ExportTable table = trickyTable();
        QCOMPARE(rows.size(), table.rowCount() + 1);
        QStringList titles;
        for (const ExportColumn& column : table.columns())
            titles << column.title;
        QCOMPARE(rows[0], titles);
        for (int row = 0; row < table.rowCount(); ++row) {
            const QStringList& cells = rows[row + 1];
            QCOMPARE(cells.size(), table.columnCount());
            for (int column = 0; column < table.columnCount(); ++column)
                QVERIFY2(matches(cells[column], table.value(row, column), table.column(column).type, keeping),
                         qPrintable(QStringLiteral("row %1, %2: %3")
                                        .arg(row)
                                        .arg(table.column(column).title, cells[column].left(80))));
        }
    }
};

QTEST_MAIN(TestWorksheetExports)
#include "tst_worksheetexports.moc"
