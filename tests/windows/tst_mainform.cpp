// The main window signed in as users with different rights, on the demo sample data.
#include "FailureScreenshots.h"
#include "Modal.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/ScreenKeys.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "settings/ProgramFolder.h"
#include "widgets/EventCalendarView.h"
#include "widgets/FieldBinding.h"
#include "widgets/LocalPageView.h"
#include "windows/TCalendarPanel.h"
#include "windows/TImportWizard.h"
#include "windows/TMainForm.h"
#include "windows/TTaskPanel.h"
#include "windows/TUsersPage.h"

#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Test fixture for the main window. Each private slot is a Qt Test function, with init and cleanup
// run around it, so every test gets its own database copy, connection, data module and window.
// cleanup tears these down in the reverse of the order they were built.
class TestMainForm : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    // Connection to this test's copy of the demo data. The module reads through it, and the tests
    // query it directly to prove that a change reached the database rather than only the record in
    // memory.
    std::unique_ptr<TrainingDatabase> conn;
    // The same message set goes to both the data module and the window, so the prompt texts
    // compared below come from it.
    MsgLangRes messages = BuiltInMessages::mainWindow();
    // Records every prompt as "kind: text" in shown, for example "message: Access denied!" or
    // "confirm: …". Confirmations are answered from answers, so tests can check which prompts
    // appeared and steer their outcome.
    ScriptedPrompt prompt;
    // Built anew by each open call. The window keeps only the raw pointer module.get(), so the
    // module must outlive the window.
    std::unique_ptr<TTrainingDataModule> module;
    std::unique_ptr<TMainForm> window;

    // Builds a data module for the given user on the current connection, then the window on that
    // module, shows it and waits until it is exposed. A window that never gets exposed only logs a
    // warning. The returned reference stays valid until the next open or cleanup.
    TMainForm& open(const SignedInUser& user) {
        module =
            std::make_unique<TTrainingDataModule>(conn->database(), conn->dialect(), user, messages, prompt);
        window = std::make_unique<TMainForm>(module.get(), user, messages);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("main window not exposed");
        return *window;
    }
    // Looks up one toolbar action of a named record page in the window last opened, so open must
    // have run first.
    QAction* action(const QString& page, RecordToolbar::Action which) {
        return window->recordPage(page)->toolbar()->action(which);
    }

