/*
 * Builds the main window from dock panels tabbed together along the top, each holding a tab area
 * of record and search pages. It wires those pages to one another and to printing, record history,
 * employee import and the data module's editing signals. The constructor runs buildPanels, then
 * FormCreate, which applies the user's rights by hiding tabs or deleting whole page areas. The
 * first show runs FormShow, which swaps the Calendar and Tasks placeholders for their real content
 * and loads the language. docks_, pageAreas_ and editingPages_ are keyed by enum values cast to
 * int, and every later lookup goes through them.
 */
#include "windows/TMainForm.h"

#include "exchange/EmployeeImport.h"
#include "windows/TImportWizard.h"

#include "domain/QualificationAccess.h"
#include "domain/ScreenKeys.h"
#include "engine/ConnectionLoss.h"
#include "i18n/GridTexts.h"
#include "i18n/LanguageFileTranslator.h"
#include "i18n/LanguageSession.h"
#include "i18n/QtOwnTexts.h"
#include "i18n/ReportEngineTexts.h"
#include "lookups/Pickers.h"
#include "settings/ProgramFolder.h"
#include "widgets/ActionGuard.h"
#include "widgets/FormTranslator.h"
#include "widgets/LocalPageView.h"
#include "windows/HelpWindow.h"
#include "windows/TAboutBox.h"
#include "windows/TCalendarPanel.h"
#include "windows/TConflictsPage.h"
#include "windows/TCostsPage.h"
#include "windows/TCoursePage.h"
#include "windows/TDescriptionPage.h"
#include "windows/TEmployeePage.h"
#include "windows/TEventPage.h"
#include "windows/THistoryPage.h"
#include "windows/TInfoReportForms.h"
#include "windows/TQuizPage.h"
#include "windows/TRecertificationDuePage.h"
#include "windows/TReminderAlert.h"
#include "windows/TRequestPage.h"
#include "windows/TSearchPage.h"
#include "windows/TTaskPanel.h"
#include "windows/TTrainingMatrixPage.h"
#include "windows/TUsersPage.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>

// ownPickers_ is declared before pickers_, so it is built first and pickers_ can take its pointer;
// when the caller passes pickers, ownPickers_ stays null and the window owns none.
TMainForm::TMainForm(TTrainingDataModule* module, const SignedInUser& user, const MsgLangRes& messages,
                     Pickers* pickers, QWidget* parent)
    : QMainWindow(parent), module_(module),
      ownPickers_(pickers ? nullptr : std::make_unique<Pickers>(module->database(), module->dialect(), this)),
      pickers_(pickers ? pickers : ownPickers_.get()), user_(user), messages_(messages) {
    setObjectName(QStringLiteral("TMainForm"));
    // Only pickers the window made itself get the module's reading connections; pickers passed in
    // are used as they come.
    if (ownPickers_)
        ownPickers_->setReadingConnections(module->readingConnections());
    setWindowTitle(QStringLiteral("Zorvek Skillory 3.5"));
    resize(825, 701);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks |
                   QMainWindow::AllowNestedDocks);
    setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::North);
    // buildPanels must come before FormCreate, which looks up docks, page areas and the employee
    // page that buildPanels makes.
    buildPanels();
    FormCreate();
    // Centres the window on the primary screen's available area; nothing moves when there is no
    // primary screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The first dock goes to the top area and each later one is tabified onto it, so all panels share
// one tab strip; the dock is stored under the panel's int value for dock().
QDockWidget* TMainForm::addDock(Panel panel, const QString& name, const QString& caption, QWidget* content) {
    auto* dock = new QDockWidget(caption, this);
    dock->setObjectName(name + QStringLiteral("Dock"));
    // Only the Tasks panel may float or move to another edge.
    dock->setFeatures(panel == Panel::Tasks
                          ? QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable
                          : QDockWidget::NoDockWidgetFeatures);
    if (panel != Panel::Tasks)
        dock->setTitleBarWidget(new QWidget(dock)); // the tab already names the panel
    content->setParent(dock);
    dock->setWidget(content);
    if (docks_.isEmpty())
        addDockWidget(Qt::TopDockWidgetArea, dock);
    else
        tabifyDockWidget(docks_.first(), dock);
    docks_.insert(int(panel), dock);
    return dock;
}

