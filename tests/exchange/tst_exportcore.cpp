// What every export format shares: the fixed text of values, whatever the workstation's regional
// settings, and the run that puts a file in place only when it is whole.
#include "ExportFixture.h"
#include "ReportPages.h"
#include "exchange/ExportChoices.h"
#include "exchange/ExportRun.h"
#include "exchange/ExportText.h"
#include "exchange/PdfTableWriter.h"
#include "settings/PersonalSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes "rows: N" and, when asked, a companion file; fails or stops on request.
class ScriptedWriter : public TableWriter {
public:
    // Ending decides how write returns once the files are written: Finish returns true, Fail
    // returns false with an error text, and Stop returns whatever progress answers.
    enum class Ending { Finish, Fail, Stop };
    Ending ending = Ending::Finish;
    bool companion = false;

    ExportFileFormat format() const override { return ExportFileFormat::Text; }
    // The target, and the companion when asked for, are always written in full before the ending
    // is chosen, so a failed or stopped run leaves real files behind for ExportRun to discard.
    bool write(const ExportTable& table, const ExportOptions&, const QString& path,
               const ExportRowProgress& progress, QString* error) const override {
        QFile file(path);
        // No error text is set when the file cannot be opened, so the folder named in
        // aMissingFolderIsNamed's error has to come from ExportRun itself.
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // With twoRows this writes "rows: 2", the content the finished cases expect in the target.
        file.write(QStringLiteral("rows: %1").arg(table.rowCount()).toUtf8());
        file.close();
        if (companion) {
            QFile memo(companionOf(path));
            if (!memo.open(QIODevice::WriteOnly))
                return false;
            memo.write("memo");
        }
        // The test's progress callback always returns false, so a Stop writer returns false and
        // the run reports stopped, not written.
        if (ending == Ending::Stop)
            return progress(1, 2);
        // error is written without a null check, so the caller must pass a valid pointer.
        if (ending == Ending::Fail) {
            *error = QStringLiteral("the disk is full");
            return false;
        }
        return true;
    }
    // The companion is listed only when one was written. The test expects staff.dbt to survive
    // only a finished run.
    QStringList companions(const QString& path) const override {
        return companion ? QStringList{companionOf(path)} : QStringList{};
    }
    // chopped(4) drops a dot and a three-letter suffix: "staff.dbf" becomes "staff.dbt". A shorter
    // suffix would cut into the base name.
    static QString companionOf(const QString& path) { return path.chopped(4) + QStringLiteral(".dbt"); }
};

// One Text column with two rows, so ScriptedWriter writes "rows: 2".
ExportTable twoRows() {
    auto rows =
        std::make_shared<ResultStore>(std::vector<ResultStore::Column>{{"Name", ResultStore::Kind::Text}});
    rows->appendRow({QStringLiteral("Ann")});
    rows->appendRow({QStringLiteral("Bob")});
    return ExportTable(rows, {{QStringLiteral("Name"), QStringLiteral("Name"), ColumnType::Text, 30}});
}

QString contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
}

} // namespace

