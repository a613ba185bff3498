// Makes the README's pictures from the demo data, offscreen: the login window, the events page,
// the event search grouped by course, and an employee's report in the preview. The windows are built
// the way the GUI tests build them. Usage: skillory-screenshots OUTPUT-FOLDER
#include "ScriptedPickers.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/FirstAdministrator.h"
#include "domain/PasswordHasher.h"
#include "engine/Sql.h"
#include "exchange/EmployeeImport.h"
#include "i18n/BuiltInMessages.h"
#include "reports/InfoReport.h"
#include "settings/PersonalSettings.h"
#include "widgets/ReportDesigner.h"
#include "widgets/ReportPreview.h"
#include "widgets/ResultGrid.h"
#include "windows/RecordPage.h"
#include "windows/TImportWizard.h"
#include "windows/TMainForm.h"
#include "windows/TSearchPage.h"
#include "windows/TSplashForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTreeView>

namespace {

// Sets up an isolated run, builds a demo database with an administrator, then captures the login
// window and then the main window's pages, report windows and import wizard, in that order. Every
// capture goes through one Shooter, so main's exit code reflects every save. Between steps the
// windows are driven directly, by typed text, clicks and wizard steps. Shooter::settle runs before
// each grab, so the picture shows the window after it has laid itself out.
const QSize mainWindowSize(1280, 800);

// Writes every picture into one folder. ok_ turns false on the first failed save and stays false,
// but later saves still run.
class Shooter {
public:
    explicit Shooter(QDir folder) : folder_(std::move(folder)) {}

    bool save(QWidget* widget, const QString& name) {
        // Settling first lets pending layout and paint events run; otherwise grab() could capture
        // a half-drawn window.
        settle();
        const QString path = folder_.filePath(name + QStringLiteral(".png"));
        const bool saved = widget->grab().save(path);
        // One line per file: "Wrote" on stdout, or "Could not write" on stderr.
        QTextStream(saved ? stdout : stderr) << (saved ? "Wrote " : "Could not write ") << path << Qt::endl;
        ok_ = ok_ && saved;
        return saved;
    }
    bool ok() const { return ok_; }

    static void settle() {
        // Five rounds of event processing, each followed by a 50 ms wait, so every call takes at
        // least about a quarter of a second.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(50);
        }
    }

    // The widget in front, on its dock's tab and its own tab.
    static void bringToFront(QWidget* widget) {
        // Walks from the widget up to the top-level window. It raises each dock on the way and
        // switches each tab widget to the tab that is the widget or holds it, so nested tabs all
        // end up showing it.
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            if (auto* dock = qobject_cast<QDockWidget*>(w))
                dock->raise();
            if (auto* tabs = qobject_cast<QTabWidget*>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i) == widget || tabs->widget(i)->isAncestorOf(widget))
                        tabs->setCurrentIndex(i);
        }
        settle();
    }

private:
    QDir folder_;
    bool ok_ = true;
};

// Matches the header text exactly and returns the first matching column. It returns -1 when no
// header matches, and the caller then skips grouping.
int columnTitled(const ResultGrid* grid, const QString& title) {
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (grid->model()->headerData(column, Qt::Horizontal).toString() == title)
            return column;
    return -1;
}

// The demo data has no users: the administrator signs in, as after a first start.
void addAdministrator(const TestDatabase& database) {
    const std::unique_ptr<TrainingDatabase> connection = database.connect(QStringLiteral("administrator"));
    FirstAdministrator::create(connection->database(), connection->dialect(), QStringLiteral("demo"),
                               BuiltInMessages::mainWindow());
}

void shootLogin(Shooter& shooter, const TestDatabase& database) {
    TSplashForm splash(database.settingsPath());
    // When the form cannot be created, no login picture is written, and the Shooter's ok state
    // does not change.
    if (!splash.FormCreate())
        return;
    splash.show();
    splash.userNameBox()->setEditText(QStringLiteral("Admin"));
    shooter.save(&splash, QStringLiteral("login"));
}

