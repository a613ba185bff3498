// The record pages' Print buttons: the host gets the key of the record on screen, the template
// is chosen by the language setting, the report's queries run afresh on every print, and a
// refused query ends the print with the database's text and no preview.
#include "Modal.h"
#include "ReportPages.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/PasswordHasher.h"
#include "domain/ReportSources.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "reports/DesignEdits.h"
#include "reports/TemplateXml.h"
#include "settings/ProgramFolder.h"
#include "widgets/ReportDesigner.h"
#include "widgets/ReportPreview.h"
#include "windows/RecordPage.h"
#include "windows/TMainForm.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>
#include <QtTest>

using ReportSources::Report;
// Lets Report serve as a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(ReportSources::Report)

namespace {

// A one-line template: `marker` and then the key field of the report's first dataset.
ReportTemplate markerTemplate(Report report, const QString& marker, const QString& keyField) {
    // Uses the report's first query, so the definition must have at least one. With marker KEY, a
    // dataset DS and field EmployeeNo, the memo reads KEY [DS."EmployeeNo"], which prints as KEY
    // followed by the record's number.
    const ReportSources::Query& first = ReportSources::definition(report).queries.front();
    ReportTemplate layout;
    layout.dataSets.push_back({first.dataSet, {keyField}});
    TemplateMemo memo;
    memo.name = QStringLiteral("KeyMemo");
    // The memo's box fits inside the band's height of 1000, so the band prints one line per
    // record.
    memo.box = {0, 0, 15000, 800};
    memo.text = QStringLiteral("%1 [%2.\"%3\"]").arg(marker, first.dataSet, keyField);
    memo.font.family = QStringLiteral("Liberation Sans");
    TemplateBand band;
    band.kind = BandKind::MasterData;
    band.name = QStringLiteral("Master");
    band.height = 1000;
    band.dataSet = first.dataSet;
    band.objects.push_back(memo);
    TemplatePage page;
    page.name = QStringLiteral("Page");
    page.bands.push_back(band);
    layout.pages.push_back(page);
    return layout;
}

// Records what the preview showed. pages stays -1 when no preview appeared, and exportOffered is
// true only if the export action exists and is visible.
struct Shown {
    QStringList texts;
    int pages = -1;
    bool exportOffered = false;
};

} // namespace