class TestExportCore : public QObject {
    Q_OBJECT

private slots:
    void valuesHaveOneTextEverywhere_data() {
        using G = ExportText::Grouping;
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("grouping");
        QTest::addColumn<QString>("text");
        // The column type and the grouping go into int columns, so no metatype has to be declared
        // for them; the test casts them back.
        const auto row = [](const char* name, QVariant value, ColumnType type, G grouping, const char* text) {
            QTest::newRow(name) << value << int(type) << int(grouping) << QString::fromUtf8(text);
        };
        row("date", QDateTime(QDate(2024, 3, 7), QTime(0, 0)), ColumnType::DateTime, G::None, "3/7/2024");
        row("date and time", QDateTime(QDate(2024, 11, 27), QTime(8, 5, 9)), ColumnType::DateTime, G::None,
            "11/27/2024 8:05:09");
        // The year is padded to four digits while the month and the day are not: 987-01-02 becomes
        // "1/2/0987".
        row("early year", QDateTime(QDate(987, 1, 2), QTime(0, 0)), ColumnType::DateTime, G::None,
            "1/2/0987");
        // A Float zero has no decimals: "0", not "0.0".
        row("zero", 0.0, ColumnType::Float, G::None, "0");
        row("whole zero", 0LL, ColumnType::Integer, G::None, "0");
        row("decimals", 1234.5, ColumnType::Float, G::None, "1234.5");
        row("decimals grouped", -1234567.25, ColumnType::Float, G::Thousands, "-1,234,567.25");
        row("large whole", 1234567LL, ColumnType::Integer, G::Thousands, "1,234,567");
        row("small whole", 123LL, ColumnType::Integer, G::Thousands, "123");
        // Small numbers are written out in full, never with an exponent such as 1e-06.
        row("no exponent", 0.000001, ColumnType::Float, G::None, "0.000001");
        row("money", 1234.5, ColumnType::Money, G::None, "$1234.50");
        row("money grouped", 1234.5, ColumnType::Money, G::Thousands, "$1,234.50");
        // Money keeps two decimals and puts the sign before the dollar: -12.345 becomes "-$12.35".
        row("money below zero", -12.345, ColumnType::Money, G::None, "-$12.35");
        // A negative amount that rounds to zero loses its sign: -0.001 becomes "$0.00".
        row("money rounding to zero", -0.001, ColumnType::Money, G::None, "$0.00");
        row("true", true, ColumnType::Boolean, G::None, "True");
        row("false", false, ColumnType::Boolean, G::None, "False");
        // A null value gives empty text whatever the column type.
        row("null", QVariant(), ColumnType::Float, G::None, "");
        // Grouping has no effect on text, and commas and quotes pass through unescaped.
        row("text", QStringLiteral("Çelik, \"Ünal\""), ColumnType::Text, G::Thousands, "Çelik, \"Ünal\"");
    }
    void valuesHaveOneTextEverywhere() {
        QFETCH(QVariant, value);
        QFETCH(int, type);
        QFETCH(int, grouping);
        QFETCH(QString, text);
        // A German locale uses a decimal comma, dot grouping and day-first dates, so any use of
        // the default locale would change the expected text.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // regional settings play no part
        QCOMPARE(ExportText::of(value, ColumnType(type), ExportText::Grouping(grouping)), text);
        // The default locale is set back to C for the rows that follow.
        QLocale::setDefault(QLocale::c());
    }