// The tab area starts without a parent and becomes the dock's content in addDock; pageAreas_ keeps
// it so FormCreate can later take it out and pages() can find it.
QTabWidget* TMainForm::addPanel(Panel panel, const QString& name, const QString& caption) {
    auto* area = new QTabWidget;
    area->setObjectName(name + QStringLiteral("Pages"));
    addDock(panel, name, caption, area);
    pageAreas_.insert(int(panel), area);
    return area;
}

// Opening a record from the search results switches the area to the given record page, so a search
// always leads back to its editing page.
void TMainForm::addSearchPage(QTabWidget* area, SearchStatements::Page page, QWidget* recordPage) {
    auto* search = new TSearchPage(page, module_, pickers_, user_.UserName, area);
    area->addTab(search, search->layout().caption);
    connect(search, &TSearchPage::recordOpened, area,
            [area, recordPage] { area->setCurrentWidget(recordPage); });
}

void TMainForm::buildPanels() {
    using Kind = TDescriptionPage::Kind;
    QTabWidget* requests = addPanel(Panel::Requests, QStringLiteral("Requests"), QStringLiteral("Requests"));
    auto* requestPage = new TRequestPage(module_, requests);
    requests->addTab(requestPage, requestPage->title());
    addSearchPage(requests, SearchStatements::Page::Requests, requestPage);
    connectPrint(requestPage, ReportSources::Report::TrainingRequest);
    // editingPages_ lets followEditing and showRecordPage find a record page from the module's
    // page value; tabs left out of it get no editing-button toggling.
    editingPages_.insert(int(TTrainingDataModule::Page::Requests), requestPage);

    QTabWidget* events =
        addPanel(Panel::TrainingEvents, QStringLiteral("TrainingEvents"), tr("Training Events"));
    auto* eventPage = new TEventPage(module_, events);
    events->addTab(eventPage, eventPage->title());
    addSearchPage(events, SearchStatements::Page::Events, eventPage);
    // The Scores search opens its records on the same event page as the Events search.
    addSearchPage(events, SearchStatements::Page::Scores, eventPage);
    connectPrint(eventPage, ReportSources::Report::TrainingEvent);
    editingPages_.insert(int(TTrainingDataModule::Page::Events), eventPage);
    auto* costsPage = new TCostsPage(module_, user_.UserName, events);
    events->addTab(costsPage, tr("Costs"));
    auto* conflictsPage = new TConflictsPage(module_, user_.UserName, events);
    events->addTab(conflictsPage, tr("Conflicts"));
    connect(conflictsPage, &TConflictsPage::recordOpened, events,
            [events, eventPage] { events->setCurrentWidget(eventPage); });

    QTabWidget* courses = addPanel(Panel::Courses, QStringLiteral("Courses"), QStringLiteral("Courses"));
    auto* coursePage = new TCoursePage(module_, courses);
    courses->addTab(coursePage, coursePage->title());
    addSearchPage(courses, SearchStatements::Page::Courses, coursePage);
    connectPrint(coursePage, ReportSources::Report::Course);
    editingPages_.insert(int(TTrainingDataModule::Page::Courses), coursePage);

    QTabWidget* quiz = addPanel(Panel::Quiz, QStringLiteral("Quiz"), QStringLiteral("Quiz"));
    auto* quizPage = new TQuizPage(module_, quiz);
    quiz->addTab(quizPage, quizPage->title());
    connectPrint(quizPage, ReportSources::Report::Quiz);
    editingPages_.insert(int(TTrainingDataModule::Page::Quiz), quizPage);

    QTabWidget* employee = addPanel(Panel::Employee, QStringLiteral("Employee"), QStringLiteral("Employee"));
    auto* employeePage = new TEmployeePage(module_, employee);
    employee->addTab(employeePage, employeePage->title());
    addSearchPage(employee, SearchStatements::Page::Employees, employeePage);
    connectPrint(employeePage, ReportSources::Report::Employee);
    editingPages_.insert(int(TTrainingDataModule::Page::Employees), employeePage);

    // The qualification pages live with the courses and open employees on their own panel.
    TQualificationPage* qualificationPages[] = {
        new TTrainingMatrixPage(module_, pickers_, user_, courses),
        new TRecertificationDuePage(module_, pickers_, user_, courses)};
    for (TQualificationPage* page : qualificationPages) {
        courses->addTab(page, page->title());
        connect(page, &TQualificationPage::courseOpened, courses,
                [courses, coursePage] { courses->setCurrentWidget(coursePage); });
        // The employee page lies on another panel, so its dock is raised before the tab is
        // selected there.
        connect(page, &TQualificationPage::employeeOpened, this, [this, employee, employeePage] {
            dock(Panel::Employee)->raise();
            employee->setCurrentWidget(employeePage);
        });
    }

    QTabWidget* descriptions =
        addPanel(Panel::Descriptions, QStringLiteral("Descriptions"), QStringLiteral("Descriptions"));
    auto* positionPage = new TPositionPage(module_, descriptions);
    descriptions->addTab(positionPage, positionPage->title());
    editingPages_.insert(int(TTrainingDataModule::Page::Positions), positionPage);
    // Six description kinds, each its own tab on the Descriptions area.
    for (Kind kind : {Kind::Classrooms, Kind::Instructors, Kind::Resources, Kind::TrainingTypes,
                      Kind::EventTypes, Kind::Departments}) {
        auto* page = new TDescriptionPage(kind, module_, descriptions);
        descriptions->addTab(page, page->title());
    }
    auto* usersPage = new TUsersPage(module_, descriptions);
    descriptions->addTab(usersPage, usersPage->title());
    // Only user administrators get the History page, and it must come after every record page
    // exists because it adds a button to each of them.
    if (user_.administersUsers())
        addHistoryPage(descriptions);

    // Calendar and Tasks get only placeholders that carry their page file name in the "pageFile"
    // property; FormShow replaces them on the first show.
    for (auto [panel, name, caption, file] :
         {std::tuple{Panel::Calendar, "Calendar", "Calendar", "calendar.html"},
          std::tuple{Panel::Tasks, "Tasks", "Tasks", "tasks.html"}}) {
        auto* holder = new QWidget;
        holder->setObjectName(QLatin1String(name) + QStringLiteral("Holder"));
        holder->setProperty("pageFile", QString::fromLatin1(file));
        addDock(panel, QLatin1String(name), QString::fromLatin1(caption), holder);
    }

    // Connects the record pages that exist at this point; a record page made after this loop would
    // not get its actions, Help or About.
    for (RecordPage* page : findChildren<RecordPage*>())
        connectPage(page);
    // The module's editing signals enable or disable the matching page's editing buttons through
    // followEditing.
    connect(module_, &TTrainingDataModule::editingStarted, this,
            [this](TTrainingDataModule::Page page) { followEditing(page, true); });
    connect(module_, &TTrainingDataModule::editingEnded, this,
            [this](TTrainingDataModule::Page page) { followEditing(page, false); });
    // Classrooms added on their page are offered on the event page at once.
    connect(module_->ClassroomTable, &DataSet::dataWritten, eventPage, &TEventPage::loadClassrooms);
}

