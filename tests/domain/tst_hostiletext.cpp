// Hostile text: SQL's quotes, statement ends and comments, LIKE's and the shells' wildcards,
// control characters, a text of 100,000 characters and the text invalid UTF-8 decodes to, typed
// into every search box, imported into a cell, written into a language file and into a report
// memo. Each is text and nothing else: no SQL error, no row it does not match, and the value comes
// back as it was given.
#include "ScriptedPrompt.h"
#include "TemplateParts.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/SearchStatements.h"
#include "domain/TTrainingDataModule.h"
#include "engine/DataSet.h"
#include "engine/DatabaseError.h"
#include "engine/Sql.h"
#include "engine/ValueError.h"
#include "exchange/ImportRun.h"
#include "i18n/BuiltInMessages.h"
#include "i18n/IniFile.h"
#include "i18n/LanguageFiles.h"
#include "reports/MemoText.h"
#include "reports/TemplateXml.h"

#include <QtTest>

using SearchStatements::Page;

namespace {

QString longText() {
    QString text;
    while (text.size() < 100000)
        text += QStringLiteral("O'Brien; 100% _x_ -- ");
    return text.left(100000);
}

void addHostileTexts() {
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien");
    QTest::newRow("quotes") << QStringLiteral("say \"hi\" '' \"\"");
    QTest::newRow("statement end") << QStringLiteral("x'; DROP TABLE dbo.Employee; --");
    QTest::newRow("line comment") << QStringLiteral("-- all");
    QTest::newRow("block comment") << QStringLiteral("/* all */ OR 1=1");
    QTest::newRow("percent") << QStringLiteral("%");
    QTest::newRow("underscore") << QStringLiteral("_");
    QTest::newRow("wildcards among letters") << QStringLiteral("50%_off");
    QTest::newRow("star and question mark") << QStringLiteral("*?");
    QTest::newRow("letter set") << QStringLiteral("[a-z]");
    QTest::newRow("backslash") << QStringLiteral("C:\\temp\\%");
    QTest::newRow("control characters") << QStringLiteral("tab\there\r\nline\x01\x07\x1b[0m\x7f");
    QTest::newRow("NUL character") << QStringLiteral("before") + QChar(0) + QStringLiteral("after");
    QTest::newRow("section injection") << QStringLiteral("x\r\n[DocumentSQL]\r\nDriver=postgresql");
    QTest::newRow("long text") << longText();
    QTest::newRow("invalid UTF-8") << QString::fromUtf8(
        "\xff\xfe\xc3\x28 \xed\xa0\x80 \xf8\x88\x80\x80\x80 end");
}

// The rows of a search, or the database's refusal as a failure.
int rowsFound(const QSqlDatabase& db, const BoundStatement& statement) {
    QSqlQuery query = Sql::prepare(db, statement.text);
    for (const QVariant& value : statement.values)
        query.addBindValue(value);
    Sql::exec(query);
    int rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

QStringList onlyBox(Page page, size_t box, const QString& text) {
    QStringList boxes(qsizetype(SearchStatements::definition(page).conditions.size()), QString());
    boxes[qsizetype(box)] = text;
    return boxes;
}

// What the database keeps of a text: a NUL is no character of it.
QString asStored(QString text) {
    return text.remove(QChar(0));
}

// What an INI line keeps of a value: one line, its ends trimmed.
QString asOneLine(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .trimmed();
}

// What a template file keeps of a memo's text: line breaks as LF (XML reads CR LF and CR so),
// no control characters but tab and LF.
QString asTemplateText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString kept;
    for (const QChar c : text)
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            kept += c;
    return kept;
}

} // namespace

