/*
 * Opens every window and dialog of the program in one language on a fresh demo database, and hands
 * each one, with a name, to the caller's Visit callback. run() creates the first administrator,
 * writes the language into the settings file and shows the sign-in form. It then builds the data
 * module, language session and main window, and tours the main window's panels, the lookups, the
 * small dialogs, the report windows and the exchange wizards, in that order. Each window is shown,
 * settled, visited and closed before the next one opens.
 */
#include "WindowTour.h"

#include "ScriptedPickers.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/FirstAdministrator.h"
#include "engine/Sql.h"
#include "exchange/EmployeeImport.h"
#include "exchange/SearchExport.h"
#include "i18n/BuiltInMessages.h"
#include "i18n/LanguageSession.h"
#include "lookups/LookupMembers.h"
#include "lookups/TTarihLookUp.h"
#include "reports/InfoReport.h"
#include "settings/ProgramFolder.h"
#include "widgets/CustomFilterDialog.h"
#include "widgets/DesignMemoDialog.h"
#include "widgets/GridPrintJob.h"
#include "widgets/ReportDesigner.h"
#include "widgets/ReportPreview.h"
#include "widgets/SecondaryWindowTranslator.h"
#include "windows/HelpWindow.h"
#include "windows/TAboutBox.h"
#include "windows/TCheckDBConnection.h"
#include "windows/TExportWizard.h"
#include "windows/TFirstAdminDialog.h"
#include "windows/TImportWizard.h"
#include "windows/TMainForm.h"
#include "windows/TQualificationOptionsDialog.h"
#include "windows/TSearchPage.h"
#include "windows/TSplashForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace WindowTour {