    // A finished file replaces the old one; a failed or stopped one leaves the folder as it was.
    void aFileIsInPlaceOnlyWhenWhole_data() {
        // The ending is stored as an int and cast back to ScriptedWriter::Ending in the test.
        QTest::addColumn<int>("ending");
        QTest::addColumn<bool>("companion");
        QTest::addColumn<QString>("content");     // of the target afterwards
        QTest::addColumn<QString>("memoContent"); // of the companion afterwards
        QTest::newRow("finished") << int(ScriptedWriter::Ending::Finish) << false << "rows: 2"
                                  << "<none>";
        QTest::newRow("finished with memo") << int(ScriptedWriter::Ending::Finish) << true << "rows: 2"
                                            << "memo";
        // A failed run with a companion must leave neither the new target nor a staff.dbt.
        QTest::newRow("failed") << int(ScriptedWriter::Ending::Fail) << true << "older"
                                << "<none>";
        QTest::newRow("stopped") << int(ScriptedWriter::Ending::Stop) << false << "older"
                                 << "<none>";
    }
    void aFileIsInPlaceOnlyWhenWhole() {
        QFETCH(int, ending);
        QFETCH(bool, companion);
        QFETCH(QString, content);
        QFETCH(QString, memoContent);
        QTemporaryDir dir;
        // The .dbf suffix makes companionOf give staff.dbt, the name the test checks.
        const QString target = dir.filePath(QStringLiteral("staff.dbf"));
        // "older" stands for a previous export that a failed or stopped run must leave untouched.
        QFile older(target);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older");
        older.close();

        ScriptedWriter writer;
        writer.ending = ScriptedWriter::Ending(ending);
        writer.companion = companion;
        const ExportRun::Result result =
            ExportRun::write(writer, twoRows(), {}, target, [](int, int) { return false; });
        QCOMPARE(result.written, writer.ending == ScriptedWriter::Ending::Finish);
        QCOMPARE(result.stopped, writer.ending == ScriptedWriter::Ending::Stop);
        // Only the failing writer sets an error; a stop is reported through stopped, with no
        // error.
        QCOMPARE(result.error.isEmpty(), writer.ending != ScriptedWriter::Ending::Fail);
        QCOMPARE(contentOf(target), content);
        // The companion exists only after a finished run that wrote one.
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("staff.dbt"))), memoContent);
        // No scratch folder is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                 memoContent == QLatin1String("memo") ? 2 : 1);
    }

    // Saved under a name per user, loaded back the same, deleted again.
    void savedChoicesAreKeptPerUser() {
        QTemporaryDir dir;
        // The personal settings point at a file in a temporary folder, so no real user's settings
        // are touched; the path is reset at the end.
        PersonalSettings::setPath(dir.filePath(QStringLiteral("personal.ini")));
        ExportChoices chosen;
        // Several fields get values other than their defaults, so the toJson comparison shows
        // whether each one survives saving and loading.
        chosen.format = ExportFileFormat::SqlScript;
        chosen.fields = QStringList{QStringLiteral("Name"), QStringLiteral("Code")};
        chosen.options.dialect = ScriptDialect::PostgreSql;
        chosen.options.delimiter = QLatin1Char(';');
        chosen.options.encoding = TextEncoding::Windows1252;
        chosen.options.ldifBaseDn = QStringLiteral("ou=staff,dc=example,dc=org");
        SavedExportChoices ann(QStringLiteral("ann"));
        // A name with a comma and quotes checks that the saved name comes back exactly.
        QVERIFY(ann.save(QStringLiteral("Monthly, \"all\""), chosen));
        QCOMPARE(ann.names(), QStringList{QStringLiteral("Monthly, \"all\"")});
        // The same settings file holds nothing for "bob": choices saved for "ann" are stored per
        // user.
        QVERIFY(SavedExportChoices(QStringLiteral("bob")).names().isEmpty());
        const std::optional<ExportChoices> loaded = ann.load(QStringLiteral("Monthly, \"all\""));
        QVERIFY(loaded);
        QCOMPARE(loaded->toJson(), chosen.toJson());
        QCOMPARE(loaded->format, ExportFileFormat::SqlScript);
        QCOMPARE(loaded->fields, chosen.fields);
        QVERIFY(ann.remove(QStringLiteral("Monthly, \"all\"")));
        QVERIFY(ann.names().isEmpty());
        // fromJson returns an empty optional for input that is not saved choices.
        QVERIFY(!ExportChoices::fromJson("not a choices"));
        PersonalSettings::setPath({});
    }

    // The PDF is read back with pdftotext. The checks cover the title, a column title, accented
    // text, grouped money, a grouped integer and the page footer.
    void pdfHoldsTheRowsAsAPrintedTable() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("rows.pdf"));
        ExportOptions options;
        options.title = QStringLiteral("Training Requests");
        const ExportRun::Result result =
            ExportRun::write(PdfTableWriter(), ExportFixture::trickyTable(), options, pdf);
        QVERIFY2(result.written, qPrintable(result.error));
        // "-" makes pdftotext write the text to standard output, which runTool returns.
        const QString text = ReportPages::runTool(QStringLiteral("pdftotext"),
                                                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (const char* expected :
             {"Training Requests", "Full Name", "Zoë Brontë-Müller", "$1,234.50", "1,234,567", "Page 1 of"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }

    void aMissingFolderIsNamed() {
        const ExportRun::Result result =
            ExportRun::write(ScriptedWriter(), twoRows(), {}, QStringLiteral("/no/such/folder/staff.csv"));
        QVERIFY(!result.written);
        QVERIFY2(result.error.contains(QStringLiteral("/no/such/folder")), qPrintable(result.error));
    }
};

QTEST_MAIN(TestExportCore)
#include "tst_exportcore.moc"