class TestInfoReports : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    // The window holds the module by pointer, so cleanup releases the window before the module.
    std::unique_ptr<TrainingDatabase> conn;
    MsgLangRes messages = BuiltInMessages::mainWindow();
    ScriptedPrompt prompt;
    std::unique_ptr<TTrainingDataModule> module;
    std::unique_ptr<TMainForm> window;

    QSqlDatabase db() const { return conn->database(); }
    QString reportsFolder() const {
        return QDir(testDb->programFolder()).filePath(QStringLiteral("Reports"));
    }

    // Builds the data module and main form for an Admin user with the given report language.
    // Templates written after this still count, since each print reads its file again.
    void open(const QString& language = QStringLiteral("English")) {
        const SignedInUser user = userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete"));
        module = std::make_unique<TTrainingDataModule>(db(), conn->dialect(), user, messages, prompt);
        window = std::make_unique<TMainForm>(module.get(), user, messages);
        window->setLanguage(language);
        window->show();
    }

    // Writes <base>.<language>.fr3 in the program's Reports folder, e.g. Employee.English.fr3,
    // creating the folder if needed.
    void writeTemplate(Report report, const QString& language, const QString& marker,
                       const QString& keyField) {
        const QString base = ReportSources::definition(report).templateBaseName;
        QVERIFY(QDir().mkpath(reportsFolder()));
        QVERIFY(TemplateXml::save(
            markerTemplate(report, marker, keyField),
            QDir(reportsFolder()).filePath(QStringLiteral("%1.%2.fr3").arg(base, language))));
    }

    // Clicks Print on the page and reads what the preview shows before closing it.
    Shown print(const QString& pageName) {
        Shown shown;
        // The handler runs while the preview is modal. It reads the pages and the export action,
        // then rejects the preview so the Print trigger returns.
        auto preview = whenModal<ReportPreview>([&shown](ReportPreview* p) {
            shown.texts = ReportPages::texts(p->document());
            shown.pages = p->pageCount();
            auto* exportAction = p->findChild<QAction*>(QStringLiteral("exportPdfAction"));
            shown.exportOffered = exportAction && exportAction->isVisible();
            p->reject();
        });
        window->recordPage(pageName)->pageButton(RecordPage::PageButton::Print)->trigger();
        return shown;
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        PasswordHasher::useCheapestLimitsForTests();
    }
    void init() {
        // A database with demo data gives every record page a record to print. The program folder
        // points at it, so templates are looked for there.
        testDb = TestDatabase::withDemoData(QStringLiteral("reports"));
        ProgramFolder::setPath(testDb->programFolder());
        conn = testDb->connect(QStringLiteral("TrainingDM"));
    }
    void cleanup() {
        // The window goes before the module. The prompt is reset so recorded messages do not carry
        // over, and the program folder is cleared before the database is released.
        window.reset();
        module.reset();
        prompt = ScriptedPrompt();
        conn.reset();
        ProgramFolder::setPath({});
        testDb.reset();
    }

    void printPrintsTheRecordOnScreen_data() {
        // Request prints are expected without the export action; the other pages offer it.
        QTest::addColumn<QString>("page");
        QTest::addColumn<Report>("report");
        QTest::addColumn<QString>("keyField");
        QTest::addColumn<bool>("exports");
        QTest::newRow("employee") << "EmployeePage" << Report::Employee << "EmployeeNo" << true;
        QTest::newRow("event") << "EventPage" << Report::TrainingEvent << "EventNo" << true;
        QTest::newRow("course") << "CoursePage" << Report::Course << "CourseCode" << true;
        QTest::newRow("quiz") << "QuizPage" << Report::Quiz << "QuizID" << true;
        QTest::newRow("request") << "RequestPage" << Report::TrainingRequest << "RequestID" << false;
    }
    void printPrintsTheRecordOnScreen() {
        QFETCH(QString, page);
        QFETCH(Report, report);
        QFETCH(QString, keyField);
        QFETCH(bool, exports);
        writeTemplate(report, QStringLiteral("English"), QStringLiteral("KEY"), keyField);
        open();
        // The host's key source names the table and column the key is read from. A real record is
        // needed, so empty and "0" are refused.
        const TInfoReportHost::KeySource source = TInfoReportHost::keySource(report, module.get());
        const QString key = source.table->text(source.column);
        QVERIFY2(!key.isEmpty() && key != QLatin1String("0"), "the demo data has a record on the page");

        const Shown shown = print(page);
        // Exactly one text, the marker and that key, shows the print took the record on screen and
        // nothing else.
        QCOMPARE(shown.texts, QStringList{QStringLiteral("KEY %1").arg(key)});
        QCOMPARE(shown.exportOffered, exports);
        QVERIFY(!window->findChild<TInfoReportHost*>()); // the host lives for one print
    }

    // The file for the language, matched exactly; any other setting keeps the built-in layout,
    // and a report language without its file prints nothing, without a message.
    void theLanguageSettingPicksTheTemplate_data() {
        // Three files are written below: English, Spanish and english. Setting english finds its
        // file yet prints the built-in layout, which is how the exact match shows. French has no
        // file, so shown.pages becomes 0.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected"); // the first text printed; empty: no page at all
        QTest::newRow("English") << "English"
                                 << "EN";
        QTest::newRow("Spanish") << "Spanish"
                                 << "ES";
        QTest::newRow("lower case") << "english"
                                    << "built-in";
        QTest::newRow("not a report language") << "Klingon"
                                               << "built-in";
        QTest::newRow("no file") << "French"
                                 << "";
    }
    void theLanguageSettingPicksTheTemplate() {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        writeTemplate(Report::Employee, QStringLiteral("English"), QStringLiteral("EN"),
                      QStringLiteral("EmployeeNo"));
        writeTemplate(Report::Employee, QStringLiteral("Spanish"), QStringLiteral("ES"),
                      QStringLiteral("EmployeeNo"));
        writeTemplate(Report::Employee, QStringLiteral("english"), QStringLiteral("lower"),
                      QStringLiteral("EmployeeNo"));
        open(language);
        const Shown shown = print(QStringLiteral("EmployeePage"));
        if (expected.isEmpty()) {
            QCOMPARE(shown.pages, 0);
        } else if (expected == QLatin1String("built-in")) {
            QVERIFY2(shown.texts.contains(QStringLiteral("PERSONAL INFORMATION")),
                     qPrintable(shown.texts.join('|')));
        } else {
            QVERIFY(!shown.texts.isEmpty());
            QVERIFY2(shown.texts.front().startsWith(expected + QLatin1Char(' ')),
                     qPrintable(shown.texts.front()));
        }
        // No row, not even the missing file, may put a message on the prompt.
        QVERIFY(prompt.shown.isEmpty());
    }

    // Every print reads the template and the data again.
    void eachPrintReadsAfresh() {
        writeTemplate(Report::Employee, QStringLiteral("English"), QStringLiteral("NAME"),
                      QStringLiteral("FullName"));
        open();
        // The employee on screen, used to rename that record directly in the database between
        // prints.
        const QString employee = module->EmployeeTable->text(QStringLiteral("EmployeeNo"));
        const Shown first = print(QStringLiteral("EmployeePage"));
        QCOMPARE(print(QStringLiteral("EmployeePage")).texts, first.texts);

        Sql::run(db(), QStringLiteral("UPDATE dbo.Employee SET FullName = ? WHERE EmployeeNo = ?"),
                 {QStringLiteral("Renamed Person"), employee});
        QCOMPARE(print(QStringLiteral("EmployeePage")).texts,
                 QStringList{QStringLiteral("NAME Renamed Person")});

        // The template is rewritten while the window stays open. The next print must show the new
        // marker together with the renamed person.
        writeTemplate(Report::Employee, QStringLiteral("English"), QStringLiteral("EDITED"),
                      QStringLiteral("FullName"));
        QCOMPARE(print(QStringLiteral("EmployeePage")).texts,
                 QStringList{QStringLiteral("EDITED Renamed Person")});
    }

    // Edit in the preview opens the file the print read; once saved there, the preview shows the
    // new layout and the next print uses it.
    void aLayoutSavedFromThePreviewPrintsNext() {
        writeTemplate(Report::Employee, QStringLiteral("English"), QStringLiteral("NAME"),
                      QStringLiteral("FullName"));
        open();
        QString editedPath;
        QStringList shownAfterSave;
        auto preview = whenModal<ReportPreview>([&](ReportPreview* p) {
            // Edit opens the designer inside the preview. The edit addresses page 0, band Master,
            // object KeyMemo and sets its text to SAVED before saving to the file.
            p->findChild<QAction*>(QStringLiteral("editAction"))->trigger();
            auto* designer = p->findChild<ReportDesigner*>();
            editedPath = designer->document().path();
            DesignProperties text;
            text.text = QStringLiteral("SAVED");
            designer->document().apply(
                DesignEdits::setProperties(designer->document().layout(),
                                           {{0, QStringLiteral("Master"), QStringLiteral("KeyMemo")}}, text));
            designer->save();
            shownAfterSave = ReportPages::texts(p->document());
            designer->close();
            p->reject();
        });
        window->recordPage(QStringLiteral("EmployeePage"))
            ->pageButton(RecordPage::PageButton::Print)
            ->trigger();
        // used() shows the handler ran, and the designer's path must be the English file the print
        // read.
        QVERIFY(preview->used());
        QCOMPARE(editedPath, QDir(reportsFolder()).filePath(QStringLiteral("Employee.English.fr3")));
        QVERIFY(!shownAfterSave.isEmpty());
        QCOMPARE(shownAfterSave.first(), QStringLiteral("SAVED"));
        QCOMPARE(print(QStringLiteral("EmployeePage")).texts.first(), QStringLiteral("SAVED"));
    }

    void aRefusedQueryEndsThePrintWithTheDatabaseText() {
        open();
        // On PostgreSQL the table is dropped with CASCADE so objects depending on it do not block
        // the drop.
        const bool postgres = TestDatabase::backend() == Backend::PostgreSql;
        Sql::execDirect(db(), QStringLiteral("DROP TABLE dbo.TrainingRequest") +
                                  (postgres ? QStringLiteral(" CASCADE") : QString()));
        QString text;
        bool previewShown = false;
        auto box = whenModal<QMessageBox>([&](QMessageBox* message) {
            text = message->text();
            // While the message is up, any ReportPreview among the top-level widgets counts as a
            // preview shown.
            for (QWidget* top : QApplication::topLevelWidgets())
                previewShown = previewShown || qobject_cast<ReportPreview*>(top);
            message->accept();
        });
        window->recordPage(QStringLiteral("RequestPage"))
            ->pageButton(RecordPage::PageButton::Print)
            ->trigger();
        QVERIFY(box->used());
        // The message must carry the database's text, which names the missing table in some letter
        // case.
        QVERIFY2(text.contains(QLatin1String("TrainingRequest"), Qt::CaseInsensitive), qPrintable(text));
        QVERIFY(!previewShown);
    }

    void aFaultyTemplateIsReportedAndPrintsWhatItCan() {
        QVERIFY(QDir().mkpath(reportsFolder()));
        ReportTemplate layout =
            markerTemplate(Report::Employee, QStringLiteral("OK"), QStringLiteral("EmployeeNo"));
        // std::get pulls out the memo that markerTemplate placed first, and a copy of it becomes
        // the faulty second memo.
        auto& memo = std::get<TemplateMemo>(layout.pages[0].bands[0].objects[0]);
        TemplateMemo wrong = memo;
        wrong.name = QStringLiteral("WrongMemo");
        // NoSuchField is not among the template's dataset fields, so this memo fails while KeyMemo
        // still prints.
        wrong.text = QStringLiteral("[_EmployeeDataSet.\"NoSuchField\"]");
        // Placed at 900 with height 100, which is below KeyMemo's 800 and within the band's 1000.
        wrong.box.top = 900;
        wrong.box.height = 100;
        layout.pages[0].bands[0].objects.push_back(wrong);
        const QString path = QDir(reportsFolder()).filePath(QStringLiteral("Employee.English.fr3"));
        QVERIFY(TemplateXml::save(layout, path));
        open();
        const Shown shown = print(QStringLiteral("EmployeePage"));
        QVERIFY(!shown.texts.isEmpty());
        QVERIFY(shown.texts.front().startsWith(QLatin1String("OK ")));
        // Exactly one message is expected, naming both the faulty memo and the template file.
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY2(prompt.shown.front().contains(QLatin1String("WrongMemo")), qPrintable(prompt.shown.front()));
        QVERIFY(prompt.shown.front().contains(QLatin1String("Employee.English.fr3")));
    }
};

QTEST_MAIN(TestInfoReports)
#include "tst_inforeports.moc"
