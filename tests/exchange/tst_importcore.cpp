// What every import shares: a source's texts read as the values of their columns in the fixed
// formats exports write (or ISO dates), and source columns matched to the fields by name.
#include "exchange/FieldMatching.h"
#include "exchange/ImportChoices.h"
#include "exchange/ImportSource.h"
#include "exchange/ImportValue.h"
#include "settings/PersonalSettings.h"

#include <QDateTime>
#include <QtTest>

// Every test here calls the import helpers directly, with no source file; the locale and the
// personal settings path are set inside a test and set back at its end.
class TestImportCore : public QObject {
    Q_OBJECT

private slots:
    void textsReadAsTheirColumnsValues_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("dates");
        QTest::addColumn<int>("width");
        using Dates = ImportValue::DateFormat;
        // With the defaults (read, fixed dates, width 0), most rows name only the text, the column
        // type and the expected value.
        const auto row = [](const char* name, const char* text, ColumnType type, QVariant value,
                            bool read = true, Dates dates = Dates::Fixed, int width = 0) {
            QTest::newRow(name) << QString::fromUtf8(text) << int(type) << value << read << int(dates)
                                << width;
        };
        // The fixed formats are the ones ExportText writes: month/day/year, then the time if there
        // is one.
        row("date", "3/7/2024", ColumnType::DateTime, QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
        row("date and time", "11/27/2024 8:05:09", ColumnType::DateTime,
            QDateTime(QDate(2024, 11, 27), QTime(8, 5, 9)));
        // ISO dates are also read in the fixed mode.
        row("ISO date", "2024-03-07", ColumnType::DateTime, QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
        row("ISO date and time", "2024-03-07T08:30:00", ColumnType::DateTime,
            QDateTime(QDate(2024, 3, 7), QTime(8, 30)));
        // 30 February is rejected, not rolled over into March.
        row("no such day", "2/30/2024", ColumnType::DateTime, QVariant(), false);
        // In the fixed mode a day-first date is rejected, even though the German default locale
        // writes dates that way.
        row("day first", "27.11.2024", ColumnType::DateTime, QVariant(), false);
        // Grouping commas are accepted in whole numbers.
        row("whole", "1,234", ColumnType::Integer, qint64(1234));
        // A whole-number column rejects decimals; they are not rounded.
        row("whole with decimals", "12.5", ColumnType::Integer, QVariant(), false);
        row("number", "-1,234,567.25", ColumnType::Float, -1234567.25);
        // The dollar sign and the grouping are removed: "$1,234.50" reads as 1234.5.
        row("money", "$1,234.50", ColumnType::Money, 1234.5);
        row("zero", "0", ColumnType::Float, 0.0);
        row("not a number", "twelve", ColumnType::Float, QVariant(), false);
        row("true", "True", ColumnType::Boolean, true);
        // "false" in lower case is read, so the words are matched without regard to case; "yes" is
        // rejected.
        row("false", "false", ColumnType::Boolean, false);
        row("yes is no Boolean", "yes", ColumnType::Boolean, QVariant(), false);
        // Text made only of blanks reads as null with no problem reported, even in an Integer
        // column.
        row("empty is NULL", "  ", ColumnType::Integer, QVariant());
        // Text columns keep leading and trailing blanks; nothing is trimmed.
        row("text as it is", " Ünal, \"Çelik\" ", ColumnType::Text, QStringLiteral(" Ünal, \"Çelik\" "));
        // "Ünal" fits a width of 4 although Ü takes two bytes in UTF-8; "Ünal Çelik", ten
        // characters, does not.
        row("text that fits", "Ünal", ColumnType::Text, QStringLiteral("Ünal"), true, Dates::Fixed, 4);
        row("text too long", "Ünal Çelik", ColumnType::Text, QVariant(), false, Dates::Fixed, 4);
        // The workstation here writes German dates.
        row("workstation date", "27.11.2024 8:05", ColumnType::DateTime,
            QDateTime(QDate(2024, 11, 27), QTime(8, 5)), true, Dates::Workstation);
        // The two-digit year 24 reads as 2024.
        row("workstation short year", "27.11.24", ColumnType::DateTime,
            QDateTime(QDate(2024, 11, 27), QTime(0, 0)), true, Dates::Workstation);
        row("workstation takes ISO", "2024-11-27", ColumnType::DateTime,
            QDateTime(QDate(2024, 11, 27), QTime(0, 0)), true, Dates::Workstation);
        // The workstation mode does not fall back to the fixed month-first format.
        row("workstation is not fixed", "11/27/2024", ColumnType::DateTime, QVariant(), false,
            Dates::Workstation);
        row("ISO only", "2024-11-27T08:05:00", ColumnType::DateTime,
            QDateTime(QDate(2024, 11, 27), QTime(8, 5)), true, Dates::Iso);
        // The ISO mode rejects the fixed format.
        row("ISO is not fixed", "11/27/2024", ColumnType::DateTime, QVariant(), false, Dates::Iso);
    }
    void textsReadAsTheirColumnsValues() {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(bool, read);
        QFETCH(int, dates);
        QFETCH(int, width);
        // Regional settings play no part, unless the workstation's own date format is asked for.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Only Text rows set a width; the other rows pass 0.
        ColumnDef column{QStringLiteral("Field"), ColumnType(type), width};
        const ImportValue::Result result = ImportValue::of(text, column, ImportValue::DateFormat(dates));
        QLocale::setDefault(QLocale::c());
        // A problem text is given exactly when the text could not be read. On failure it must
        // quote the input without its outer blanks.
        QCOMPARE(result.problem.isEmpty(), read);
        if (read)
            QCOMPARE(result.value, value);
        else
            QVERIFY2(result.problem.contains(text.trimmed()), qPrintable(result.problem));
    }

    void columnsMatchFieldsByName() {
        const std::vector<ImportField> fields{
            {QStringLiteral("EmployeeNo"), QStringLiteral("Employee No"), true},
            {QStringLiteral("FullName"), QStringLiteral("Full Name"), true},
            {QStringLiteral("EMail"), QStringLiteral("E-Mail"), false},
            {QStringLiteral("City"), QStringLiteral("City"), false}};
        const QStringList source{QStringLiteral("full name"), QStringLiteral("EMPLOYEE_NO"),
                                 QStringLiteral("e-mail"), QStringLiteral("Town")};
        // The expected matches ignore case, and "EMPLOYEE_NO" matches EmployeeNo. "Town" matches
        // no field, so City stays unmatched.
        const std::vector<FieldSource> matches = FieldMatching::automatic(fields, source);
        // The results are indexed by field, and column is the index of the source column.
        QCOMPARE(matches[0].column, 1);
        QCOMPARE(matches[1].column, 0);
        QCOMPARE(matches[2].column, 2);
        QCOMPARE(matches[3].kind, FieldSource::Kind::None);
    }

    // A column goes to one field only, and a field's own name wins over another field's title.
    void aColumnServesOneField() {
        // Each field's name is the other field's title.
        const std::vector<ImportField> fields{
            {QStringLiteral("Notes"), QStringLiteral("Explanation"), false},
            {QStringLiteral("Explanation"), QStringLiteral("Notes"), false}};
        // "Explanation" is field 1's name and field 0's title. Field 1 gets the column, and field
        // 0 gets nothing, since the column is taken.
        const std::vector<FieldSource> matches =
            FieldMatching::automatic(fields, {QStringLiteral("Explanation")});
        QCOMPARE(matches[0].kind, FieldSource::Kind::None);
        QCOMPARE(matches[1].column, 0);
    }

    // A saved matching names source columns by title: next month's file may list them in another
    // order or lack one, and a field the saved matching does not name is matched by name.
    void savedMatchingFollowsTheColumnsByTitle() {
        const std::vector<ImportField> fields{
            {QStringLiteral("EmployeeNo"), QStringLiteral("Employee No"), true},
            {QStringLiteral("FullName"), QStringLiteral("Full Name"), false},
            {QStringLiteral("City"), QStringLiteral("City"), false},
            {QStringLiteral("Country"), QStringLiteral("Country"), false},
            {QStringLiteral("EMail"), QStringLiteral("E-Mail"), false}};
        // Last month's file is read with Number, Name and Town at indexes 0, 1 and 2.
        const QStringList lastMonth{QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Town")};
        ImportChoices choices;
        // Indexes into lastMonth become titles: EmployeeNo from Number, FullName from Name, City
        // from Town, Country as the fixed value "Ireland", and EMail with a default-constructed
        // source, which is unmatched.
        choices.matching =
            ImportChoices::matchingOf(fields,
                                      {{FieldSource::Kind::Column, 0, {}},
                                       {FieldSource::Kind::Column, 1, {}},
                                       {FieldSource::Kind::Column, 2, {}},
                                       {FieldSource::Kind::Fixed, -1, QStringLiteral("Ireland")},
                                       {}},
                                      lastMonth);
        // Number has moved to index 2 and Name stays at 1; Town is gone, and E-mail is new.
        const QStringList thisMonth{QStringLiteral("E-mail"), QStringLiteral("Name"),
                                    QStringLiteral("Number")};
        // Going through toJson and fromJson shows that the titles survive saving. EMail stays
        // unmatched although "E-mail" would match its title.
        const std::vector<FieldSource> sources =
            ImportChoices::fromJson(choices.toJson())->sourcesFor(fields, thisMonth);
        QCOMPARE(sources[0].column, 2);
        QCOMPARE(sources[1].column, 1);
        QCOMPARE(sources[2].kind, FieldSource::Kind::None); // "Town" is gone
        QCOMPARE(sources[3].fixedValue, QStringLiteral("Ireland"));
        QCOMPARE(sources[4].kind, FieldSource::Kind::None); // saved as unmatched, it stays so
    }

    // Saved under a name per user and loaded back the same, without the database password.
    void savedImportChoicesAreKeptPerUser() {
        QTemporaryDir dir;
        PersonalSettings::setPath(dir.filePath(QStringLiteral("personal.ini")));
        ImportChoices chosen;
        chosen.source.format = ImportFileFormat::Database;
        chosen.source.part = QStringLiteral("staff");
        // Setting skipRows to 3 and the quote to QChar() checks that non-default layout values and
        // a null character come back.
        chosen.source.layout = {false, 3};
        chosen.source.delimiter = QLatin1Char(';');
        chosen.source.quote = QChar();
        chosen.source.columnStarts = {8, 20};
        chosen.source.database.driver = DatabaseSourceChoices::Driver::Postgres;
        chosen.source.database.host = QStringLiteral("db.example.org");
        // The password is set only to show that it is neither saved nor loaded.
        chosen.source.database.password = QStringLiteral("s3cret");
        chosen.dates = ImportValue::DateFormat::Iso;
        chosen.mode = ImportRun::Mode::AllOrNothing;
        SavedImportChoices ann(QStringLiteral("ann"));
        QVERIFY(ann.save(QStringLiteral("HR monthly"), chosen));
        QVERIFY(SavedImportChoices(QStringLiteral("bob")).names().isEmpty());
        const std::optional<ImportChoices> loaded = ann.load(QStringLiteral("HR monthly"));
        QVERIFY(loaded);
        QCOMPARE(loaded->source.database.host, QStringLiteral("db.example.org"));
        QVERIFY(loaded->source.database.password.isEmpty());
        // The password is dropped when the JSON is made, not only when it is loaded.
        QVERIFY(!chosen.toJson().contains("s3cret"));
        QVERIFY(loaded->source.quote.isNull());
        QCOMPARE(loaded->source.layout.skipRows, 3);
        // With the password cleared, the round trip must give exactly the same JSON.
        chosen.source.database.password.clear();
        QCOMPARE(loaded->toJson(), chosen.toJson());
        QVERIFY(ann.remove(QStringLiteral("HR monthly")));
        QVERIFY(ann.names().isEmpty());
        PersonalSettings::setPath({});
    }

    // Records become titles and numbered rows of the titles' length.
    void recordsBecomeTitledRows_data() {
        // Each case reads the same five records with a different layout.
        QTest::addColumn<bool>("headerRow");
        QTest::addColumn<int>("skipRows");
        QTest::addColumn<QStringList>("told"); // "number:cells|cells"
        QTest::addColumn<QString>("error");
        // The last record is one cell too long wherever it lands.
        QTest::newRow("titles") << true << 0 << QStringList{"0:No|Column 2|Name", "1:1|x|Ann", "3:2||"}
                                << QStringLiteral("Row 4 has 4 cells, more than the 3 columns.");
        QTest::newRow("heading skipped") << true << 1 << QStringList{"0:1|x|Ann", "2:2||"}
                                         << QStringLiteral("Row 3 has 4 cells, more than the 3 columns.");
        // Without a title row, titles "Column 1" to "Column 3" are made and numbered 0, and the
        // first record becomes row 1.
        QTest::newRow("no titles") << false << 0
                                   << QStringList{"0:Column 1|Column 2|Column 3", "1:No||Name", "2:1|x|Ann",
                                                  "4:2||"}
                                   << QStringLiteral("Row 5 has 4 cells, more than the 3 columns.");
    }
    void recordsBecomeTitledRows() {
        QFETCH(bool, headerRow);
        QFETCH(int, skipRows);
        QFETCH(QStringList, told);
        QFETCH(QString, error);
        // The third record is all empty cells and is never reported, though it still takes a
        // number. The fourth record is padded to three cells, as "3:2||" shows. In "heading
        // skipped", record 0 is skipped and record 1 becomes the titles, so record 4 is row 3.
        const std::vector<QStringList> records{
            {"No", "", "Name"}, {"1", "x", "Ann"}, {"", ""}, {"2"}, {"3", "", "", "y"}};
        QStringList heard;
        // The handler returns true so that every record is passed on; only TitledRows' own check
        // stops the run.
        const SourceRowHandler handler = [&](int number, const QStringList& cells) {
            heard << QString::number(number) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
            return true;
        };
        TitledRows rows({headerRow, skipRows}, handler);
        bool ok = true;
        // take returns false at the record that is too long, and the loop stops there.
        for (const QStringList& record : records)
            if (!(ok = rows.take(record)))
                break;
        // The last record always fails, so ok ends up false, and the rows heard before it are the
        // only ones reported.
        QVERIFY(!ok);
        QCOMPARE(rows.error(), error);
        QCOMPARE(heard, told);
    }
};

QTEST_MAIN(TestImportCore)
#include "tst_importcore.moc"