TMainForm::~TMainForm() = default;

// The administrator's change history, and on every record page "History of this record".
void TMainForm::addHistoryPage(QTabWidget* area) {
    // Puts the history page on the given area and gives every record page a "RecordHistory"
    // toolbar button that opens that record's history.
    auto* history = new THistoryPage(module_, user_.UserName, area);
    area->addTab(history, tr("History"));
    for (RecordPage* page : findChildren<RecordPage*>()) {
        QAction* action =
            page->toolbar()->addButton(QStringLiteral("RecordHistory"), tr("History of this record"),
                                       style()->standardIcon(QStyle::SP_FileDialogInfoView));
        // The page goes with its panel when rights hide the panel.
        connect(action, &QAction::triggered, this,
                [this, page, history = QPointer<THistoryPage>(history), area] {
                    // The QPointer turns to null when the history page is deleted with its area,
                    // and a page without a data set has nothing to show; in both cases the button
                    // does nothing.
                    if (!history || !page->dataSet())
                        return;
                    area->setCurrentWidget(history);
                    // The record page and the history page sit on different panels, so the
                    // Descriptions dock is raised.
                    dock(Panel::Descriptions)->raise();
                    history->showRecordOf(*page->dataSet());
                });
    }
}

// Every record page gets the picker actions plus Help and About, while only the pages passed to
// connectPrint get Print.
void TMainForm::connectPage(RecordPage* page) {
    page->connectActions(pickers_);
    page->connectPageButton(RecordPage::PageButton::Help,
                            [this] { HelpWindow::showTopic(HelpWindow::Overview, this); });
    page->connectPageButton(RecordPage::PageButton::About, [this] { TAboutBox::showModal(this); });
}

