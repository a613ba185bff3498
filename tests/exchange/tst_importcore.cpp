// What every import shares: a source's texts read as the values of their columns in the fixed
// formats exports write (or ISO dates), and source columns matched to the fields by name.
#include "exchange/FieldMatching.h"
#include "exchange/ImportValue.h"

#include <QDateTime>
#include <QtTest>

class TestImportCore : public QObject {
    Q_OBJECT

private slots:
    void textsReadAsTheirColumnsValues_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("read");
        const auto row = [](const char* name, const char* text, ColumnType type, QVariant value,
                            bool read = true) {
            QTest::newRow(name) << QString::fromUtf8(text) << int(type) << value << read;
        };
        row("date", "3/7/2024", ColumnType::DateTime, QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
        row("date and time", "11/27/2024 8:05:09", ColumnType::DateTime,
            QDateTime(QDate(2024, 11, 27), QTime(8, 5, 9)));
        row("ISO date", "2024-03-07", ColumnType::DateTime, QDateTime(QDate(2024, 3, 7), QTime(0, 0)));
        row("ISO date and time", "2024-03-07T08:30:00", ColumnType::DateTime,
            QDateTime(QDate(2024, 3, 7), QTime(8, 30)));
        row("no such day", "2/30/2024", ColumnType::DateTime, QVariant(), false);
        row("day first", "27.11.2024", ColumnType::DateTime, QVariant(), false);
        row("whole", "1,234", ColumnType::Integer, qint64(1234));
        row("whole with decimals", "12.5", ColumnType::Integer, QVariant(), false);
        row("number", "-1,234,567.25", ColumnType::Float, -1234567.25);
        row("money", "$1,234.50", ColumnType::Money, 1234.5);
        row("zero", "0", ColumnType::Float, 0.0);
        row("not a number", "twelve", ColumnType::Float, QVariant(), false);
        row("true", "True", ColumnType::Boolean, true);
        row("false", "false", ColumnType::Boolean, false);
        row("yes is no Boolean", "yes", ColumnType::Boolean, QVariant(), false);
        row("empty is NULL", "  ", ColumnType::Integer, QVariant());
        row("text as it is", " Ünal, \"Çelik\" ", ColumnType::Text, QStringLiteral(" Ünal, \"Çelik\" "));
    }
    void textsReadAsTheirColumnsValues() {
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(bool, read);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // regional settings play no part
        const ImportValue::Result result = ImportValue::of(text, ColumnType(type));
        QLocale::setDefault(QLocale::c());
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
        const std::vector<FieldSource> matches = FieldMatching::automatic(fields, source);
        QCOMPARE(matches[0].column, 1);
        QCOMPARE(matches[1].column, 0);
        QCOMPARE(matches[2].column, 2);
        QCOMPARE(matches[3].kind, FieldSource::Kind::None);
    }

    // A column goes to one field only, and a field's own name wins over another field's title.
    void aColumnServesOneField() {
        const std::vector<ImportField> fields{
            {QStringLiteral("Notes"), QStringLiteral("Explanation"), false},
            {QStringLiteral("Explanation"), QStringLiteral("Notes"), false}};
        const std::vector<FieldSource> matches =
            FieldMatching::automatic(fields, {QStringLiteral("Explanation")});
        QCOMPARE(matches[0].kind, FieldSource::Kind::None);
        QCOMPARE(matches[1].column, 0);
    }
};

QTEST_MAIN(TestImportCore)
#include "tst_importcore.moc"
