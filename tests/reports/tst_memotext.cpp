// Memo texts: literal text and bracketed expressions, parsed once and printed with the values
// of the moment; a text that is not ours is named with its place, and still prints.
#include "reports/MemoText.h"

#include "i18n/RegionalDates.h"

#include <QtTest>

using MemoText::Part;

class TestMemoText : public QObject {
    Q_OBJECT

    static MemoText::Values values() {
        // Any other data set or field yields an invalid QVariant, which the unknown-dataset row
        // expects to print as nothing.
        MemoText::Values v;
        v.field = [](const QString& dataSet, const QString& field) -> QVariant {
            if (dataSet != QLatin1String("_EmployeeDataSet"))
                return {};
            if (field == QLatin1String("FullName"))
                return QStringLiteral("Anna Smith");
            if (field == QLatin1String("Score"))
                return 0.0;
            if (field == QLatin1String("Cost"))
                return 1234.5;
            if (field == QLatin1String("HireEndDate"))
                return QVariant(QMetaType(QMetaType::QDateTime)); // NULL date
            // Midnight, so the date row can expect the day alone with no time part.
            if (field == QLatin1String("HireStartDate"))
                return QDateTime(QDate(2026, 12, 31), QTime(0, 0));
            return {};
        };
        v.today = QDate(2026, 12, 16);
        v.page = 3;
        v.totalPages = 12;
        return v;
    }

private slots:
    void printsWhatItSays_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hideZeros");
        QTest::addColumn<QString>("printed");
        // Expected dates use the same locale and short date format as the printed ones, so the
        // rows hold under any locale.
        const QString day = QLocale().toString(QDate(2026, 12, 31), RegionalDates::shortDateFormat());
        const QString today = QLocale().toString(QDate(2026, 12, 16), RegionalDates::shortDateFormat());
        QTest::newRow("literal only") << "Employee Information" << false << "Employee Information";
        QTest::newRow("field in literal text")
            << "Name: [_EmployeeDataSet.\"FullName\"]!" << false << "Name: Anna Smith!";
        QTest::newRow("page n of m") << "Page [PAGE#] of [TOTALPAGES#]" << false << "Page 3 of 12";
        QTest::newRow("date") << "[DATE]" << false << today;
        QTest::newRow("blanks inside the brackets") << "[ DATE ]" << false << today;
        QTest::newRow("a date field at midnight prints the day")
            << "[_EmployeeDataSet.\"HireStartDate\"]" << false << day;
        QTest::newRow("number in general format")
            << "[_EmployeeDataSet.\"Cost\"]" << false
            << QLocale().toString(1234.5, 'g', 15).remove(QLocale().groupSeparator());
        QTest::newRow("zero shown") << "[_EmployeeDataSet.\"Score\"]" << false << "0";
        // The angle brackets stay; only the zero value drops out when hideZeros is true.
        QTest::newRow("zero hidden") << "<[_EmployeeDataSet.\"Score\"]>" << true << "<>";
        QTest::newRow("empty date hidden or not, nothing")
            << "[_EmployeeDataSet.\"HireEndDate\"]" << false << "";
        QTest::newRow("unknown dataset prints nothing") << "[_Other.\"FullName\"]" << false << "";
        // A bracketed word that is no known expression stays as literal text, so the memo still
        // prints.
        QTest::newRow("not ours stays as written") << "a [b] c" << false << "a [b] c";
        QTest::newRow("unclosed stays as written") << "Total [PAGE#" << false << "Total [PAGE#";
    }
    void printsWhatItSays() {
        QFETCH(QString, text);
        QFETCH(bool, hideZeros);
        QFETCH(QString, printed);
        QCOMPARE(MemoText::evaluate(MemoText::parse(text), values(), hideZeros), printed);
    }

    void namesWhatIsWrongAndWhere_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        // errorOffset is -1 for a clean parse, otherwise the index of the bad expression's opening
        // bracket: in "Page [PAGES]" that bracket sits at 5.
        QTest::newRow("fine") << "Page [PAGE#]" << -1;
        QTest::newRow("unknown word") << "Page [PAGES]" << 5;
        QTest::newRow("field without quotes") << "x [_A.Name]" << 2;
        QTest::newRow("no dataset") << "[.\"Name\"]" << 0;
        QTest::newRow("unclosed") << "ab [DATE" << 3;
        // Both [X] at 0 and the unclosed [Y at 4 are faults; only the first is reported.
        QTest::newRow("the first fault counts") << "[X] [Y" << 0;
    }
    void namesWhatIsWrongAndWhere() {
        QFETCH(QString, text);
        QFETCH(int, offset);
        const MemoText::Parsed parsed = MemoText::parse(text);
        QCOMPARE(parsed.errorOffset, offset);
        QCOMPARE(parsed.ok(), offset < 0);
    }

    void fieldsAndPageUseAreKnownBeforePrinting() {
        const MemoText::Parsed parsed =
            MemoText::parse(QStringLiteral("[_QuizDataSet.\"QuizName\"] - page [PAGE#]"));
        QVERIFY(parsed.ok());
        QVERIFY(parsed.dependsOnPage());
        // Three parts: the field, the literal " - page ", and the page number; dependsOnPage is
        // true because of [PAGE#] and false for [DATE] alone.
        QCOMPARE(parsed.parts.size(), size_t(3));
        QCOMPARE(parsed.parts[0].kind, Part::Kind::Field);
        QCOMPARE(parsed.parts[0].dataSet, QStringLiteral("_QuizDataSet"));
        QCOMPARE(parsed.parts[0].field, QStringLiteral("QuizName"));
        QVERIFY(!MemoText::parse(QStringLiteral("[DATE]")).dependsOnPage());
    }
};

QTEST_MAIN(TestMemoText)
#include "tst_memotext.moc"