void TMainForm::connectPrint(RecordPage* page, ReportSources::Report report) {
    page->connectPageButton(RecordPage::PageButton::Print, [this, report] { printReport(report); });
}

// The report host lives only inside the lambda; the unique_ptr destroys it when the preview
// returns or when the show throws.
void TMainForm::printReport(ReportSources::Report report) {
    ActionGuard::run(this, [&] {
        const std::unique_ptr<TInfoReportHost> host =
            makeInfoReportHost(report, module_, {language_, ProgramFolder::path()}, this);
        // The key must be taken before the show, from whatever record the report's key table
        // stands on at this moment.
        host->setKeyFromCurrentRecord();
        host->showButton()->click(); // the show operation; returns when the preview is closed
    });
}

// A record already in edit on the employee table blocks the import, so the wizard never starts
// over unsaved typing; the wizard then runs modally on that table.
void TMainForm::importEmployees() {
    DataSet& employees = *module_->EmployeeTable;
    if (employees.isEditing()) {
        QMessageBox::information(this, tr("Import"),
                                 tr("Save or cancel the employee being edited before importing."));
        return;
    }
    TImportWizard wizard(employees, employeeImportFields(), user_.UserName, this);
    wizard.exec();
}

void TMainForm::followEditing(TTrainingDataModule::Page page, bool editing) {
    // Pages missing from editingPages_, including those removed with their area, give null here
    // and are ignored.
    if (RecordPage* recordPage = editingPages_.value(int(page)))
        recordPage->setEditingButtonsEnabled(editing);
}

RecordPage* TMainForm::recordPage(const QString& objectName) const {
    // Finds a record page by object name; null when none is found, for instance after rights
    // deleted its area.
    return findChild<RecordPage*>(objectName);
}
TUsersPage* TMainForm::usersPage() const {
    // Returns the first TUsersPage child, or null once the Descriptions area is removed.
    return findChild<TUsersPage*>();
}

void TMainForm::FormCreate() {
    // Requests and events open on their last record.
    ActionGuard::run(this, [this] {
        // Each table moves to its last record before any rights are applied.
        module_->RequestTable->last();
        module_->EventTable->last();
    });
    // The employee page still exists at this point, so Import is connected even if rights delete
    // the employee area a few lines later.
    if (RecordPage* employee = recordPage(QStringLiteral("EmployeePage"))) {
        employee->connectPageButton(RecordPage::PageButton::Import, [this] { importEmployees(); });
        // Import is enabled only for users with the import right; for everyone else the button
        // keeps the state the page gave it.
        if (user_.importsEmployees())
            employee->pageButton(RecordPage::PageButton::Import)->setEnabled(true);
    }

    // The built-in English "None": the language is loaded only when the window shows.
    const QString none = messages_.text(LevelKeys::None);
    // A screen counts as hidden when the user's right for its key equals that "None" text exactly.
    const auto hidden = [&](const QString& key) { return user_.right(key) == none; };
    // A hidden page is locked as well: hiding alone would leave its keys to whatever shows it.
    const auto hideTabs = [](QTabWidget* area) {
        // Every tab is hidden, and every record page among them is also locked out.
        for (int i = 0; i < area->count(); ++i) {
            area->setTabVisible(i, false);
            if (auto* page = qobject_cast<RecordPage*>(area->widget(i)))
                page->lockOut();
        }
    };
    // Requests and Training Events keep their page areas with the tabs hidden, unlike the three
    // panels in the loop below, whose areas are deleted.
    if (hidden(ScreenKeys::TrainingRequests))
        hideTabs(pages(Panel::Requests));
    if (hidden(ScreenKeys::TrainingEvents))
        hideTabs(pages(Panel::TrainingEvents));
    for (auto [key, panel] :
         {std::pair{ScreenKeys::Courses, Panel::Courses}, std::pair{ScreenKeys::Employee, Panel::Employee},
          std::pair{ScreenKeys::Descriptions, Panel::Descriptions}}) {
        if (!hidden(key))
            continue;
        // The whole page area goes; the panel stays, empty.
        QTabWidget* area = pageAreas_.take(int(panel));
        // Entries for pages inside the area leave editingPages_ before the area is deleted, so
        // followEditing and showRecordPage never reach a deleted page.
        for (auto it = editingPages_.begin(); it != editingPages_.end();)
            it = area->isAncestorOf(it.value()) ? editingPages_.erase(it) : std::next(it);
        // The dock gets an empty placeholder named after it, for example "CoursesDockEmpty", and
        // the old area is then deleted explicitly; pages() gives null for this panel from now on.
        auto* empty = new QWidget(dock(panel));
        empty->setObjectName(dock(panel)->objectName() + QStringLiteral("Empty"));
        dock(panel)->setWidget(empty);
        delete area;
    }
    dock(Panel::Quiz)->hide(); // the quiz panel is not shown to anybody, nor used
    // The quiz tabs are hidden and their record page is locked out as well.
    hideTabs(pages(Panel::Quiz));
    // Training Events ends up as the front panel.
    dock(Panel::TrainingEvents)->raise();
}

