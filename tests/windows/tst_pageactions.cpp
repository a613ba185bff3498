// The pages' buttons on the demo data: "?" pickers, "List", detail add and remove,
// "Create resources", "Create Appointment" and the Users page's password box. The lookups
// themselves are tested on their own; here a scripted picker answers.
#include "Modal.h"
#include "OlderSchema.h"
#include "ScriptedPickers.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/Appointment.h"
#include "domain/PasswordHasher.h"
#include "domain/ScreenKeys.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "lookups/Pickers.h"
#include "lookups/TLookupDialog.h"
#include "settings/PersonalSettings.h"
#include "widgets/AppointmentOpener.h"
#include "widgets/DataGrid.h"
#include "widgets/PanelList.h"
#include "widgets/ResultGrid.h"
#include "windows/TEventPage.h"
#include "windows/TMainForm.h"
#include "windows/TUsersPage.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>

namespace {

// Stands in for the desktop's calendar client: remembers what it was given.
class FakeOpener : public AppointmentOpener {
public:
    // The value open() reports back. False makes the event page add a message saying where the
    // invitation was saved.
    bool opens = true;
    // Every path handed to open(), in call order. The appointment test expects exactly one.
    QStringList opened;
    bool open(const QString& path) override {
        opened << path;
        return opens;
    }
};

// A NULL or absent result comes back as an empty string, which some checks compare against
// directly.
QString scalarText(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values) {
    return Sql::scalar(db, sql, values).toString();
}

} // namespace

// Each test function works on its own copy of the demo data. open() wires the window to scripted
// pickers, so "?" and "List" buttons take their answer from pickers->text, number or date and
// record what they were asked in pickers->asked.
class TestPageActions : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;
    // The built-in English table. Prompt texts compared below are the English ones.
    MsgLangRes messages = BuiltInMessages::mainWindow();
    // Records each shown message as "kind: text" and answers from answers and textAnswers. cleanup
    // replaces it, so the answers and records of one function never reach the next.
    ScriptedPrompt prompt;
    std::unique_ptr<TTrainingDataModule> module;
    std::unique_ptr<ScriptedPickers> pickers;
    std::unique_ptr<TMainForm> window;

    QSqlDatabase db() const { return conn->database(); }

    // The level defaults to Insert/Delete. refusedTraineeAddLeavesNothing passes "Update" to see a
    // refusal. The window gets pickers.get(), so its buttons never open real lookups.
    // realLookupsServeTheButtons builds its window without them.
    RecordPage* open(const QString& page, const QString& level = QStringLiteral("Insert/Delete")) {
        const SignedInUser user = userWith(QStringLiteral("Admin"), level);
        module = std::make_unique<TTrainingDataModule>(db(), conn->dialect(), user, messages, prompt);
        pickers = std::make_unique<ScriptedPickers>(db(), conn->dialect(), nullptr);
        window = std::make_unique<TMainForm>(module.get(), user, messages, pickers.get());
        window->show();
        return window->recordPage(page);
    }

    // The grid in front, in the active window, with the focus: where a person's keys go.
    bool bringToFront(DataGrid* view) {
        for (QWidget* w = view; w; w = w->parentWidget()) {
            if (auto* dock = qobject_cast<QDockWidget*>(w))
                dock->raise();
            if (auto* tabs = qobject_cast<QTabWidget*>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i)->isAncestorOf(view))
                        tabs->setCurrentIndex(i);
        }
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()) || !view->isVisible())
            return false;
        view->setFocus();
        return true;
    }

    // A missing button aborts the whole run with qFatal instead of handing back null. QVERIFY in a
    // helper would only return from the helper. The default type covers the tool buttons, and the
    // appointment button is asked for as a QPushButton.
    template <typename T = QToolButton> T* button(RecordPage* page, const QString& name) {
        T* found = page->findChild<T*>(name);
        if (!found)
            qFatal("no button %s", qPrintable(name));
        return found;
    }