void shootMainWindow(Shooter& shooter, const TestDatabase& database) {
    std::unique_ptr<TrainingDatabase> connection = database.connect(QStringLiteral("TrainingDM"));
    MsgLangRes messages = BuiltInMessages::mainWindow();
    ScriptedPrompt prompt;
    const SignedInUser user = userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete"));
    TTrainingDataModule module(connection->database(), connection->dialect(), user, messages, prompt);
    module.setReadingConnections(TrainingDatabase::factory(database.settingsPath()));
    ScriptedPickers pickers(connection->database(), connection->dialect(), nullptr);
    TMainForm window(&module, user, messages, &pickers);
    window.resize(mainWindowSize);
    window.show();

    Shooter::bringToFront(window.recordPage(QStringLiteral("EventPage")));
    shooter.save(&window, QStringLiteral("events-page"));

    auto* search = window.findChild<TSearchPage*>(QStringLiteral("EventQueryPage"));
    if (!search) {
        QTextStream(stderr) << "The event search page was not found" << Qt::endl;
        return;
    }
    Shooter::bringToFront(search);
    // The click starts the search. waitForReading blocks until the rows have arrived, and
    // waitUntilArranged lets the header exist before columnTitled looks for "Course Name".
    QTest::mouseClick(search->queryButton(), Qt::LeftButton);
    search->query()->waitForReading();
    ResultGrid* grid = search->grid();
    grid->waitUntilArranged();
    const int course = columnTitled(grid, QStringLiteral("Course Name"));
    if (course >= 0) {
        grid->groupBy(course);
        grid->waitUntilArranged();
        // Depth 0 opens only the top-level course groups, so their event rows show under each
        // course.
        grid->view()->expandToDepth(0);
    }
    shooter.save(&window, QStringLiteral("search-grouped"));

    // The lowest employee number is used, so the same employee is shown every time on the same
    // data.
    const QString employee =
        Sql::scalar(connection->database(), QStringLiteral("SELECT MIN(EmployeeNo) FROM dbo.Employee"), {})
            .toString();
    InfoReport report(ReportSources::Report::Employee, connection->database(), connection->dialect());
    report.setKey(employee);
    // One loaded template feeds both the preview and the designer below.
    const LoadedTemplate layout = report.loadTemplate(QStringLiteral("Default"), QString());
    ReportPreview preview(InfoReport::layout(layout, report.readData(), QDate::currentDate()),
                          QStringLiteral("Employee"));
    // Clears any maximized or full-screen state so the resize gives the fixed 1280x800 size.
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(mainWindowSize);
    preview.show();
    shooter.save(&preview, QStringLiteral("report-preview"));

    ReportDesigner designer;
    designer.start(layout.layout, QString(), QStringLiteral("screenshot"));
    designer.setReportData(report.readData());
    designer.resize(mainWindowSize);
    designer.show();
    Shooter::settle();
    shooter.save(&designer, QStringLiteral("report-designer"));

    // The import wizard on a small file of new employees: the preview, then the fields.
    QTemporaryDir files;
    // The file lives in a temporary folder that is removed when `files` goes out of scope, after
    // the wizard is closed.
    const QString staff = files.filePath(QStringLiteral("new-staff.csv"));
    QFile csv(staff);
    // Semicolon-separated fields with CRLF line ends: a header row, then three employees.
    if (csv.open(QIODevice::WriteOnly))
        csv.write("Employee No;Name;Hire Start Date;City;E-Mail\r\n"
                  "N-101;Aoife Byrne;3/2/2026;Cork;aoife.byrne@example.com\r\n"
                  "N-102;Ciaran Walsh;3/9/2026;Galway;ciaran.walsh@example.com\r\n"
                  "N-103;Niamh Kelly;4/1/2026;Limerick;niamh.kelly@example.com\r\n");
    csv.close();
    TImportWizard wizard(*module.EmployeeTable, employeeImportFields(), user.UserName, &window);
    wizard.resize(900, 640);
    wizard.show();
    wizard.findChild<QLineEdit*>(QStringLiteral("FileEdit"))->setText(staff);
    // The first next() leaves the file page for the preview and the second reaches the fields
    // page, matching the two shots.
    wizard.next();
    Shooter::settle();
    shooter.save(&wizard, QStringLiteral("import-preview"));
    wizard.next();
    Shooter::settle();
    shooter.save(&wizard, QStringLiteral("import-fields"));
    // Cancels the wizard once both pictures are taken.
    wizard.reject();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    // The argument list includes the program name, so exactly one output folder must be given.
    // Exit code 2 means wrong usage; 1 means setup failed or a picture could not be saved.
    if (arguments.size() != 2) {
        QTextStream(stderr) << "Usage: skillory-screenshots OUTPUT-FOLDER" << Qt::endl;
        return 2;
    }
    // In test mode QStandardPaths points at test locations, away from the user's real folders.
    QStandardPaths::setTestModeEnabled(true);
    PasswordHasher::useCheapestLimitsForTests();
    QTemporaryDir personal;
    // Personal settings go into a temporary file that is removed when main returns.
    PersonalSettings::setPath(personal.filePath(QStringLiteral("personal.ini")));
    QDir folder(arguments.at(1));
    // mkpath(".") also creates missing parent folders, and it succeeds when the folder already
    // exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "Cannot make " << folder.path() << Qt::endl;
        return 1;
    }

    Shooter shooter(folder);
    const std::unique_ptr<TestDatabase> database = TestDatabase::withDemoData(QStringLiteral("shots"));
    // The administrator is added before any window is opened.
    addAdministrator(*database);
    shootLogin(shooter, *database);
    shootMainWindow(shooter, *database);
    return shooter.ok() ? 0 : 1;
}