QWidget* TMainForm::panelContent(Panel panel, const QString& pageFile) {
    // A page an administrator placed beside the program takes the live panel's place.
    if (QFileInfo(ProgramFolder::file(pageFile)).isFile()) {
        auto* view = new LocalPageView(pageFile, dock(panel));
        // The view is named after its dock, so "CalendarDock" becomes "CalendarView".
        view->setObjectName(dock(panel)->objectName().replace(QLatin1String("Dock"), QLatin1String("View")));
        return view;
    }
    if (panel == Panel::Calendar) {
        auto* calendar = new TCalendarPanel(module_, user_, dock(panel));
        connect(calendar, &TCalendarPanel::eventPageWanted, this,
                [this] { showRecordPage(Panel::TrainingEvents); });
        return calendar;
    }
    auto* tasks = new TTaskPanel(module_, user_, dock(panel));
    // tasksCaption_ holds the bare caption, so showTaskTotal can add a count without stacking one
    // count on another.
    tasksCaption_ = dock(panel)->windowTitle();
    connect(tasks, &TTaskPanel::totalChanged, this, &TMainForm::showTaskTotal);
    // The panel's current total is shown at once, before any totalChanged arrives.
    showTaskTotal(tasks->total());
    connect(tasks, &TTaskPanel::recordPageWanted, this, [this](TaskKind::Record record) {
        // Request records go to Requests, Employee records to Employee, and every other record
        // kind to Training Events.
        showRecordPage(record == TaskKind::Record::Request    ? Panel::Requests
                       : record == TaskKind::Record::Employee ? Panel::Employee
                                                              : Panel::TrainingEvents);
    });
    return tasks;
}

// The Tasks tab carries the count of what needs attention after its caption.
void TMainForm::showTaskTotal(int total) {
    // With the caption "Tasks" and a total of 3 the tab reads "Tasks (3)"; with 0 or less it reads
    // "Tasks" alone.
    dock(Panel::Tasks)
        ->setWindowTitle(total > 0 ? QStringLiteral("%1 (%2)").arg(tasksCaption_).arg(total) : tasksCaption_);
}

void TMainForm::showRecordPage(Panel panel) {
    QTabWidget* area = pages(panel);
    // Nothing happens when rights deleted the panel's area; the dock is not raised either.
    if (!area)
        return;
    dock(panel)->raise();
    // Every panel other than Requests and Employee maps to the events page.
    const auto target = panel == Panel::Requests   ? TTrainingDataModule::Page::Requests
                        : panel == Panel::Employee ? TTrainingDataModule::Page::Employees
                                                   : TTrainingDataModule::Page::Events;
    if (RecordPage* page = editingPages_.value(int(target)))
        area->setCurrentWidget(page);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // shown_ makes FormShow run only on the first show; later shows go no further than the base
    // class.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TMainForm::FormShow() {
    for (Panel panel : {Panel::Calendar, Panel::Tasks}) {
        QWidget* holder = dock(panel)->widget();
        // The placeholder's "pageFile" property chooses between the local page and the live panel,
        // and the placeholder is deleted later, once the dock holds the new content.
        dock(panel)->setWidget(panelContent(panel, holder->property("pageFile").toString()));
        holder->deleteLater();
    }
    if (TUsersPage* users = usersPage()) {
        // The levels are read before loadLanguage, from the message table as it stands before the
        // language is loaded.
        QStringList levels;
        for (const QString& key : LevelKeys::all())
            levels << messages_.text(key);
        users->setLevels(levels);
        users->showAdministration(user_.administersUsers());
    }
    loadLanguage();
    // Overdue events are marked with today's date on every first show of the window.
    module_->markOverdueEventsDelayed(QDate::currentDate());
    dock(Panel::TrainingEvents)->raise();
    if (QualificationAccess::maySee(user_, messages_))
        (new TReminderAlert(this))
            ->showFor(module_->database(), module_->dialect(), user_.UserName, QDate::currentDate(), [this] {
                if (auto* due = findChild<TRecertificationDuePage*>()) {
                    dock(Panel::Courses)->raise();
                    pages(Panel::Courses)->setCurrentWidget(due);
                    due->showRows();
                }
            });
}