private slots:
    // Standard-paths test mode keeps settings away from the user's real locations. The cheapest
    // hasher limits keep the password tests fast.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        PasswordHasher::useCheapestLimitsForTests();
    }
    // Each test function works on its own copy of the demo data.
    void init() {
        testDb = TestDatabase::withDemoData(QStringLiteral("actions"));
        conn = testDb->connect(QStringLiteral("TrainingDM"));
    }
    // The window goes first, since it was handed module.get() and pickers.get(). The database goes
    // last, after everything that used its connection.
    void cleanup() {
        window.reset();
        pickers.reset();
        module.reset();
        prompt = ScriptedPrompt();
        conn.reset();
        testDb.reset();
    }

    // The "?" buttons on the request page each call one picker and write its answer into the
    // record being edited. Afterwards the page edit is cancelled.
    void pickButtonsWriteWhatComesBack() {
        RecordPage* page = open(QStringLiteral("RequestPage"));
        DataSet& request = *module->RequestTable;
        // Read before the edit, because the employee picker is handed this text (see 331).
        const QString before = request.text(QStringLiteral("EmployeeNo"));
        page->toolbar()->action(RecordToolbar::Edit)->trigger();
        // The highest number among employees who are trainees of some event, so the pick names an
        // existing employee.
        const QString employee = scalarText(
            db(),
            QStringLiteral("SELECT max(EmployeeNo) FROM dbo.TrainingEvent e JOIN dbo.TrainingEventTrainee t "
                           "ON t.EventNo = e.EventNo JOIN dbo.Employee m ON m.EmployeeNo = t.Trainee"),
            {});
        pickers->text = employee;
        page->pickButton(QStringLiteral("EmployeeNo"))->click();
        QCOMPARE(request.text(QStringLiteral("EmployeeNo")), employee);
        QVERIFY(!request.text(QStringLiteral("EmployeeName")).isEmpty());
        pickers->text.clear(); // a lookup closed without a choice empties the column
        page->pickButton(QStringLiteral("Instructor"))->click();
        QCOMPARE(request.text(QStringLiteral("Instructor")), QString());
        pickers->date = QDate(2027, 2, 3);
        page->pickButton(QStringLiteral("CourseStartDate"))->click();
        // The CourseStartDate button writes the ScheduledStartDate column.
        QCOMPARE(request.value(QStringLiteral("ScheduledStartDate")).toDateTime().date(), QDate(2027, 2, 3));
        pickers->text = QStringLiteral("Admin");
        page->pickButton(QStringLiteral("Approval1"))->click();
        QCOMPARE(request.text(QStringLiteral("Approval1")), QStringLiteral("Admin"));
        // The employee list is handed the field's text; the others get nothing.
        QCOMPARE(pickers->asked, (QStringList{"employee " + before, "instructor", "date", "user"}));
        page->toolbar()->action(RecordToolbar::Cancel)->trigger();

        RecordPage* employees = window->recordPage(QStringLiteral("EmployeePage"));
        employees->toolbar()->action(RecordToolbar::Edit)->trigger();
        // The picker is scripted to return 0 as the chosen number.
        pickers->number = 0; // no position chosen: 0, which names none
        employees->pickButton(QStringLiteral("CurrentPosition"))->click();
        QCOMPARE(module->EmployeeTable->value(QStringLiteral("CurrentPositionID")).toInt(), 0);
        QCOMPARE(module->EmployeeTable->text(QStringLiteral("CurrentPositionName")), QString());
    }

    // "List" opens a picker and makes the returned record current. An empty answer leaves the
    // current record where it was.
    void listMakesThePickedRecordCurrent() {
        RecordPage* page = open(QStringLiteral("CoursePage"));
        const QString last =
            scalarText(db(), QStringLiteral("SELECT max(CourseCode) FROM dbo.TrainingCourse"), {});
        const QString first =
            scalarText(db(), QStringLiteral("SELECT min(CourseCode) FROM dbo.TrainingCourse"), {});
        pickers->text = first;
        page->pageButton(RecordPage::PageButton::List)->trigger();
        QCOMPARE(module->CourseTable->text(QStringLiteral("CourseCode")), first);
        pickers->text.clear(); // closed without a choice: the record stays
        page->pageButton(RecordPage::PageButton::List)->trigger();
        QCOMPARE(module->CourseTable->text(QStringLiteral("CourseCode")), first);
        pickers->text = last;
        page->pageButton(RecordPage::PageButton::List)->trigger();
        QCOMPARE(module->CourseTable->text(QStringLiteral("CourseCode")), last);

        RecordPage* requests = window->recordPage(QStringLiteral("RequestPage"));
        const int current = module->RequestTable->value(QStringLiteral("RequestID")).toInt();
        // This assumes the request numbered one below the current one exists in the demo data. The
        // picker is handed the current number (363), and the row it returns becomes current.
        pickers->number = current - 1;
        requests->pageButton(RecordPage::PageButton::List)->trigger();
        QCOMPARE(module->RequestTable->value(QStringLiteral("RequestID")).toInt(), current - 1);
        QCOMPARE(pickers->asked.last(), QStringLiteral("request %1").arg(current));
    }

    // Picking the lowest-numbered employee with both a department and a position lets the test
    // compare the new trainee row against the employee row.
    void addingATraineeCopiesDepartmentAndPosition() {
        RecordPage* page = open(QStringLiteral("EventPage"));
        const QString eventNo = module->EventTable->text(QStringLiteral("EventNo"));
        const QString employee =
            scalarText(db(),
                       QStringLiteral("SELECT min(EmployeeNo) FROM dbo.Employee WHERE DepartmentCode IS NOT "
                                      "NULL AND CurrentPositionID IS NOT NULL"),
                       {});
        page->toolbar()->action(RecordToolbar::Edit)->trigger();
        pickers->text = employee;
        button(page, QStringLiteral("TraineesAddButton"))->click();
        // Browse right after the click shows the trainee row was stored at once, not left open.
        QCOMPARE(module->EventTraineeTable->state(), DataSet::State::Browse);
        QCOMPARE(scalarText(db(),
                            QStringLiteral("SELECT t.DepartmentCode FROM dbo.TrainingEventTrainee t WHERE "
                                           "t.EventNo = ? AND t.Trainee = ?"),
                            {eventNo, employee}),
                 scalarText(db(),
                            QStringLiteral("SELECT DepartmentCode FROM dbo.Employee WHERE EmployeeNo = ?"),
                            {employee}));
        QCOMPARE(scalarText(db(),
                            QStringLiteral("SELECT t.PositionID FROM dbo.TrainingEventTrainee t WHERE "
                                           "t.EventNo = ? AND t.Trainee = ?"),
                            {eventNo, employee}),
                 scalarText(db(),
                            QStringLiteral("SELECT CurrentPositionID FROM dbo.Employee WHERE EmployeeNo = ?"),
                            {employee}));
        // An employee who is gone gets a row without department and position.
        pickers->text = QStringLiteral("GONE-1");
        button(page, QStringLiteral("TraineesAddButton"))->click();
        QCOMPARE(Sql::scalar(
                     db(),
                     QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee WHERE EventNo = ? AND "
                                    "Trainee = 'GONE-1' AND DepartmentCode IS NULL AND PositionID IS NULL"),
                     {eventNo})
                     .toInt(),
                 1);
    }

    // Shows that the add button stores whatever the picker returns: an empty answer and a repeated
    // employee both become rows.
    void traineesAreAddedAsPickedWithoutChecks() {
        RecordPage* page = open(QStringLiteral("EventPage"));
        const QString eventNo = module->EventTable->text(QStringLiteral("EventNo"));
        // Counts trainee rows of the current event matching a condition. The condition is pasted
        // into the SQL and comes only from fixed literals in this function.
        const auto rows = [&](const char* condition) {
            return Sql::scalar(db(),
                               QStringLiteral(
                                   "SELECT count(*) FROM dbo.TrainingEventTrainee WHERE EventNo = ? AND %1")
                                   .arg(QLatin1String(condition)),
                               {eventNo})
                .toInt();
        };
        const QString employee =
            scalarText(db(), QStringLiteral("SELECT min(EmployeeNo) FROM dbo.Employee"), {});
        // Rows the employee already has on this event, so the final count is checked relative to
        // them.
        const int before =
            Sql::scalar(
                db(),
                QStringLiteral(
                    "SELECT count(*) FROM dbo.TrainingEventTrainee WHERE EventNo = ? AND Trainee = ?"),
                {eventNo, employee})
                .toInt();
        page->toolbar()->action(RecordToolbar::Edit)->trigger();
        // Closed without a choice: the database takes a row without an employee here.
        pickers->text.clear();
        button(page, QStringLiteral("TraineesAddButton"))->click();
        QCOMPARE(rows("(Trainee IS NULL OR Trainee = '')"), 1);
        // The same employee twice: nothing in the program stops it.
        pickers->text = employee;
        button(page, QStringLiteral("TraineesAddButton"))->click();
        button(page, QStringLiteral("TraineesAddButton"))->click();
        QCOMPARE(Sql::scalar(
                     db(),
                     QStringLiteral(
                         "SELECT count(*) FROM dbo.TrainingEventTrainee WHERE EventNo = ? AND Trainee = ?"),
                     {eventNo, employee})
                     .toInt(),
                 2 + before);
    }

    // Unlike the trainee add, the position history add leaves its row in Insert. The test checks
    // the picked position and the current employee's number are filled in.
    void positionHistoryRowIsLeftOpen() {
        RecordPage* page = open(QStringLiteral("EmployeePage"));
        page->toolbar()->action(RecordToolbar::Edit)->trigger();
        const int position =
            Sql::scalar(db(), QStringLiteral("SELECT max(ID) FROM dbo.EmployeePositionTree")).toInt();
        pickers->number = position;
        button(page, QStringLiteral("PositionHistoryAddButton"))->click();
        QCOMPARE(module->EmployeePositionTable->state(), DataSet::State::Insert);
        QCOMPARE(module->EmployeePositionTable->value(QStringLiteral("PositionID")).toInt(), position);
        QCOMPARE(module->EmployeePositionTable->text(QStringLiteral("EmployeeNo")),
                 module->EmployeeTable->text(QStringLiteral("EmployeeNo")));
    }

    // The window gets no pickers here, so its buttons open real lookup dialogs. whenModal runs the
    // given handler when a TLookupDialog turns up modal. Its result is kept in modal1 and modal2
    // until the function ends.
    void realLookupsServeTheButtons() {
        const SignedInUser user = userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete"));
        module = std::make_unique<TTrainingDataModule>(db(), conn->dialect(), user, messages, prompt);
        window = std::make_unique<TMainForm>(module.get(), user, messages); // with its own, real lookups
        window->show();
        RecordPage* page = window->recordPage(QStringLiteral("RequestPage"));
        page->toolbar()->action(RecordToolbar::Edit)->trigger();
        QString chosen;
        const auto modal1 = whenModal<TLookupDialog>([&](TLookupDialog* dialog) {
            const ResultModel* rows = dialog->grid()->model();
            // The last row as the view shows it. chosen is its first column, and storeRow turns
            // the view index into the row passed to choose().
            const QModelIndex last = rows->index(rows->rowCount() - 1, 0);
            chosen = last.data().toString();
            dialog->choose(rows->storeRow(last));
        });
        page->pickButton(QStringLiteral("CourseCode"))->click();
        QVERIFY(!chosen.isEmpty());
        QCOMPARE(module->RequestTable->text(QStringLiteral("CourseCode")), chosen);
        // Stores the request, so the "List" below starts from a posted record.
        page->toolbar()->action(RecordToolbar::Post)->trigger();

        // "List" closed without a choice stays on the record.
        const int current = module->RequestTable->value(QStringLiteral("RequestID")).toInt();
        const auto modal2 = whenModal<TLookupDialog>([](TLookupDialog* dialog) { dialog->reject(); });
        page->pageButton(RecordPage::PageButton::List)->trigger();
        QCOMPARE(module->RequestTable->value(QStringLiteral("RequestID")).toInt(), current);
    }

    // With only the Update level the add is refused before anything happens. The test expects one
    // "Access denied!" message, no picker call and no new trainee row in the whole table.
    void refusedTraineeAddLeavesNothing() {
        RecordPage* page = open(QStringLiteral("EventPage"), QStringLiteral("Update"));
        const int before =
            Sql::scalar(db(), QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee")).toInt();
        page->toolbar()->action(RecordToolbar::Edit)->trigger();
        pickers->text = QStringLiteral("E0001");
        button(page, QStringLiteral("TraineesAddButton"))->click();
        QCOMPARE(prompt.shown, QStringList{QStringLiteral("message: Access denied!")});
        QVERIFY(pickers->asked.isEmpty()); // refused before the list opens
        QCOMPARE(module->EventTraineeTable->state(), DataSet::State::Browse);
        QCOMPARE(Sql::scalar(db(), QStringLiteral("SELECT count(*) FROM dbo.TrainingEventTrainee")).toInt(),
                 before);
    }

    // "Create resources" copies the course's resource rows into the event and moves the course
    // table to the event's course. The test starts from the lowest-numbered event whose course has
    // resources, then locates it on the page.
    void createResourcesCopiesTheCourseResources() {
        RecordPage* page = open(QStringLiteral("EventPage"));
        // An event whose course has resources.
        const QString eventNo =
            scalarText(db(),
                       QStringLiteral("SELECT min(e.EventNo) FROM dbo.TrainingEvent e JOIN "
                                      "dbo.TrainingCourseResource r ON r.CourseCode = e.CourseCode"),
                       {});
        QVERIFY(module->EventTable->locate(eventNo));
        const QString course = module->EventTable->text(QStringLiteral("CourseCode"));
        // Resource rows of the course, which is how many rows each click is expected to add.
        const int courseRows =
            Sql::scalar(
                db(), QStringLiteral("SELECT count(*) FROM dbo.TrainingCourseResource WHERE CourseCode = ?"),
                {course})
                .toInt();
        const int before =
            Sql::scalar(db(),
                        QStringLiteral("SELECT count(*) FROM dbo.TrainingEventResource WHERE EventNo = ?"),
                        {eventNo})
                .toInt();
        page->toolbar()->action(RecordToolbar::Edit)->trigger();
        button(page, QStringLiteral("CreateResourcesButton"))->click();
        QCOMPARE(module->CourseTable->text(QStringLiteral("CourseCode")), course);
        QCOMPARE(Sql::scalar(
                     db(), QStringLiteral("SELECT count(*) FROM dbo.TrainingEventResource WHERE EventNo = ?"),
                     {eventNo})
                     .toInt(),
                 before + courseRows);
        // Twice adds every course resource again: nothing here checks what the event has.
        button(page, QStringLiteral("CreateResourcesButton"))->click();
        QCOMPARE(Sql::scalar(
                     db(), QStringLiteral("SELECT count(*) FROM dbo.TrainingEventResource WHERE EventNo = ?"),
                     {eventNo})
                     .toInt(),
                 before + 2 * courseRows);
        // Each copy costs what its resource costs.
        QCOMPARE(Sql::scalar(db(),
                             QStringLiteral("SELECT count(*) FROM dbo.TrainingEventResource er JOIN "
                                            "dbo.TrainingResource r ON r.ResourceCode = er.ResourceCode "
                                            "WHERE er.EventNo = ? AND er.Cost = r.Cost"),
                             {eventNo})
                         .toInt() >= courseRows,
                 true);
        // The course is current on its panel, but the events stay in front.
        QCoreApplication::processEvents();
        QVERIFY(!window->dock(TMainForm::Panel::TrainingEvents)->visibleRegion().isEmpty());
        // An empty visible region means the Courses dock is covered or hidden.
        QVERIFY(window->dock(TMainForm::Panel::Courses)->visibleRegion().isEmpty());
    }

    void appointmentInvitesTraineesWithAnAddress_data() {
        QTest::addColumn<bool>("opens");
        QTest::newRow("a calendar program opens it") << true;
        QTest::newRow("nothing opens it") << false;
    }
    // The organizer address is asked for (prompt.shown starts with "ask: ") and answered from
    // textAnswers. PersonalSettings points at a temporary file for the click only. It is reset
    // right after, before any check, because a failing QCOMPARE returns early and would otherwise
    // leave it set.
    void appointmentInvitesTraineesWithAnAddress() {
        QFETCH(bool, opens);
        QTemporaryDir folder;
        PersonalSettings::setPath(folder.filePath(QStringLiteral("personal.ini")));
        prompt.textAnswers.push_back(QStringLiteral("trainer@example.com"));
        FakeOpener opener;
        opener.opens = opens;
        auto* page = qobject_cast<TEventPage*>(open(QStringLiteral("EventPage")));
        QVERIFY(page);
        page->setAppointmentOpener(&opener);
        page->setAppointmentFolder(folder.path());
        const QString eventNo = module->EventTable->text(QStringLiteral("EventNo"));
        // Distinct addresses ignoring case, blank ones left out. For example, two trainees sharing
        // one address in different case count once, and so get one ATTENDEE line at 586.
        const int withAddress =
            Sql::scalar(db(),
                        QStringLiteral("SELECT count(DISTINCT lower(e.EMail)) FROM dbo.TrainingEventTrainee "
                                       "t JOIN dbo.Employee e "
                                       "ON e.EmployeeNo = t.Trainee WHERE t.EventNo = ? AND e.EMail <> ''"),
                        {eventNo})
                .toInt();
        QVERIFY(withAddress > 0);
        button<QPushButton>(page, QStringLiteral("CreateAppointmentButton"))->click();
        PersonalSettings::setPath({});

        // The file name and the UID prefix both come from encodedName of the event number.
        const QString path =
            QDir(folder.path()).filePath(AppointmentWriter::encodedName(eventNo) + QStringLiteral(".ics"));
        QCOMPARE(opener.opened, QStringList{path});
        QStringList expected{prompt.shown.value(0)};
        // When nothing opens the file, a second message gives its path with native separators.
        if (!opens)
            expected << QStringLiteral(
                            "message: No calendar program could open the invitation. It was saved as\n%1\n"
                            "Open it with your calendar or mail program to send it.")
                            .arg(QDir::toNativeSeparators(path));
        QVERIFY(prompt.shown.value(0).startsWith(QStringLiteral("ask: ")));
        QCOMPARE(prompt.shown, expected);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray ics = file.readAll();
        QCOMPARE(int(ics.count("\r\nATTENDEE")), withAddress); // one invitation per address
        QVERIFY(ics.contains("ORGANIZER:mailto:trainer@example.com"));
        QVERIFY(ics.contains("PRIORITY:1"));
        QVERIFY(ics.contains("UID:" + AppointmentWriter::encodedName(eventNo).toUtf8() + '@'));
    }

    // The password box starts empty and is empty again after Post. What is stored is a hash that
    // matches the typed text, which includes a single quote.
    void passwordBoxStoresAHashAndNeverShowsTheStoredOne() {
        Sql::run(db(), QStringLiteral("INSERT INTO %1 (UserName, Password) VALUES ('Zed', 'old')")
                           .arg(conn->dialect().table("User")));
        open(QStringLiteral("UsersPage"));
        TUsersPage* users = window->usersPage();
        QVERIFY(module->AuthorityTable->locate(QStringLiteral("Zed")));
        QVERIFY(users->passwordBox()->text().isEmpty());
        // Typing alone puts the user record into Edit.
        QTest::keyClicks(users->passwordBox(), QStringLiteral("N3w'pw"));
        QCOMPARE(module->AuthorityTable->state(), DataSet::State::Edit);
        users->toolbar()->action(RecordToolbar::Post)->trigger();
        const QString stored = scalarText(db(),
                                          QStringLiteral("SELECT Password FROM %1 WHERE UserName = 'Zed'")
                                              .arg(conn->dialect().table("User")),
                                          {});
        QVERIFY(PasswordHasher::isHashed(stored));
        QVERIFY(PasswordHasher::matches(stored, QStringLiteral("N3w'pw")));
        QVERIFY(users->passwordBox()->text().isEmpty());
        // Stored without typing a password: the stored one stays.
        users->toolbar()->action(RecordToolbar::Edit)->trigger();
        users->toolbar()->action(RecordToolbar::Post)->trigger();
        QCOMPARE(scalarText(db(),
                            QStringLiteral("SELECT Password FROM %1 WHERE UserName = 'Zed'")
                                .arg(conn->dialect().table("User")),
                            {}),
                 stored);
    }

    // The Password column is recreated 10 characters wide. "old" still fits.
    void passwordBoxSaysWhyAnOlderDatabaseCannotStoreIt() {
        recreateWithNarrowColumn(db(), conn->dialect(), QStringLiteral("User"), QStringLiteral("Password"),
                                 10);
        Sql::run(db(), QStringLiteral("INSERT INTO %1 (UserName, Password) VALUES ('Zed', 'old')")
                           .arg(conn->dialect().table("User")));
        open(QStringLiteral("UsersPage"));
        TUsersPage* users = window->usersPage();
        QVERIFY(module->AuthorityTable->locate(QStringLiteral("Zed")));
        // Each of the three keystrokes produces the warning, and nothing is typed into the box.
        // The record stays in Browse and the stored password stays "old".
        QTest::keyClicks(users->passwordBox(), QStringLiteral("N3w"));
        QCOMPARE(prompt.shown.size(), 3); // at every keystroke, since nothing is kept
        QVERIFY(prompt.shown.first().startsWith(
            QStringLiteral("warning: This database keeps only 10 characters of a password")));
        QVERIFY(users->passwordBox()->text().isEmpty());
        QCOMPARE(module->AuthorityTable->state(), DataSet::State::Browse);
        QCOMPARE(scalarText(db(),
                            QStringLiteral("SELECT Password FROM %1 WHERE UserName = 'Zed'")
                                .arg(conn->dialect().table("User")),
                            {}),
                 QStringLiteral("old"));
    }

    // A requirement is added while its position is still being inserted. The position is stored
    // first, so the requirement row gets a real ID.
    void aRowNeverWaitsForAnUnsavedRecord() {
        RecordPage* page = open(QStringLiteral("PositionPage"));
        page->toolbar()->action(RecordToolbar::Insert)->trigger();
        module->PositionsTable->setValue(QStringLiteral("PositionName"), QStringLiteral("Night Nurse"));
        pickers->text =
            scalarText(db(), QStringLiteral("SELECT min(CourseCode) FROM dbo.TrainingCourse"), {});
        button(page, QStringLiteral("RequirementsAddButton"))->click();
        const int id = module->PositionsTable->value(QStringLiteral("ID")).toInt();
        QVERIFY(id > 0); // the position was stored first and has its number
        QCOMPARE(
            Sql::scalar(
                db(),
                QStringLiteral("SELECT count(*) FROM dbo.TrainingPositionTrainingRequirements WHERE ID = ?"),
                {id})
                .toInt(),
            1);
    }

    // The First record is used because the other test functions leave it unchanged.
    void aHalfTypedCellIsStoredByPost() {
        RecordPage* page = open(QStringLiteral("EventPage"));
        auto* grid = page->findChild<DataGrid*>(QStringLiteral("TraineesGrid"));
        page->toolbar()->action(RecordToolbar::First)->trigger(); // an event the other cases leave alone
        page->toolbar()->action(RecordToolbar::Edit)->trigger();
        const QString trainee = module->EventTraineeTable->valueAt(0, QStringLiteral("Trainee")).toString();
        // Column 1 is the score the query at 672 reads back as Score1.
        const QModelIndex cell = grid->model()->index(0, 1);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        // Depending on the delegate, the editor is either the cell's index widget or simply the
        // focused widget.
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell) ? grid->indexWidget(cell)
                                                                        : QApplication::focusWidget());
        QVERIFY(editor);
        // Written in the current locale, so the decimal separator is the one the editor expects.
        editor->setText(QLocale().toString(64.0));
        page->toolbar()->action(RecordToolbar::Post)->trigger();
        QCOMPARE(
            Sql::scalar(db(),
                        QStringLiteral(
                            "SELECT Score1 FROM dbo.TrainingEventTrainee WHERE EventNo = ? AND Trainee = ?"),
                        {module->EventTable->value(QStringLiteral("EventNo")), trainee})
                .toDouble(),
            64.0);
    }

    // The add button opens a rights row for the current user with UserName filled in. The remove
    // button deletes one without asking.
    void rightsRowsAreAddedAndRemovedOnTheUsersPage() {
        Sql::run(
            db(),
            QStringLiteral("INSERT INTO %1 (UserName) VALUES ('Robin')").arg(conn->dialect().table("User")));
        open(QStringLiteral("UsersPage"));
        TUsersPage* users = window->usersPage();
        DataSet& rights = *module->TMAuthorityDetailTable;
        // "Robin" is a user with no rights rows until located.
        QVERIFY(module->AuthorityTable->locate(QStringLiteral("Robin"))); // gets the five default rows
        const int before = rights.rowCount();
        button(users, QStringLiteral("RightsAddButton"))->click();
        QCOMPARE(rights.state(), DataSet::State::Insert);
        QCOMPARE(rights.text(QStringLiteral("UserName")), QStringLiteral("Robin"));
        rights.setValue(QStringLiteral("ScreenName"), QStringLiteral("Quiz"));
        rights.setValue(QStringLiteral("Authority"), QStringLiteral("None"));
        rights.post();
        QCOMPARE(rights.rowCount(), before + 1);
        button(users, QStringLiteral("RightsRemoveButton"))->click(); // no question for rights rows
        QCOMPARE(rights.rowCount(), before);
        QVERIFY(prompt.shown.isEmpty());
    }

    // While a cell is being typed into, Insert and Ctrl+Delete still belong to the grid: the
    // page's shortcuts would start a new event, or delete the event with all its trainees.
    void keysInAnOpenCellStayWithTheGrid_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Insert in a score") << 1 << int(Qt::Key_Insert) << int(Qt::NoModifier);
        QTest::newRow("Insert in a drop-down") << 0 << int(Qt::Key_Insert) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+Delete in a score") << 1 << int(Qt::Key_Delete) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Delete in a drop-down") << 0 << int(Qt::Key_Delete) << int(Qt::ControlModifier);
    }
    // An open cell editor keeps Insert and Ctrl+Delete for the trainees grid. The event itself
    // must stay in Browse, on the same record, with the same record count.
    void keysInAnOpenCellStayWithTheGrid() {
        QFETCH(int, column);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        RecordPage* page = open(QStringLiteral("EventPage"));
        auto* view = page->findChild<DataGrid*>(QStringLiteral("TraineesGrid"));
        DataSet& events = *module->EventTable;
        DataSet& trainees = *module->EventTraineeTable;
        // Steps to the first event with at least two trainees, so a row can be deleted and another
        // still remains.
        for (events.first(); trainees.rowCount() < 2 && !events.eof();)
            events.next();
        QVERIFY(trainees.rowCount() >= 2);
        const QVariant eventNo = events.value(QStringLiteral("EventNo"));
        const int eventCount = events.recordCount();
        const int before = trainees.rowCount();
        QVERIFY(bringToFront(view));
        const QModelIndex cell = view->model()->index(0, column);
        view->setCurrentIndex(cell);
        view->edit(cell);
        // The editor must be a child of the grid holding the focus, or the key would go elsewhere.
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != view && view->isAncestorOf(editor));

        prompt.answers = {true}; // Yes to whatever is asked
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(events.state(), DataSet::State::Browse);
        QCOMPARE(events.value(QStringLiteral("EventNo")), eventNo);
        QCOMPARE(events.recordCount(), eventCount);
        if (key == Qt::Key_Insert) {
            QCOMPARE(trainees.state(), DataSet::State::Insert);
            trainees.cancel();
        } else {
            // Read again because the delete went to the database.
            trainees.refresh();
            QCOMPARE(trainees.rowCount(), before - 1);
        }
    }

    // Keys pressed in a detail grid act on the grid's rows, never on the page's record.
    void detailGridsKeepTheirOwnKeys_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("asks"); // the data layer asks before a row goes
        // Rights rows go without a question. Trainees and course resources are confirmed first.
        QTest::newRow("rights") << "UsersPage"
                                << "RightsGrid" << false;
        QTest::newRow("trainees") << "EventPage"
                                  << "TraineesGrid" << true;
        QTest::newRow("course resources") << "CoursePage"
                                          << "ResourcesGrid" << true;
    }
    void detailGridsKeepTheirOwnKeys() {
        QFETCH(QString, page);
        QFETCH(QString, grid);
        QFETCH(bool, asks);
        // Robin is deleted and inserted again for every row, so the rights case always starts from
        // the five default rows.
        Sql::run(
            db(),
            QStringLiteral("DELETE FROM %1 WHERE UserName = 'Robin'").arg(conn->dialect().table("User")));
        Sql::run(
            db(),
            QStringLiteral("INSERT INTO %1 (UserName) VALUES ('Robin')").arg(conn->dialect().table("User")));
        RecordPage* recordPage = open(page);
        auto* view = recordPage->findChild<DataGrid*>(grid);
        QVERIFY(view);
        DataSet& master = *recordPage->dataSet();
        DataSet& rows = *view->dataModel()->dataSet();
        if (page == QLatin1String("UsersPage"))
            QVERIFY(master.locate(QStringLiteral("Robin"))); // with its five default rows
        else
            for (master.first(); rows.rowCount() < 2 && !master.eof();)
                master.next();
        QVERIFY(rows.rowCount() >= 2);
        // The page's record is recorded by the first field of its primary key, along with the
        // record count, to check it is unchanged at the end.
        const QVariant masterKey = master.value(master.table().primaryKey.first());
        const int masters = master.recordCount();
        const int before = rows.rowCount();

        QVERIFY(bringToFront(view));
        view->setCurrentIndex(view->model()->index(0, 0));
        QCOMPARE(QApplication::focusWidget(), view);

        // The first Ctrl+Delete gets No where a question is asked. So a grid that asks keeps its
        // rows, and the rights grid loses one right away.
        prompt.answers = {false};
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
        rows.refresh();
        QCOMPARE(rows.rowCount(), asks ? before : before - 1);
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier); // Yes, when asked
        rows.refresh();
        QCOMPARE(rows.rowCount(), asks ? before - 1 : before - 2);
        const QString question = QStringLiteral("confirm: This record will be deleted, are you sure?");
        QCOMPARE(prompt.shown, asks ? (QStringList{question, question}) : QStringList());

        QTest::keyClick(view, Qt::Key_Insert);
        QCOMPARE(rows.state(), DataSet::State::Insert);
        rows.cancel();
        view->setCurrentIndex(view->model()->index(view->model()->rowCount() - 1, 0));
        // Down on the last row starts a new row, just as Insert does.
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(rows.state(), DataSet::State::Insert);
        rows.cancel();
        // The page's record is where it was, and still there.
        QCOMPARE(master.state(), DataSet::State::Browse);
        QCOMPARE(master.value(master.table().primaryKey.first()), masterKey);
        QCOMPARE(master.recordCount(), masters);
    }

    // With every user deleted, the rights grid has no user record to attach a row to. Insert then
    // does nothing and shows no message.
    void aDetailGridAddsNoRowWithoutItsRecord() {
        Sql::run(db(), QStringLiteral("DELETE FROM %1").arg(conn->dialect().table("User")));
        open(QStringLiteral("UsersPage"));
        DataGrid* grid = window->usersPage()->rightsGrid();
        window->dock(TMainForm::Panel::Descriptions)->raise();
        window->pages(TMainForm::Panel::Descriptions)->setCurrentWidget(window->usersPage());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Insert);
        QCOMPARE(module->TMAuthorityDetailTable->state(), DataSet::State::Browse);
        QVERIFY(prompt.shown.isEmpty());
    }

    // The rights level is an editable drop-down. The text typed into it is stored as typed,
    // whether or not it is one of the offered choices.
    void aTypedLevelIsStored() {
        Sql::run(
            db(),
            QStringLiteral("DELETE FROM %1 WHERE UserName = 'Robin'").arg(conn->dialect().table("User")));
        // Old rights rows are removed too, so locating Robin starts again from the default rows.
        Sql::run(db(), QStringLiteral("DELETE FROM dbo.TrainingAuthority WHERE UserName = 'Robin'"));
        Sql::run(
            db(),
            QStringLiteral("INSERT INTO %1 (UserName) VALUES ('Robin')").arg(conn->dialect().table("User")));
        open(QStringLiteral("UsersPage"));
        TUsersPage* users = window->usersPage();
        QVERIFY(module->AuthorityTable->locate(QStringLiteral("Robin")));
        DataGrid* grid = users->rightsGrid();
        const auto levelOf = [&](const QString& screen) {
            return scalarText(db(),
                              QStringLiteral("SELECT Authority FROM dbo.TrainingAuthority WHERE UserName = "
                                             "'Robin' AND ScreenName = ?"),
                              {screen});
        };
        // Opens the level cell of row 0, checks the editor shows the stored level, replaces its
        // text, then commits the editor and posts the row.
        const auto typeLevel = [&](const QString& level) {
            const QModelIndex cell = grid->model()->index(0, 1);
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(cell));
            QVERIFY(combo);
            QVERIFY(combo->isEditable());
            QCOMPARE(combo->currentText(), levelOf(QStringLiteral("Courses")));
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), level);
            QVERIFY(grid->commitEditor());
            module->TMAuthorityDetailTable->post();
        };
        // Row 0 of the default rights is the Courses screen, which levelOf reads.
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("Courses"));
        typeLevel(QStringLiteral("Nur lesen")); // a level in another language
        QCOMPARE(levelOf(QStringLiteral("Courses")), QStringLiteral("Nur lesen"));
        typeLevel(QStringLiteral("Update")); // one of the choices, typed
        QCOMPARE(levelOf(QStringLiteral("Courses")), QStringLiteral("Update"));
    }

    // Each action step has a panel with a text box and a number box. The number of panels follows
    // the steps table.
    void actionStepsAreEditedInTheirPanels() {
        RecordPage* page = open(QStringLiteral("CoursePage"));
        const QString course = module->CourseTable->text(QStringLiteral("CourseCode"));
        auto* panels = page->findChild<PanelList*>(QStringLiteral("ActionStepsPanels"));
        DataSet& steps = *module->ActionStepsTable;
        QVERIFY(steps.rowCount() >= 2);
        QCOMPARE(panels->panelCount(), steps.rowCount());
        const QString first = steps.valueAt(0, QStringLiteral("ActionSteps")).toString();
        QCOMPARE(panels->textBox(0)->toPlainText(), first);

        // Typing into a panel edits its row; typing into another stores the first.
        panels->textBox(0)->setFocus();
        panels->textBox(0)->moveCursor(QTextCursor::End);
        QTest::keyClicks(panels->textBox(0), QStringLiteral(" (revised)"));
        QCOMPARE(steps.state(), DataSet::State::Edit);
        // Focus changes are delivered through the event loop. Typing into the second panel only
        // stores the first after processing.
        QCoreApplication::processEvents();
        QTest::keyClicks(panels->textBox(1), QStringLiteral("!"));
        QCoreApplication::processEvents();
        QCOMPARE(Sql::scalar(db(),
                             QStringLiteral("SELECT count(*) FROM dbo.TrainingCourseActionSteps WHERE "
                                            "CourseCode = ? AND ActionSteps = ?"),
                             {course, first + QStringLiteral(" (revised)")})
                     .toInt(),
                 1);

        // A new step gets a panel of its own and is stored with the course.
        page->toolbar()->action(RecordToolbar::Edit)->trigger();
        button(page, QStringLiteral("ActionStepsAddButton"))->click();
        QCoreApplication::processEvents();
        QCOMPARE(steps.state(), DataSet::State::Insert);
        const int last = panels->panelCount() - 1;
        // The new step's number is typed as 99, so the query at 898 can find it.
        QTest::keyClicks(panels->numberBox(last), QStringLiteral("99"));
        QTest::keyClicks(panels->textBox(last), QStringLiteral("Hand out certificates"));
        page->toolbar()->action(RecordToolbar::Post)->trigger();
        QCOMPARE(
            Sql::scalar(
                db(),
                QStringLiteral(
                    "SELECT ActionSteps FROM dbo.TrainingCourseActionSteps WHERE CourseCode = ? AND No = 99"),
                {course})
                .toString(),
            QStringLiteral("Hand out certificates"));
    }

    // Edits in the trainees grid survive the rows being read again, and an open editor is
    // committed before a detail button acts.
    void gridEditsSurviveButtonsAndKeepTheirColumn() {
        RecordPage* page = open(QStringLiteral("EventPage"));
        auto* grid = page->findChild<DataGrid*>(QStringLiteral("TraineesGrid"));
        page->toolbar()->action(RecordToolbar::First)->trigger();
        page->toolbar()->action(RecordToolbar::Edit)->trigger();
        const QString trainee = module->EventTraineeTable->valueAt(0, QStringLiteral("Trainee")).toString();
        // A stored cell leaves the cursor in its column (the rows are read again meanwhile).
        grid->setCurrentIndex(grid->model()->index(0, 2));
        // setData stores the value at once. The rows are read again, yet the cursor is expected to
        // stay in column 2.
        QVERIFY(grid->model()->setData(grid->model()->index(0, 2), QLocale().toString(71.0), Qt::EditRole));
        QCOMPARE(grid->currentIndex().column(), 2);
        // A cell still being typed into is stored before a detail button acts.
        const QModelIndex cell = grid->model()->index(0, 3);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        QVERIFY(editor);
        editor->setText(QLocale().toString(72.0));
        // "GONE-2" is in no Employee row. The add still goes through, and it commits the typed
        // value first, so Score3 holds 72.
        pickers->text = QStringLiteral("GONE-2");
        button(page, QStringLiteral("TraineesAddButton"))->click();
        QCOMPARE(
            Sql::scalar(db(),
                        QStringLiteral(
                            "SELECT Score3 FROM dbo.TrainingEventTrainee WHERE EventNo = ? AND Trainee = ?"),
                        {module->EventTable->value(QStringLiteral("EventNo")), trainee})
                .toDouble(),
            72.0);
    }

    // Focus reaches the text box only in the active window, so the test waits for activation
    // first.
    void clickingIntoAStepMakesItCurrent() {
        RecordPage* page = open(QStringLiteral("CoursePage"));
        auto* panels = page->findChild<PanelList*>(QStringLiteral("ActionStepsPanels"));
        QVERIFY(panels->panelCount() >= 2);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        panels->textBox(1)->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(module->ActionStepsTable->currentIndex(), 1);
    }

    // After one requirement is added, both the add button and the upper position "?" turn
    // disabled, while the position record stays in Edit.
    void addingARequirementEndsThePositionButtons() {
        RecordPage* page = open(QStringLiteral("PositionPage"));
        page->toolbar()->action(RecordToolbar::Edit)->trigger();
        QToolButton* add = button(page, QStringLiteral("RequirementsAddButton"));
        QVERIFY(add->isEnabled());
        const int before = module->TrainingRequirementsTable->rowCount();
        pickers->text =
            scalarText(db(), QStringLiteral("SELECT min(CourseCode) FROM dbo.TrainingCourse"), {});
        add->click();
        QCOMPARE(module->TrainingRequirementsTable->rowCount(), before + 1);
        QVERIFY(!add->isEnabled());
        QVERIFY(!page->pickButton(QStringLiteral("UpperPosition"))->isEnabled());
        QCOMPARE(module->PositionsTable->state(), DataSet::State::Edit);
    }
};

QTEST_MAIN(TestPageActions)
#include "tst_pageactions.moc"