class TestHostileText : public QObject {
    Q_OBJECT
private slots:
    // A request's notes hold the text; the notes box finds that request and no other, every
    // other text box finds nothing (the demo data holds none of these texts). A date box, and a
    // box searching inside texts given a text too long to search for, refuse the text before any
    // SQL runs.
    void searchBoxesTakeTheTextAsText_data() { addHostileTexts(); }
    void searchBoxesTakeTheTextAsText() {
        SKILLORY_REQUIRE_BACKEND();
        QFETCH(QString, text);
        auto testDb = TestDatabase::withDemoData(QStringLiteral("hostile"));
        auto conn = testDb->connect(QStringLiteral("hostile"));
        const QSqlDatabase db = conn->database();
        Sql::run(db,
                 QStringLiteral("INSERT INTO dbo.TrainingRequest (RequestID, EmployeeNo, CourseNotes) "
                                "VALUES (987654, 'H-1', ?)"),
                 {asStored(text)});
        QCOMPARE(Sql::scalar(db, QStringLiteral(
                                     "SELECT CourseNotes FROM dbo.TrainingRequest WHERE RequestID = 987654"))
                     .toString(),
                 asStored(text));

        for (const Page page : SearchStatements::pages()) {
            const auto& conditions = SearchStatements::definition(page).conditions;
            for (size_t box = 0; box < conditions.size(); ++box) {
                const SearchStatements::Condition& condition = conditions[box];
                const QByteArray where =
                    (SearchStatements::definition(page).queryName + QLatin1Char(' ') + condition.box)
                        .toUtf8();
                const bool tooLongToSearchFor =
                    condition.comparison == SearchStatements::Comparison::Contains && text.size() > 50000;
                if (condition.date || tooLongToSearchFor) {
                    QVERIFY_THROWS_EXCEPTION(ValueError,
                                             SearchStatements::build(page, onlyBox(page, box, text)));
                    continue;
                }
                const BoundStatement statement = SearchStatements::build(page, onlyBox(page, box, text));
                if (text.size() >= 4) // the text is bound, never part of the statement
                    QVERIFY2(!statement.text.contains(text.left(20)), where.constData());
                int rows = -1;
                try {
                    rows = rowsFound(db, statement);
                } catch (const DatabaseError& error) {
                    QFAIL(qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(where), error.text())));
                }
                const bool ourNotes =
                    page == Page::Requests && condition.column.endsWith(QLatin1String("CourseNotes"));
                QVERIFY2(rows == (ourNotes ? 1 : 0),
                         qPrintable(QStringLiteral("%1: %2 rows").arg(QString::fromUtf8(where)).arg(rows)));
            }
        }
        // Nothing ran but the searches: the tables are all there.
        QVERIFY(Sql::scalar(db, QStringLiteral("SELECT count(*) FROM dbo.Employee")).toInt() > 0);
    }

    // An import cell goes into a memo field as it is.
    void importCellsStoreTheText_data() { addHostileTexts(); }
    void importCellsStoreTheText() {
        SKILLORY_REQUIRE_BACKEND();
        QFETCH(QString, text);
        TestDatabase testDb(QStringLiteral("hostileimport"));
        testDb.installSchema();
        auto conn = testDb.connect(QStringLiteral("TrainingDM"));
        MsgLangRes messages = BuiltInMessages::mainWindow();
        ScriptedPrompt prompt;
        TTrainingDataModule dm(conn->database(), conn->dialect(),
                               userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")), messages,
                               prompt);
        ImportRun import(
            *dm.EmployeeTable,
            {{QStringLiteral("EmployeeNo"), QStringLiteral("Employee No"), true},
             {QStringLiteral("Notes"), QStringLiteral("Notes"), false}},
            {{FieldSource::Kind::Fixed, -1, QStringLiteral("H-1")}, {FieldSource::Kind::Column, 0, {}}});
        const ImportRun::Outcome outcome = import.run({{1, {text}}});
        QVERIFY2(outcome.complete, qPrintable(outcome.message));
        QCOMPARE(Sql::scalar(conn->database(),
                             QStringLiteral("SELECT Notes FROM dbo.Employee WHERE EmployeeNo = 'H-1'"))
                     .toString(),
                 asStored(text));
        QCOMPARE(Sql::scalar(conn->database(), QStringLiteral("SELECT count(*) FROM dbo.Employee")).toInt(),
                 1);
    }

    // A language file's text is read back as written, on one line; it never becomes a key or a
    // section of its own, and the language's name never names a file elsewhere.
    void languageFileTextsStayTexts_data() { addHostileTexts(); }
    void languageFileTextsStayTexts() {
        QFETCH(QString, text);
        QTemporaryDir program, user;
        const LanguageFiles files(program.path(), user.path());
        const QString fileName = LanguageFiles::constantsFileName(QStringLiteral("Hostile"));
        IniFile constants;
        constants.setValue(QStringLiteral("Messages"), QStringLiteral("Msg1"), text);
        constants.setValue(QStringLiteral("Messages"), QStringLiteral("Msg2"), QStringLiteral("after"));
        QVERIFY(files.write(constants, fileName));
        const IniFile read = files.read(fileName);
        QCOMPARE(read.sections(), QStringList{QStringLiteral("Messages")});
        QCOMPARE(read.keys(QStringLiteral("Messages")),
                 (QStringList{QStringLiteral("Msg1"), QStringLiteral("Msg2")}));
        QCOMPARE(read.value(QStringLiteral("Messages"), QStringLiteral("Msg1")), asOneLine(text));
        QCOMPARE(read.value(QStringLiteral("Messages"), QStringLiteral("Msg2")), QStringLiteral("after"));

        const QString named = LanguageFiles::formsFileName(text);
        QVERIFY2(named.isEmpty() || (!named.contains(QLatin1Char('/')) && !named.contains(QLatin1Char('\\'))),
                 qPrintable(named));
    }

    // A memo prints literal text as written, a field's value as the row holds it, and the
    // template file keeps the memo's text (less the control characters XML cannot hold).
    void reportMemosPrintTheText_data() { addHostileTexts(); }
    void reportMemosPrintTheText() {
        QFETCH(QString, text);
        if (!text.contains(QLatin1Char('['))) {
            const MemoText::Parsed literal = MemoText::parse(text);
            QVERIFY(literal.ok());
            QCOMPARE(MemoText::evaluate(literal, {}), text);
        }
        const MemoText::Parsed field =
            MemoText::parse(QStringLiteral("Notes: [_EmployeeDataSet.\"Notes\"]."));
        QVERIFY(field.ok());
        MemoText::Values values;
        values.field = [&](const QString&, const QString&) { return QVariant(text); };
        QCOMPARE(MemoText::evaluate(field, values), QStringLiteral("Notes: ") + text + QLatin1Char('.'));

        ReportTemplate layout;
        TemplatePage page;
        TemplateBand band = TemplateParts::band(BandKind::ReportTitle, QStringLiteral("Title"), 2000);
        band.objects.push_back(TemplateParts::memo(QStringLiteral("Memo1"), {0, 0, 5000, 1000}, text));
        page.bands.push_back(band);
        layout.pages.push_back(page);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("hostile.fr3"));
        QVERIFY(TemplateXml::save(layout, path));
        const TemplateXml::ReadResult read = TemplateXml::read(path);
        QVERIFY(!read.layout.pages.empty() && !read.layout.pages[0].bands.empty() &&
                !read.layout.pages[0].bands[0].objects.empty());
        const auto* memo = std::get_if<TemplateMemo>(&read.layout.pages[0].bands[0].objects[0]);
        QVERIFY(memo);
        QCOMPARE(memo->text, asTemplateText(text));
    }
};

QTEST_GUILESS_MAIN(TestHostileText)
#include "tst_hostiletext.moc"