// Four rounds of event processing with 20 ms waits, about 80 ms in all, let layouts and queued
// work finish before a window is visited.
void settle() {
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

namespace {

const QSize MainWindowSize(1280, 800);

// Shows a window the program would show, lets the caller look at it, and closes it.
void tourOf(QWidget& window, const QString& name, const Visit& visit) {
    // The caller owns the window: it is only closed here, and it is destroyed when the caller's
    // local goes out of scope.
    window.show();
    settle();
    visit(&window, name);
    window.close();
}

template <class Lookup>
void tourOfLookup(const TrainingDatabase& connection, QWidget* owner, const Visit& visit) {
    // Each lookup is a local on the given connection and owner, so it is gone before the next one
    // is made; its objectName names the visit.
    Lookup lookup(connection.database(), connection.dialect(), owner);
    tourOf(lookup, lookup.objectName(), visit);
}

void tourOfLookups(const TrainingDatabase& c, QWidget* owner, const Visit& visit) {
    tourOfLookup<TRequestLookup>(c, owner, visit);
    tourOfLookup<TEventLookup>(c, owner, visit);
    tourOfLookup<TCourseLookup>(c, owner, visit);
    tourOfLookup<TEmployeeLookup>(c, owner, visit);
    tourOfLookup<TDepartmentLookup>(c, owner, visit);
    tourOfLookup<TPositionLookup>(c, owner, visit);
    tourOfLookup<TResourceLookup>(c, owner, visit);
    tourOfLookup<TInstructorLookup>(c, owner, visit);
    tourOfLookup<TTrainingTypeLookup>(c, owner, visit);
    tourOfLookup<TEventTypeLookup>(c, owner, visit);
    tourOfLookup<TQuizLookup>(c, owner, visit);
    tourOfLookup<TUserLookup>(c, owner, visit);
    // TTarihLookUp takes no database, so it is built directly instead of through tourOfLookup.
    TTarihLookUp dates(owner);
    tourOf(dates, QStringLiteral("TTarihLookUp"), visit);
}

// Each panel in front, and on each panel each of its pages.
void tourOfMainWindow(TMainForm& window, const Visit& visit) {
    using Panel = TMainForm::Panel;
    // The window is visited once as it opened, before any panel is raised.
    visit(&window, QStringLiteral("TMainForm"));
    for (Panel panel : {Panel::Requests, Panel::TrainingEvents, Panel::Courses, Panel::Quiz, Panel::Employee,
                        Panel::Descriptions, Panel::Calendar, Panel::Tasks}) {
        QDockWidget* dock = window.dock(panel);
        if (!dock)
            continue;
        dock->raise();
        settle();
        QTabWidget* pages = window.pages(panel);
        // A panel without pages gets one visit, named TMainForm- plus the dock's object name.
        if (!pages) {
            visit(&window, QStringLiteral("TMainForm-") + dock->objectName());
            continue;
        }
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            settle();
            // For example, a dock named Dock showing a page named Page is visited as
            // TMainForm-Dock-Page.
            visit(&window,
                  QStringLiteral("TMainForm-%1-%2").arg(dock->objectName(), pages->widget(i)->objectName()));
        }
    }
}

// The report in the language's layout, as the program prints it, in the preview and the designer.
void tourOfReportWindows(const TrainingDatabase& connection, const QString& language, QWidget* owner,
                         const Visit& visit) {
    // The lowest employee number picks a real record to fill the report with.
    const QString employee =
        Sql::scalar(connection.database(), QStringLiteral("SELECT MIN(EmployeeNo) FROM dbo.Employee"), {})
            .toString();
    InfoReport report(ReportSources::Report::Employee, connection.database(), connection.dialect());
    report.setKey(employee);
    // The same loaded layout feeds both the preview and the designer, so both show the one
    // template.
    const LoadedTemplate layout = report.loadTemplate(language, ProgramFolder::path());
    ReportPreview preview(InfoReport::layout(layout, report.readData(), QDate::currentDate()),
                          QStringLiteral("Employee"), owner);
    // Clears any maximised or minimised state so the resize to 1280 by 800 takes effect.
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(MainWindowSize);
    tourOf(preview, QStringLiteral("ReportPreview"), visit);

    ReportDesigner designer(owner);
    designer.start(layout.layout, QString(), QStringLiteral("tour"));
    designer.setReportData(report.readData());
    designer.resize(MainWindowSize);
    tourOf(designer, QStringLiteral("ReportDesigner"), visit);

    DesignMemoDialog memo(QStringLiteral("[_EmployeeDataSet.\"FullName\"]"), {}, owner);
    tourOf(memo, QStringLiteral("DesignMemoDialog"), visit);
    GridPageSetupDialog pageSetup(TablePageSettings{}, owner);
    tourOf(pageSetup, QStringLiteral("GridPageSetupDialog"), visit);
}

void tourOfExchange(TMainForm& window, TTrainingDataModule& module, const Visit& visit) {
    auto* search = window.findChild<TSearchPage*>(QStringLiteral("EmployeeQueryPage"));
    if (search) {
        // The search runs and its rows are read before the export wizard is built from them;
        // without the search page, the export wizard is not shown.
        QTest::mouseClick(search->queryButton(), Qt::LeftButton);
        search->query()->waitForReading();
        TExportWizard exportWizard(search->query()->rows(),
                                   searchExportColumns(SearchStatements::Page::Employees),
                                   QStringLiteral("Employee List"), QStringLiteral("Admin"), &window);
        tourOf(exportWizard, QStringLiteral("TExportWizard"), visit);
    }

    QTemporaryDir files;
    const QString staff = files.filePath(QStringLiteral("new-staff.csv"));
    QFile csv(staff);
    // One header line and one employee, separated by semicolons with CRLF line ends, give the
    // import wizard a file to preview and map.
    if (csv.open(QIODevice::WriteOnly))
        csv.write("Employee No;Name;Hire Start Date\r\nN-101;Aoife Byrne;3/2/2026\r\n");
    csv.close();
    TImportWizard importWizard(*module.EmployeeTable, employeeImportFields(), QStringLiteral("Admin"),
                               &window);
    importWizard.resize(900, 640);
    importWizard.show();
    settle();
    visit(&importWizard, QStringLiteral("TImportWizard-file"));
    // Set before next() so the wizard moves from the file page to the preview of this file, then
    // on to the field page.
    importWizard.findChild<QLineEdit*>(QStringLiteral("FileEdit"))->setText(staff);
    importWizard.next();
    settle();
    visit(&importWizard, QStringLiteral("TImportWizard-preview"));
    importWizard.next();
    settle();
    visit(&importWizard, QStringLiteral("TImportWizard-fields"));
    importWizard.reject();
}

void tourOfSmallDialogs(const TestDatabase& database, const TrainingDatabase& connection,
                        const SignedInUser& user, QWidget* owner, const Visit& visit) {
    TAboutBox about(owner);
    tourOf(about, QStringLiteral("TAboutBox"), visit);
    TFirstAdminDialog firstAdmin(owner);
    tourOf(firstAdmin, QStringLiteral("TFirstAdminDialog"), visit);
    TCheckDBConnection repair(database.settingsPath(), LocalSettingsRecord{}, owner);
    tourOf(repair, QStringLiteral("TCheckDBConnection"), visit);
    TQualificationOptionsDialog options(connection.database(), connection.dialect(), user, owner);
    tourOf(options, QStringLiteral("TQualificationOptionsDialog"), visit);
    // Opened from a grid's column, titled as the column is.
    CustomFilterDialog filter(QCoreApplication::translate("SearchPageLayouts", "Course Name"),
                              FieldFormat::Kind::Text, owner);
    tourOf(filter, QStringLiteral("CustomFilterDialog"), visit);
    // showTopic may give null; the window it gives is settled, visited and closed here rather than
    // through tourOf.
    if (HelpWindow* help = HelpWindow::showTopic(HelpWindow::Overview, owner)) {
        settle();
        visit(help, QStringLiteral("HelpWindow"));
        help->close();
    }
}

} // namespace