void TMainForm::setLanguageSession(LanguageSession* session, MsgLangRes* messages) {
    // A null session keeps the current language_; without an active session, loadLanguage does
    // nothing when the window first shows.
    languageSession_ = session;
    translatedMessages_ = messages;
    if (session)
        language_ = session->language().text();
}

// The window's texts, then the message table the rights tests and the status update read from
// now on; for the languages the program carries, the grids' and Qt's own texts as well.
void TMainForm::loadLanguage() {
    if (!languageSession_ || !languageSession_->isActive())
        return;
    // The Tasks tab is translated without its count, which then follows the translated caption.
    const auto* tasks = findChild<TTaskPanel*>();
    // The bare caption goes back on the tab before translation, so the translator sees the
    // untranslated text rather than one with a count.
    if (tasks)
        dock(Panel::Tasks)->setWindowTitle(tasksCaption_);
    FormTranslator(*languageSession_, QStringLiteral("TMainForm")).translate(this);
    if (tasks) {
        // The translated caption becomes the new bare caption, and the count is appended to it
        // again.
        tasksCaption_ = dock(Panel::Tasks)->windowTitle();
        showTaskTotal(tasks->total());
    }
    // The messages are loaded before the connection-loss text below is read, so that text comes
    // out in the loaded language when a table was given.
    if (translatedMessages_)
        languageSession_->loadMessages(*translatedMessages_, QStringLiteral("TMainForm"));
    // Shown for a lost database connection by whatever statement meets it, in any thread.
    ConnectionLoss::setText(messages_.text(QStringLiteral("StrConnectionLost")));
    languageSession_->setMainFormsLoaded();
    // Report engine, grid and Qt texts are installed only for languages that carry their own
    // texts.
    if (languageSession_->language().hasOwnTexts()) {
        QCoreApplication::installTranslator(new ReportEngineTexts(languageSession_->language(), this));
        GridTexts::handOver(messages_);
        QtOwnTexts::install(languageSession_->language());
    }
    // The texts the dialogs, the preview and the wizards ask for from now on.
    auto* translator = new LanguageFileTranslator(*languageSession_, this);
    translator->completeFromCatalogue();
    QCoreApplication::installTranslator(translator);
    languageSession_->save();
}

bool TMainForm::settlePendingEdits() {
    // Each page first commits its typed fields into its data set; the first page that refuses
    // stops the close.
    for (RecordPage* page : findChildren<RecordPage*>())
        if (!page->commitFields())
            return false;
    // Only data sets that are both in edit and modified count as pending, so an unchanged record
    // in edit raises no question.
    std::vector<DataSet*> pending;
    for (DataSet* dataSet : module_->dataSets())
        if (dataSet->isEditing() && dataSet->isModified())
            pending.push_back(dataSet);
    // With nothing pending, the window closes without asking.
    if (pending.empty())
        return true;
    const auto answer = QMessageBox::question(
        this, windowTitle(), tr("Some of the changes you typed are not stored yet. Store them?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // Cancel keeps the window open and leaves every edit as it is.
    if (answer == QMessageBox::Cancel)
        return false;
    for (DataSet* dataSet : pending) {
        if (!dataSet->isEditing())
            continue; // stored with its master already
        // Discard cancels each pending data set; whether a cancel succeeds does not stop the
        // close.
        if (answer == QMessageBox::Discard)
            ActionGuard::run(this, [dataSet] { dataSet->cancel(); });
        else if (!ActionGuard::run(this, [dataSet] { dataSet->post(); }))
            return false; // the change could not be stored: stay, so nothing is lost
    }
    return true;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The close is accepted only when every pending edit was stored or discarded.
    if (settlePendingEdits())
        event->accept();
    else
        event->ignore();
}