private slots:
    // Each test function works on its own copy of the demo data.
    void init() {
        // Each test function gets a fresh demo copy, so inserts, deletes and posts in one test
        // never reach another.
        testDb = TestDatabase::withDemoData(QStringLiteral("ui"));
        conn = testDb->connect(QStringLiteral("TrainingDM"));
    }
    // Reverse order of construction: the window holds a raw pointer to the module, and the module
    // works on the connection's database, so each one goes before the thing it uses.
    void cleanup() {
        window.reset();
        module.reset();
        // Clears both shown and answers, so prompt counts in the next test start at zero.
        prompt = ScriptedPrompt();
        conn.reset();
        testDb.reset();
    }

    // Signed in with full rights, the window shows every panel with its caption and data. One
    // screenshot is taken per panel, each named after the dock's object name.
    void everyPanelShowsItsRecords() {
        FailureScreenshots shots;
        TMainForm& form = open(userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")));
        // The Quiz dock exists but starts hidden.
        QVERIFY(!form.dock(TMainForm::Panel::Quiz)->isVisible());
        QCOMPARE(form.windowTitle(), QStringLiteral("Zorvek Skillory 3.5"));
        const auto* eventNo = form.recordPage(QStringLiteral("EventPage"))
                                  ->findChild<QLineEdit*>(QStringLiteral("EventNoEdit"));
        // The EventNo editor mirrors the current event record. The next check rules out the case
        // where both are empty and the comparison would pass trivially.
        QCOMPARE(eventNo->text(), module->EventTable->text(QStringLiteral("EventNo")));
        QVERIFY(!eventNo->text().isEmpty());
        const QStringList captions{"Requests",     "Training Events", "Courses", "Employee",
                                   "Descriptions", "Calendar",        "Tasks"};
        for (TMainForm::Panel panel :
             {TMainForm::Panel::Requests, TMainForm::Panel::TrainingEvents, TMainForm::Panel::Courses,
              TMainForm::Panel::Employee, TMainForm::Panel::Descriptions, TMainForm::Panel::Calendar,
              TMainForm::Panel::Tasks}) {
            QDockWidget* dock = form.dock(panel);
            // The Tasks tab also shows how many tasks there are.
            QVERIFY2(captions.contains(dock->windowTitle().section(QStringLiteral(" ("), 0, 0)),
                     qPrintable(dock->windowTitle()));
            // Raising the dock and processing events lets the switched tab paint before the
            // screenshot is taken.
            dock->raise();
            QCoreApplication::processEvents();
            shots.take(&form, QStringLiteral("panel-%1").arg(dock->objectName()));
        }
        // The Descriptions panel must hold exactly these tabs, in this order.
        QTabWidget* descriptions = form.pages(TMainForm::Panel::Descriptions);
        QStringList tabs;
        for (int i = 0; i < descriptions->count(); ++i)
            tabs << descriptions->tabText(i);
        QCOMPARE(tabs, (QStringList{"Positions", "Classrooms", "Instructors", "Resources", "Training Types",
                                    "Event Types", "Departments", "Users", "History"}));
        // The trailing space in "Event Query " is part of the expected tab text, because QCOMPARE
        // matches exactly.
        QCOMPARE(form.pages(TMainForm::Panel::TrainingEvents)->tabText(1), QStringLiteral("Event Query "));
    }

    // Runs navigation, edit, insert, cancel and refresh on every record page, and checks that each
    // one ends in Browse without showing any prompt.
    void everyRecordActionWorksOnEveryPage() {
        TMainForm& form = open(userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")));
        const QList<RecordPage*> pages = form.findChildren<RecordPage*>();
        // The page count is fixed at 13, so adding or removing a record page means changing this
        // number.
        QCOMPARE(pages.size(), 13);
        using A = RecordToolbar;
        for (RecordPage* page : pages) {
            DataSet* dataSet = page->dataSet();
            QVERIFY2(dataSet, qPrintable(page->objectName()));
            // Disabled actions are skipped, not forced. For example, First on the first record
            // stays disabled and is never triggered.
            const auto press = [&](A::Action which) {
                QAction* action = page->toolbar()->action(which);
                if (action->isEnabled())
                    action->trigger();
            };
            // Edit and Insert are each followed by Cancel, so no change is pending when Refresh
            // runs. Refresh with typed changes would ask first, which would break the empty-prompt
            // check below.
            for (A::Action which :
                 {A::Last, A::Prior, A::First, A::Next, A::Edit, A::Cancel, A::Insert, A::Cancel, A::Refresh})
                press(which);
            QVERIFY2(dataSet->state() == DataSet::State::Browse, qPrintable(page->objectName()));
        }
        QVERIFY(prompt.shown.isEmpty());
        // Every page shows a record of the demo data, which holds no users.
        for (RecordPage* page : pages)
            if (page->objectName() != QLatin1String("UsersPage"))
                QVERIFY2(!page->dataSet()->isEmpty(), qPrintable(page->objectName()));
    }

    // The Calendar and Tasks panels are live unless an administrator placed a page of that name
    // beside the program.
    void calendarAndTasksAreLiveUnlessAPageIsPlaced_data() {
        // An empty string means no page file is written, so both panels should be live.
        QTest::addColumn<QString>("placed");
        QTest::newRow("no page") << QString();
        QTest::newRow("calendar page") << QStringLiteral("calendar.html");
        QTest::newRow("tasks page") << QStringLiteral("tasks.html");
    }
    void calendarAndTasksAreLiveUnlessAPageIsPlaced() {
        QFETCH(QString, placed);
        // The temporary folder and any page in it are removed when the test function returns.
        QTemporaryDir folder;
        // The program folder is set before the window is built, because the choice of panel is
        // checked right after construction. It is cleared straight after open, so later tests see
        // no placed page.
        ProgramFolder::setPath(folder.path());
        if (!placed.isEmpty()) {
            QFile page(folder.filePath(placed));
            QVERIFY(page.open(QIODevice::WriteOnly));
            page.write("<html><body><p>Our own page</p></body></html>");
        }
        TMainForm& form = open(userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")));
        ProgramFolder::setPath(QString());
        QWidget* calendar = form.dock(TMainForm::Panel::Calendar)->widget();
        QWidget* tasks = form.dock(TMainForm::Panel::Tasks)->widget();
        // Each data row places at most one page, so at most one of these two flags is true.
        const bool ownCalendar = placed == QLatin1String("calendar.html");
        const bool ownTasks = placed == QLatin1String("tasks.html");
        // A placed page replaces only its own panel with a LocalPageView. The other panel stays
        // the live widget.
        QCOMPARE(qobject_cast<LocalPageView*>(calendar) != nullptr, ownCalendar);
        QCOMPARE(qobject_cast<TCalendarPanel*>(calendar) != nullptr, !ownCalendar);
        QCOMPARE(qobject_cast<LocalPageView*>(tasks) != nullptr, ownTasks);
        QCOMPARE(qobject_cast<TTaskPanel*>(tasks) != nullptr, !ownTasks);
        // Whichever panel shows a placed page must display that file's text.
        if (ownCalendar || ownTasks)
            QVERIFY(qobject_cast<LocalPageView*>(ownCalendar ? calendar : tasks)
                        ->toPlainText()
                        .contains(QStringLiteral("Our own page")));
        // Only the live task panel is checked. waitForCounts is called before total is read, and
        // the dock title must then carry that same total in parentheses.
        if (auto* live = qobject_cast<TTaskPanel*>(tasks)) {
            live->waitForCounts();
            QVERIFY(live->total() > 0); // the demo data has work waiting
            QCOMPARE(form.dock(TMainForm::Panel::Tasks)->windowTitle(),
                     QStringLiteral("Tasks (%1)").arg(live->total()));
        }
    }

    // A double-click on an event in the calendar shows it on the Training Events page.
    void calendarOpensTheEventOnItsPage() {
        // Double-clicking an event tile in the calendar's agenda view moves the event table to
        // that event and brings the Training Events page forward.
        TMainForm& form = open(userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")));
        auto* calendar = qobject_cast<TCalendarPanel*>(form.dock(TMainForm::Panel::Calendar)->widget());
        QVERIFY(calendar);
        form.dock(TMainForm::Panel::Calendar)->raise();
        // The first event is read and the table is then moved to the last one. This way the
        // double-click has to move the cursor back, and the later comparison cannot pass just
        // because the table was already on that record.
        module->EventTable->first();
        const QString eventNo = module->EventTable->text(QStringLiteral("EventNo"));
        const QDate start =
            module->EventTable->value(QStringLiteral("ScheduledStartDate")).toDateTime().date();
        module->EventTable->last();
        QVERIFY(start.isValid());
        EventCalendarView* view = calendar->view();
        view->setMode(EventCalendarView::Mode::Agenda); // every event of the month has its line
        view->setAnchor(start);
        // tileCentre gives the point of that event's tile on its start date, and the double-click
        // lands there.
        QTest::mouseDClick(view, Qt::LeftButton, {}, view->tileCentre(eventNo, start));
        QCOMPARE(module->EventTable->text(QStringLiteral("EventNo")), eventNo);
        QCOMPARE(form.pages(TMainForm::Panel::TrainingEvents)->currentWidget(),
                 form.recordPage(QStringLiteral("EventPage")));
        // Tabbed docks are shown through tab bars that QMainWindow creates, so every tab bar is
        // searched for one whose current tab is the Training Events dock.
        bool raised = false;
        for (QTabBar* bar : form.findChildren<QTabBar*>())
            raised = raised || bar->tabText(bar->currentIndex()) == QLatin1String("Training Events");
        QVERIFY(raised);
    }

    // Screen rights of "None" hide pages: the Requests tabs become invisible, and the Courses and
    // Descriptions pages are not created at all. An empty right hides nothing.
    void noneHidesScreens() {
        TMainForm& form = open(userWith(QStringLiteral("Bob"), QStringLiteral("Read only"),
                                        {{ScreenKeys::TrainingRequests, QStringLiteral("None")},
                                         {ScreenKeys::Courses, QStringLiteral("None")},
                                         {ScreenKeys::Descriptions, QStringLiteral("None")},
                                         {ScreenKeys::Employee, QString()}}));
        QTabWidget* requests = form.pages(TMainForm::Panel::Requests);
        QVERIFY(requests);
        // Both Requests tabs are hidden, but their tab widget still exists.
        QVERIFY(!requests->isTabVisible(0));
        QVERIFY(!requests->isTabVisible(1));
        QVERIFY(form.pages(TMainForm::Panel::TrainingEvents)->isTabVisible(0));
        QVERIFY(!form.pages(TMainForm::Panel::Courses));
        QVERIFY(!form.pages(TMainForm::Panel::Descriptions));
        // The Users page sits on the Descriptions panel ("Users" is one of its tabs), so it goes
        // with Descriptions.
        QVERIFY(!form.usersPage());
        QVERIFY(form.pages(TMainForm::Panel::Employee)); // an empty right hides nothing
        QVERIFY(form.dock(TMainForm::Panel::Courses));   // the panel itself stays
    }

    // The Events toolbar enables only the actions that fit the current record position and editing
    // state.
    void toolbarFollowsTheRecordState() {
        open(userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")));
        const QString page = QStringLiteral("EventPage");
        using A = RecordToolbar;
        // Events open on their last record.
        QVERIFY(!action(page, A::Next)->isEnabled());
        // Next and Last are disabled because the table opens on its last record. Prior is enabled,
        // and Post has nothing to store.
        QVERIFY(!action(page, A::Last)->isEnabled());
        QVERIFY(action(page, A::Prior)->isEnabled());
        QVERIFY(!action(page, A::Post)->isEnabled());
        // During an insert only Post and Cancel make sense. A second Insert or an Edit stays
        // disabled until the insert is cancelled or posted.
        action(page, A::Insert)->trigger();
        QCOMPARE(module->EventTable->state(), DataSet::State::Insert);
        QVERIFY(action(page, A::Post)->isEnabled());
        QVERIFY(action(page, A::Cancel)->isEnabled());
        QVERIFY(!action(page, A::Insert)->isEnabled());
        QVERIFY(!action(page, A::Edit)->isEnabled());
        action(page, A::Cancel)->trigger();
        QCOMPARE(module->EventTable->state(), DataSet::State::Browse);
        // Moving to the first record disables First and Prior and enables Next.
        action(page, A::First)->trigger();
        QVERIFY(!action(page, A::First)->isEnabled());
        QVERIFY(!action(page, A::Prior)->isEnabled());
        QVERIFY(action(page, A::Next)->isEnabled());
    }

    // A read-only user gets "Access denied!" for Edit, and typing into a bound editor neither
    // changes the text nor leaves Browse.
    void readOnlyRefusesEditingAndTyping() {
        TMainForm& form = open(userWith(QStringLiteral("Reader"), QStringLiteral("Read only")));
        const QString title = module->EventTable->text(QStringLiteral("EventTitle"));
        action(QStringLiteral("EventPage"), RecordToolbar::Edit)->trigger();
        QCOMPARE(prompt.shown, QStringList{QStringLiteral("message: Access denied!")});
        QCOMPARE(module->EventTable->state(), DataSet::State::Browse);
        auto* name = form.recordPage(QStringLiteral("EventPage"))
                         ->findChild<QLineEdit*>(QStringLiteral("EventNameEdit"));
        // The refused key press adds a second prompt, which the size check of 2 below counts.
        QTest::keyClicks(name, QStringLiteral("X"));
        QCOMPARE(name->text(), title);
        QCOMPARE(module->EventTable->state(), DataSet::State::Browse);
        QCOMPARE(prompt.shown.size(), 2);
    }

    // Typing into a bound editor puts the record into Edit. A non-numeric value is flagged at its
    // field, and Post writes the valid values to the database.
    void typingEntersEditAndPostStores() {
        TMainForm& form = open(userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")));
        RecordPage* page = form.recordPage(QStringLiteral("EventPage"));
        auto* name = page->findChild<QLineEdit*>(QStringLiteral("EventNameEdit"));
        // The first change typed into the editor switches the table to Edit, and the value reaches
        // the record at once, before any Post.
        name->clear();
        QTest::keyClicks(name, QStringLiteral("Forklift refresher"));
        QCOMPARE(module->EventTable->state(), DataSet::State::Edit);
        QCOMPARE(module->EventTable->text(QStringLiteral("EventTitle")),
                 QStringLiteral("Forklift refresher"));
        auto* cost = page->findChild<QLineEdit*>(QStringLiteral("BudgetCostEdit"));
        cost->clear();
        // "12x" does not parse as a number, so the binding turns invalid and carries a non-empty
        // hint.
        QTest::keyClicks(cost, QStringLiteral("12x"));
        // A letter in a number is marked at the field and never stored.
        QVERIFY(!page->binding(QStringLiteral("BudgetCost"))->isValid());
        QVERIFY(!page->binding(QStringLiteral("BudgetCost"))->hint().isEmpty());
        cost->clear();
        // The value is typed in the current locale's format (under a comma-decimal locale, 250.5
        // becomes "250,5"), matching how the field parses it.
        QTest::keyClicks(cost, QLocale().toString(250.5));
        // After Post, both columns are read back from the database by EventNo, which proves the
        // row was written and not just kept in memory.
        page->toolbar()->action(RecordToolbar::Post)->trigger();
        QCOMPARE(module->EventTable->state(), DataSet::State::Browse);
        const QString eventNo = module->EventTable->text(QStringLiteral("EventNo"));
        QCOMPARE(Sql::scalar(conn->database(),
                             QStringLiteral("SELECT EventTitle FROM dbo.TrainingEvent WHERE EventNo = ?"),
                             {eventNo})
                     .toString(),
                 QStringLiteral("Forklift refresher"));
        QCOMPARE(Sql::scalar(conn->database(),
                             QStringLiteral("SELECT BudgetCost FROM dbo.TrainingEvent WHERE EventNo = ?"),
                             {eventNo})
                     .toDouble(),
                 250.5);
    }

    // Posting a request that lacks required fields shows a warning naming them, then keeps the
    // insert open with the typed employee number.
    void requestWithoutCourseCodeKeepsWhatWasTyped() {
        TMainForm& form = open(userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")));
        RecordPage* page = form.recordPage(QStringLiteral("RequestPage"));
        page->toolbar()->action(RecordToolbar::Insert)->trigger();
        auto* employee = page->findChild<QLineEdit*>(QStringLiteral("EmployeeNoEdit"));
        QTest::keyClicks(employee, QStringLiteral("E0001"));
        page->toolbar()->action(RecordToolbar::Post)->trigger();
        // The warning lists the missing fields between braces, separated by semicolons. The
        // comparison is exact, so any change in the message text fails it.
        QCOMPARE(
            prompt.shown.last(),
            QStringLiteral("warning: You must enter all required fields ? --> {Course Code;Instructor}"));
        QCOMPARE(module->RequestTable->state(), DataSet::State::Insert);
        QCOMPARE(employee->text(), QStringLiteral("E0001"));
    }

    // A page's pick and detail buttons are enabled only while that same page is editing.
    void pickAndDetailButtonsFollowEditing() {
        TMainForm& form = open(userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")));
        RecordPage* events = form.recordPage(QStringLiteral("EventPage"));
        const auto buttons = events->editingButtons();
        // This is a lower bound only, so adding more buttons does not break the test.
        QVERIFY(buttons.size() >= 12); // seven "?", two lists of two, "Create resources"
        const auto allEnabled = [&](bool enabled) {
            return std::all_of(buttons.begin(), buttons.end(),
                               [&](QAbstractButton* b) { return b->isEnabled() == enabled; });
        };
        QVERIFY(allEnabled(false));
        events->toolbar()->action(RecordToolbar::Edit)->trigger();
        QVERIFY(allEnabled(true));
        events->toolbar()->action(RecordToolbar::Cancel)->trigger();
        QVERIFY(allEnabled(false));
        // Another page's editing leaves these alone.
        form.recordPage(QStringLiteral("CoursePage"))->toolbar()->action(RecordToolbar::Edit)->trigger();
        QVERIFY(allEnabled(false));
        QVERIFY(
            form.recordPage(QStringLiteral("CoursePage"))->pickButton(QStringLiteral("Type"))->isEnabled());
    }

    // The user name is compared case-sensitively: only "Admin" may import, "Admin" and "admin" may
    // administer users, and "ADMIN" may do neither.
    void importAndUserAdministrationByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("import");
        QTest::addColumn<bool>("administration");
        QTest::newRow("Admin") << "Admin" << true << true;
        QTest::newRow("admin") << "admin" << false << true;
        QTest::newRow("ADMIN") << "ADMIN" << false << false;
        QTest::newRow("Bob") << "Bob" << false << false;
    }
    void importAndUserAdministrationByName() {
        QFETCH(QString, name);
        QFETCH(bool, import);
        QFETCH(bool, administration);
        // Every row signs in with Insert/Delete, so only the name decides the outcome.
        TMainForm& form = open(userWith(name, QStringLiteral("Insert/Delete")));
        QCOMPARE(form.recordPage(QStringLiteral("EmployeePage"))
                     ->pageButton(RecordPage::PageButton::Import)
                     ->isEnabled(),
                 import);
        TUsersPage* users = form.usersPage();
        // isVisibleTo(users) checks visibility relative to the page itself, so the result does not
        // depend on whether the Users tab is currently on screen.
        QCOMPARE(users->rightsGroup()->isVisibleTo(users), administration);
        QCOMPARE(users->toolbar()->isVisibleTo(users), administration);
        // Every user sees the same five right levels, in this order.
        QCOMPARE(users->levels(), (QStringList{"None", "Read only", "Insert", "Update", "Insert/Delete"}));
    }

    // Keys pressed where the user clicked into the Users page: only an administrator's reach it.
    void userAdministrationIsOutOfReachOfOthers_data() {
        // reaches says whether keys typed on the Users page can move, delete, insert, edit or
        // store user rows.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("reaches");
        QTest::newRow("Read only user") << "Reader" << false;
        QTest::newRow("Insert/Delete user") << "Boss" << false;
        QTest::newRow("administrator") << "admin" << true;
    }
    void userAdministrationIsOutOfReachOfOthers() {
        QFETCH(QString, name);
        QFETCH(bool, reaches);
        // The dialect supplies the table name in the form the connected database expects, so the
        // raw statements below match it.
        const QString users = conn->dialect().table(QStringLiteral("User"));
        // The table is emptied and refilled with exactly four known users, so the row count is 4
        // to begin with and the rows start Amy, Ben, Cid.
        Sql::run(conn->database(), QStringLiteral("DELETE FROM %1").arg(users));
        for (const char* user : {"Amy", "Ben", "Cid", "Dee"})
            Sql::run(conn->database(), QStringLiteral("INSERT INTO %1 (UserName) VALUES (?)").arg(users),
                     {QString::fromLatin1(user)});
        // Counts user rows straight from the database, independent of what the page shows.
        const auto userCount = [&] {
            return Sql::scalar(conn->database(), QStringLiteral("SELECT count(*) FROM %1").arg(users))
                .toInt();
        };

        // Reader signs in read-only, and the others with Insert/Delete. Only "admin" holds user
        // administration, as the name table above shows.
        TMainForm& form =
            open(userWith(name, name == QLatin1String("Reader") ? QStringLiteral("Read only")
                                                                : QStringLiteral("Insert/Delete")));
        TUsersPage* page = form.usersPage();
        // The Users tab is brought forward and the window is activated, so the key clicks go to a
        // widget in this window.
        form.dock(TMainForm::Panel::Descriptions)->raise();
        form.pages(TMainForm::Panel::Descriptions)->setCurrentWidget(page);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("UsersPageScroll"));
        // A click inside the scroll area's viewport puts keyboard focus on the Users page.
        QTest::mouseClick(scroll->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        // Keys go to the widget that has focus, or to the form when no widget has it.
        const auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : static_cast<QWidget*>(&form), Qt::Key(key), modifiers);
        };
        DataSet& rows = *module->AuthorityTable;
        QCOMPARE(rows.text(QStringLiteral("UserName")), QStringLiteral("Amy"));
        // Two PageDown presses move Amy → Ben → Cid when they reach the rows. Otherwise the cursor
        // stays on Amy.
        press(Qt::Key_PageDown);
        press(Qt::Key_PageDown);
        QCOMPARE(rows.text(QStringLiteral("UserName")),
                 reaches ? QStringLiteral("Cid") : QStringLiteral("Amy"));
        // For the administrator this deletes Cid, so the count drops from 4 to 3.
        press(Qt::Key_Delete, Qt::ControlModifier); // the scripted prompt answers Yes
        QCOMPARE(userCount(), reaches ? 3 : 4);
        // Insert and F2 each leave Browse only for the administrator. cancel after each one
        // returns to Browse, so the next key starts from the same state.
        for (int key : {int(Qt::Key_Insert), int(Qt::Key_F2)}) {
            press(key);
            QCOMPARE(rows.state() != DataSet::State::Browse, reaches);
            rows.cancel();
        }
        // Ctrl+S must not change the row count for anyone, since the earlier inserts and edits
        // were cancelled.
        press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(userCount(), reaches ? 3 : 4);
        // Neither the editors of a user nor its rights can be reached.
        for (QWidget* input :
             {page->editor(QStringLiteral("UserName")), static_cast<QWidget*>(page->passwordBox()),
              static_cast<QWidget*>(page->rightsGrid())})
            QCOMPARE(input->isEnabled(), reaches);
        // For other users, every toolbar action is disabled. The administrator's actions are not
        // checked here.
        for (int i = 0; i < RecordToolbar::ActionCount; ++i)
            if (!reaches)
                QVERIFY(!page->toolbar()->action(RecordToolbar::Action(i))->isEnabled());
        // Keys from other users are ignored without any prompt, not refused with a message.
        if (!reaches)
            QVERIFY(prompt.shown.isEmpty());
    }

    // Pages hidden by a "None" right, and the quiz page, are also locked: no toolbar action or
    // line edit on them can be used.
    void hiddenPagesAreLockedAsWell() {
        TMainForm& form = open(userWith(QStringLiteral("Bob"), QStringLiteral("Insert/Delete"),
                                        {{ScreenKeys::TrainingRequests, QStringLiteral("None")},
                                         {ScreenKeys::TrainingEvents, QStringLiteral("None")}}));
        // The quiz is nobody's; None hides requests and events.
        for (const char* name : {"RequestPage", "EventPage", "QuizPage"}) {
            RecordPage* page = form.recordPage(QString::fromLatin1(name));
            QVERIFY2(page->isLockedOut(), name);
            for (int i = 0; i < RecordToolbar::ActionCount; ++i) {
                // updateActions runs before each check, and the actions must still be disabled, so
                // recomputing action states never enables them on a locked page.
                page->toolbar()->updateActions(); // state changes never enable them again
                QVERIFY2(!page->toolbar()->action(RecordToolbar::Action(i))->isEnabled(), name);
            }
            for (auto* input : page->findChildren<QLineEdit*>())
                QVERIFY2(!input->isEnabled(), qPrintable(input->objectName()));
        }
        // A page with no "None" right stays unlocked, and Insert/Delete enables its Insert action.
        RecordPage* courses = form.recordPage(QStringLiteral("CoursePage"));
        QVERIFY(!courses->isLockedOut());
        QVERIFY(courses->toolbar()->action(RecordToolbar::Insert)->isEnabled());
    }

    // Editing a trainee grid cell puts the trainee table into Edit. Moving to another row posts
    // it, and a non-numeric score is refused at the cell with one warning.
    void gridRowsAreStoredWhenTheCursorLeavesThem() {
        TMainForm& form = open(userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")));
        auto* grid = form.recordPage(QStringLiteral("EventPage"))
                         ->findChild<DataGrid*>(QStringLiteral("TraineesGrid"));
        QAbstractItemModel* model = grid->model();
        // At least two rows are needed so the cursor can leave row 0.
        QVERIFY(model->rowCount() >= 2);
        // The trainee of row 0 is read before the edit, and it serves with EventNo as the key of
        // the database check.
        const QString trainee = module->EventTraineeTable->valueAt(0, QStringLiteral("Trainee")).toString();
        // Column 1 is the Score1 column, as the database check and the "1.Score" warning show.
        // setData returns true when the value is accepted.
        QVERIFY(model->setData(model->index(0, 1), QLocale().toString(77.5), Qt::EditRole));
        QCOMPARE(module->EventTraineeTable->state(), DataSet::State::Edit);
        QCOMPARE(model->index(0, 1).data().toString(), QLocale().toString(77.5));
        // Moving the current index to another row posts the edited row, and the table goes back to
        // Browse.
        grid->setCurrentIndex(model->index(1, 1));
        QCOMPARE(module->EventTraineeTable->state(), DataSet::State::Browse);
        QCOMPARE(
            Sql::scalar(conn->database(),
                        QStringLiteral(
                            "SELECT Score1 FROM dbo.TrainingEventTrainee WHERE EventNo = ? AND Trainee = ?"),
                        {module->EventTable->value(QStringLiteral("EventNo")), trainee})
                .toDouble(),
            77.5);
        // A letter is no score: refused at the cell, nothing changes.
        QVERIFY(!model->setData(model->index(1, 1), QStringLiteral("abc"), Qt::EditRole));
        // The refused value adds exactly one prompt, a warning that names the score column.
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY2(prompt.shown.first().startsWith(QStringLiteral("warning: 1.Score: ")),
                 qPrintable(prompt.shown.first()));
        QCOMPARE(module->EventTraineeTable->state(), DataSet::State::Browse);
    }

    // Closing with an unposted change asks first. Cancel keeps the window open with the change,
    // Discard closes and keeps the stored title, and Save closes and stores the typed title.
    void closingAsksBeforeATypedChangeIsLost_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("stored");
        QTest::newRow("stay") << int(QMessageBox::Cancel) << false << "";
        QTest::newRow("discard") << int(QMessageBox::Discard) << true << "";
        QTest::newRow("store") << int(QMessageBox::Save) << true << "Typed before closing";
    }
    void closingAsksBeforeATypedChangeIsLost() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QString, stored);
        TMainForm& form = open(userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")));
        const QString eventNo = module->EventTable->text(QStringLiteral("EventNo"));
        const QString before = module->EventTable->text(QStringLiteral("EventTitle"));
        // setValue changes the record in memory without posting, so the database still holds the
        // earlier title.
        module->EventTable->setValue(QStringLiteral("EventTitle"), QStringLiteral("Typed before closing"));
        // Clicks the button given by the row's answer when a modal QMessageBox appears. used()
        // then proves that the question was asked.
        const auto question = whenModal<QMessageBox>(
            [answer](QMessageBox* box) { box->button(QMessageBox::StandardButton(answer))->click(); });
        // close returns false when the close was refused.
        const bool closed = form.close();
        QVERIFY(question->used());
        QCOMPARE(closed, closes);
        const QString title =
            Sql::scalar(conn->database(),
                        QStringLiteral("SELECT EventTitle FROM dbo.TrainingEvent WHERE EventNo = ?"),
                        {eventNo})
                .toString();
        // An empty expected value means the database must still hold the title read before the
        // change.
        QCOMPARE(title, stored.isEmpty() ? before : stored);
        if (!closes)
            QCOMPARE(module->EventTable->text(QStringLiteral("EventTitle")),
                     QStringLiteral("Typed before closing"));
    }

    // Refresh with typed changes asks first: answering drop restores the stored title, and keeping
    // leaves the typed one in an open edit.
    void refreshAsksBeforeDroppingTypedChanges_data() {
        QTest::addColumn<bool>("drop");
        QTest::newRow("keep") << false;
        QTest::newRow("drop") << true;
    }
    void refreshAsksBeforeDroppingTypedChanges() {
        QFETCH(bool, drop);
        TMainForm& form = open(userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")));
        RecordPage* page = form.recordPage(QStringLiteral("EventPage"));
        const QString stored = module->EventTable->text(QStringLiteral("EventTitle"));
        module->EventTable->setValue(QStringLiteral("EventTitle"), QStringLiteral("Typed, not stored"));
        // The single scripted answer is used by the confirmation that Refresh shows.
        prompt.answers = {drop};
        page->toolbar()->action(RecordToolbar::Refresh)->trigger();
        QCOMPARE(prompt.shown,
                 QStringList{QStringLiteral("confirm: Refresh drops the changes you typed into this "
                                            "record and shows it as stored. Drop them?")});
        QCOMPARE(module->EventTable->text(QStringLiteral("EventTitle")),
                 drop ? stored : QStringLiteral("Typed, not stored"));
        // Keeping the changes also keeps the record in editing.
        QCOMPARE(module->EventTable->isEditing(), !drop);
    }

    // Import opens the wizard on the employee table; an employee being edited is saved or
    // cancelled first, so that nothing typed is lost to the import.
    void importOpensTheWizard() {
        open(userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")));
        QAction* import =
            window->recordPage(QStringLiteral("EmployeePage"))->pageButton(RecordPage::PageButton::Import);
        {
            auto wizard = whenModal<TImportWizard>([](TImportWizard* shown) { shown->reject(); });
            import->trigger();
        }
        // append starts a new employee record, so the next Import shows the message instead of the
        // wizard.
        module->EmployeeTable->append();
        auto told = whenModal<QMessageBox>([](QMessageBox* box) {
            QCOMPARE(box->text(),
                     QStringLiteral("Save or cancel the employee being edited before importing."));
            box->accept();
        });
        import->trigger();
        // The import stops at the message and leaves the new employee unsaved and still editing.
        QVERIFY(module->EmployeeTable->isEditing());
        // Cancelling drops the unsaved employee, so no edit is pending when cleanup destroys the
        // window.
        module->EmployeeTable->cancel();
    }

    // Opening the window marks Planned events that start before today as Delayed, and the task
    // panel counts them after that update.
    void overdueEventsAreDelayedWhenTheWindowShows() {
        // One event starts yesterday at 08:00 and one today at 08:00. These rows are inserted
        // before open, so they are present when the window is built.
        Sql::run(conn->database(),
                 QStringLiteral("INSERT INTO dbo.TrainingEvent (EventNo, Status, ScheduledStartDate) VALUES "
                                "('ZZ-LATE', 'Planned', ?)"),
                 {QDateTime(QDate::currentDate().addDays(-1), QTime(8, 0))});
        Sql::run(conn->database(),
                 QStringLiteral("INSERT INTO dbo.TrainingEvent (EventNo, Status, ScheduledStartDate) VALUES "
                                "('ZZ-TODAY', 'Planned', ?)"),
                 {QDateTime(QDate::currentDate(), QTime(8, 0))});
        open(userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete")));
        const auto status = [&](const char* no) {
            return Sql::scalar(conn->database(),
                               QStringLiteral("SELECT Status FROM dbo.TrainingEvent WHERE EventNo = ?"),
                               {QString::fromLatin1(no)})
                .toString();
        };
        // Today's event stays Planned even when the test runs after 08:00, so only days before
        // today count as overdue.
        QCOMPARE(status("ZZ-LATE"), QStringLiteral("Delayed"));
        QCOMPARE(status("ZZ-TODAY"), QStringLiteral("Planned"));
        // The task list counts the events just delayed, not what it read before the update.
        auto* tasks = window->findChild<TTaskPanel*>();
        QVERIFY(tasks);
        tasks->waitForCounts();
        // The expected number is every Delayed event in the database, including any demo rows that
        // were already delayed.
        const int delayed =
            Sql::scalar(conn->database(),
                        QStringLiteral("SELECT COUNT(*) FROM dbo.TrainingEvent WHERE Status = ?"),
                        {QStringLiteral("Delayed")})
                .toInt();
        QCOMPARE(tasks->count(TaskKind::Kind::DelayedEvents), delayed);
    }
};

// QTEST_MAIN supplies main() with an application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