bool run(const QString& language, const Visit& visit) {
    const std::unique_ptr<TestDatabase> database = TestDatabase::withDemoData(QStringLiteral("tour"));
    {
        // Its own block closes this connection before the sign-in form opens the database.
        const std::unique_ptr<TrainingDatabase> setup = database->connect(QStringLiteral("tour-setup"));
        FirstAdministrator::create(setup->database(), setup->dialect(), QStringLiteral("tour"),
                                   BuiltInMessages::mainWindow());
    }
    // The CRLF-separated ProgramSettings section follows the data source lines, so the sign-in
    // form and later connections read the tour's language.
    database->writeSettings(QStringLiteral("[ProgramSettings]\r\nLanguage=%1\r\n").arg(language));
    {
        TSplashForm login(database->settingsPath());
        // When FormCreate fails, the tour ends with false; otherwise the form is destroyed at the
        // end of its block, before the main window is built.
        if (!login.FormCreate())
            return false;
        login.userNameBox()->setEditText(QStringLiteral("Admin"));
        tourOf(login, QStringLiteral("TSplashForm"), visit);
    }

    const std::unique_ptr<TrainingDatabase> connection = database->connect(QStringLiteral("TrainingDM"));
    MsgLangRes messages = BuiltInMessages::mainWindow();
    ScriptedPrompt prompt;
    const SignedInUser user = userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete"));
    TTrainingDataModule module(connection->database(), connection->dialect(), user, messages, prompt);
    module.setReadingConnections(TrainingDatabase::factory(database->settingsPath()));
    LanguageSession session(LanguageName(language), LanguageFiles(ProgramFolder::path()));
    SecondaryWindowTranslator dialogs(session);
    // Installed on the whole application, so the windows made during the tour pass their events
    // through the translator until it is taken off after the main window closes.
    qApp->installEventFilter(&dialogs);
    ScriptedPickers pickers(connection->database(), connection->dialect(), nullptr);
    {
        TMainForm window(&module, user, messages, &pickers);
        window.setLanguageSession(&session, &messages);
        window.resize(MainWindowSize);
        window.show();
        settle();
        // Every later tour uses the main window as owner of its dialogs, and tourOfExchange also
        // uses its search page, so they all run while it is open.
        tourOfMainWindow(window, visit);
        tourOfLookups(*connection, &window, visit);
        tourOfSmallDialogs(*database, *connection, user, &window, visit);
        tourOfReportWindows(*connection, language, &window, visit);
        tourOfExchange(window, module, visit);
        window.close();
    }
    qApp->removeEventFilter(&dialogs);
    session.save();
    return true;
}

} // namespace WindowTour
