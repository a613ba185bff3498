// The training matrix and the recertification due list as the user meets them: letters,
// colours, tooltips and totals of the matrix, opening an employee or a course from it, the
// bulk actions from the due list with what they report, the options dialog, the sign-in
// reminder, printing and exporting, and the two pages on the main window's Courses panel.
#include "Modal.h"
#include "ReportPages.h"
#include "ScriptedPickers.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/DatabaseProperties.h"
#include "domain/QualificationOptions.h"
#include "domain/QualificationReminder.h"
#include "domain/TTrainingDataModule.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "settings/PersonalSettings.h"
#include "widgets/DesktopAlert.h"
#include "widgets/ReportPreview.h"
#include "widgets/ResultGrid.h"
#include "windows/TExportWizard.h"
#include "windows/TMainForm.h"
#include "windows/TQualificationOptionsDialog.h"
#include "windows/TRecertificationDuePage.h"
#include "windows/TReminderAlert.h"
#include "windows/TTrainingMatrixPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

// Drives the training matrix, the recertification due list, the options dialog and the reminder
// alert against a test database that is installed fresh for every test function. init seeds three
// employees in two departments, two positions with their course requirements, and three events
// whose dates are offsets from today; cleanup releases everything in reverse order. Each test
// builds its page through page<>, which recreates the data module and the scripted pickers for the
// signed-in user. It then clicks through the page, answering each modal dialog with a whenModal
// handler that is set up before the click that opens it. Assertions check grid cells, labels, the
// prompt log, and row counts read back with SQL.
class TestQualificationPages : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir;
    // Holds the per-test database; cleanup resets it last because conn and module still depend on
    // it.
    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;
    MsgLangRes messages = BuiltInMessages::mainWindow();
    // Records the messages the module reports; bulkRequestRefusedRight reads them back through
    // prompt.shown.
    ScriptedPrompt prompt;
    std::unique_ptr<TTrainingDataModule> module;
    // Its text field is the answer the next pick returns, and an empty text acts as a closed pick;
    // asked lists which kinds of pick were requested.
    std::unique_ptr<ScriptedPickers> pickers;
    // Read once per test object so the seeded event dates and the expected expiry windows are
    // measured from the same day.
    const QDate today = QDate::currentDate();

    // Valid only between init and cleanup, because conn is null outside them.
    QSqlDatabase db() const { return conn->database(); }
    void exec(const QString& sql, std::initializer_list<QVariant> values = {}) {
        Sql::run(db(), sql, values);
    }
    // Reads the first column of the first row, so callers pass a COUNT(*) query.
    int count(const QString& sql) { return Sql::scalar(db(), sql).toInt(); }
    // Returns midnight of today plus the offset. For example, day(-330) on the 365-day forklift
    // course leaves 365 - 330 = 35 days before Ann's qualification expires.
    QVariant day(int fromToday) const { return QDateTime(today.addDays(fromToday), QTime(0, 0)); }

    // Every other screen keeps Insert/Delete, and only the Courses level varies. Passing an empty
    // courses string gives a user with no level there, which showNeedsARightOnCourses relies on.
    SignedInUser user(const QString& name = QStringLiteral("Admin"),
                      const QString& courses = QStringLiteral("Insert/Delete")) {
        return userWith(name, QStringLiteral("Insert/Delete"), {{ScreenKeys::Courses, courses}});
    }
    // Replaces any earlier module and pickers, so a test that builds two pages ends up with the
    // module of the last one.
    void makeModule(const SignedInUser& signedIn) {
        module = std::make_unique<TTrainingDataModule>(db(), conn->dialect(), signedIn, messages, prompt);
        pickers = std::make_unique<ScriptedPickers>(db(), conn->dialect(), nullptr);
    }
    // A new module is made for each page so it runs as the given user. The fixed size gives the
    // grid room to lay out, and the page is shown so that clicks and modal dialogs reach it.
    template <class Page> std::unique_ptr<Page> page(const SignedInUser& signedIn) {
        makeModule(signedIn);
        auto made = std::make_unique<Page>(module.get(), pickers.get(), signedIn);
        made->resize(1000, 500);
        made->show();
        return made;
    }
    // Waits for the grid to finish arranging after the click; without the wait, row and cell
    // checks could read a grid that is not yet filled.
    static void show(TQualificationPage& page) {
        QTest::mouseClick(page.showButton(), Qt::LeftButton);
        page.grid()->waitUntilArranged();
    }
    // Reads the model rather than the view, so the result does not depend on what is visible. Pass
    // a role such as Qt::ToolTipRole or Qt::BackgroundRole for other data.
    static QString cell(ResultGrid* grid, int row, int column, int role = Qt::DisplayRole) {
        return grid->model()->index(row, column).data(role).toString();
    }
    // The handler has to be in place before the action runs, because the message box is modal and
    // would block the test. It stores the box's text and accepts it; if no box appears, the
    // returned text stays empty.
    QString answerNextMessage(const std::function<void()>& action) {
        QString text;
        auto box = whenModal<QMessageBox>([&](QMessageBox* shown) {
            text = shown->text();
            shown->accept();
        });
        action();
        return text;
    }

private slots:
    // Test mode and a settings file inside the temporary directory keep saved choices away from
    // the real user's settings.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        PersonalSettings::setPath(settingsDir.filePath(QStringLiteral("personal.ini")));
    }
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("qpages"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        // The seeded data: Ann (D1, Operator) needs C1 and C2, Bob (D1, Clerk) needs only C2, and
        // Cid (D2, Operator) needs C1 and C2. V3's trainee row also carries a department and a
        // position.
        for (const char* sql :
             {"INSERT INTO dbo.TrainingInstructor (InstructorCode, InstructorName) VALUES ('I1', 'Ines')",
              "INSERT INTO dbo.Department (DepartmentNo, DepartmentName) VALUES ('D1', 'Plant')",
              "INSERT INTO dbo.Department (DepartmentNo, DepartmentName) VALUES ('D2', 'Office')",
              "INSERT INTO dbo.TrainingCourse (CourseCode, CourseName, Recertification) VALUES ('C1', "
              "'Forklift', 365)",
              "INSERT INTO dbo.TrainingCourse (CourseCode, CourseName, Recertification) VALUES ('C2', "
              "'Ethics', 0)",
              "INSERT INTO dbo.EmployeePositionTree (ID, PositionCode, PositionName) VALUES (1, 'OP', "
              "'Operator')",
              "INSERT INTO dbo.EmployeePositionTree (ID, PositionCode, PositionName) VALUES (2, 'CL', "
              "'Clerk')",
              "INSERT INTO dbo.TrainingPositionTrainingRequirements (ID, CourseCode) VALUES (1, 'C1')",
              "INSERT INTO dbo.TrainingPositionTrainingRequirements (ID, CourseCode) VALUES (1, 'C2')",
              "INSERT INTO dbo.TrainingPositionTrainingRequirements (ID, CourseCode) VALUES (2, 'C2')",
              "INSERT INTO dbo.Employee (EmployeeNo, FullName, DepartmentCode, CurrentPositionID) VALUES "
              "('E1', 'Ann', 'D1', 1)",
              "INSERT INTO dbo.Employee (EmployeeNo, FullName, DepartmentCode, CurrentPositionID) VALUES "
              "('E2', 'Bob', 'D1', 2)",
              "INSERT INTO dbo.Employee (EmployeeNo, FullName, DepartmentCode, CurrentPositionID) VALUES "
              "('E3', 'Cid', 'D2', 1)",
              "INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee) VALUES ('V1', 'E1')",
              "INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee) VALUES ('V2', 'E2')",
              "INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee, DepartmentCode, PositionID) VALUES "
              "('V3', 'E3', 'D2', 1)"})
            exec(QString::fromLatin1(sql));
        // The instructor is fixed to I1 for all three events, and the remaining six values are
        // bound per call.
        const QString event = QStringLiteral(
            "INSERT INTO dbo.TrainingEvent (EventNo, CourseCode, InstructorCode, Status, "
            "ScheduledStartDate, ScheduledEndDate, ActualEndDate) VALUES (?, ?, 'I1', ?, ?, ?, ?)");
        // Ann's forklift qualification runs out in 35 days; Bob holds ethics; Cid is planned for forklift.
        exec(event, {"V1", "C1", "Completed", day(-330), day(-330), day(-330)});
        // Bob completed ethics 100 days ago. C2 has a recertification of 0 and still shows as
        // held.
        exec(event, {"V2", "C2", "Completed", day(-100), day(-100), day(-100)});
        // No actual end date and a Planned status, so Cid's forklift cell reads P instead of a
        // held state.
        exec(event, {"V3", "C1", "Planned", day(20), day(20), QVariant()});
    }
    // The pickers and the module use the connection, so they are released before it, and the
    // connection is released before the database.
    void cleanup() {
        pickers.reset();
        module.reset();
        // Clears the messages recorded by the previous test so prompt.shown starts empty.
        prompt = ScriptedPrompt();
        conn.reset();
        testDb.reset();
    }

    // D1 holds Ann and Bob. Ann is the only one in D1 who needs C1, and her expiring certificate
    // counts as held, giving 100%. C2 is needed by both, and only Bob holds it, giving 50%.
    void matrixShowsLettersColoursAndTotals() {
        auto matrix = page<TTrainingMatrixPage>(user());
        matrix->departmentBox()->setText(QStringLiteral("D1"));
        show(*matrix);
        ResultGrid* grid = matrix->grid();
        QCOMPARE(grid->model()->rowCount(), 2);
        // Employee No, Name, Department, Position, C1, C2, held, required, per cent.
        QCOMPARE(grid->model()->columnCount(), 9);
        QCOMPARE(grid->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("C1\n100%"));
        QCOMPARE(grid->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("C2\n50%"));
        QCOMPARE(cell(grid, 0, 1), QStringLiteral("Ann"));
        QCOMPARE(cell(grid, 0, 4), QStringLiteral("E"));
        QCOMPARE(cell(grid, 0, 5), QStringLiteral("M"));
        // Ann holds one of her two required courses: 1 / 2 = 50.
        QCOMPARE(cell(grid, 0, 8), QStringLiteral("50"));
        // A course the position does not require leaves the cell empty, and that cell counts in no
        // total.
        QCOMPARE(cell(grid, 1, 4), QString()); // Bob's position does not ask for C1
        QCOMPARE(cell(grid, 1, 5), QStringLiteral("C"));
        // Each state its own colour; the dates in the tooltip.
        const QVariant expiring = grid->model()->index(0, 4).data(Qt::BackgroundRole);
        const QVariant missing = grid->model()->index(0, 5).data(Qt::BackgroundRole);
        QVERIFY(expiring.canConvert<QBrush>() && missing.canConvert<QBrush>());
        QVERIFY(expiring.value<QBrush>().color() != missing.value<QBrush>().color());
        const QString tip = cell(grid, 0, 4, Qt::ToolTipRole);
        QVERIFY2(tip.contains(QStringLiteral("Expiring")) && tip.contains(QStringLiteral("Due: ")),
                 qPrintable(tip));
        // Only course cells are coloured; the identity columns carry no background.
        QVERIFY(!grid->model()->index(0, 1).data(Qt::BackgroundRole).isValid());
        QVERIFY(matrix->legendLabel()->text().contains(QStringLiteral("&nbsp;X&nbsp;</span> Expired")));
        // Across the department, 2 held out of 3 required is 66.67, shown as 66, so the figure is
        // cut and not rounded.
        QVERIFY2(
            matrix->noteLabel()->text().contains(QStringLiteral("2 of 3 required qualifications held (66%)")),
            qPrintable(matrix->noteLabel()->text()));

        // A position narrows it further.
        matrix->departmentBox()->clear();
        matrix->positionBox()->setText(QStringLiteral("OP"));
        show(*matrix);
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(cell(grid, 1, 1), QStringLiteral("Cid"));
        QCOMPARE(cell(grid, 1, 4), QStringLiteral("P"));
    }

    // The rows selected now narrow the next Show; the boxes and that choice come back by name.
    void selectionsNarrowAndAreKept() {
        auto matrix = page<TTrainingMatrixPage>(user());
        matrix->departmentBox()->setText(QStringLiteral("D1, D2"));
        show(*matrix);
        ResultGrid* grid = matrix->grid();
        QCOMPARE(grid->model()->rowCount(), 3);
        // Row 1 is Bob when the rows are in employee order E1, E2, E3.
        grid->view()->selectionModel()->select(grid->model()->index(1, 0),
                                               QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows); // Bob
        matrix->onlySelectedBox()->setChecked(true);
        show(*matrix);
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(cell(grid, 0, 1), QStringLiteral("Bob"));

        auto name = whenModal<QInputDialog>([](QInputDialog* dialog) {
            dialog->setTextValue(QStringLiteral("Bob only"));
            dialog->accept();
        });
        matrix->findChild<QPushButton*>(QStringLiteral("SaveChoicesButton"))->click();
        // Empties the boxes, so the checks after loading show that the saved choice really
        // restored them.
        matrix->applyFilter({});
        QVERIFY(!matrix->onlySelectedBox()->isChecked());
        QVERIFY(matrix->departmentBox()->text().isEmpty());
        matrix->findChild<QPushButton*>(QStringLiteral("LoadChoicesButton"))->click();
        QCOMPARE(matrix->departmentBox()->text(), QStringLiteral("D1, D2"));
        QVERIFY(matrix->onlySelectedBox()->isChecked());
        // The selection is kept as employee numbers, not as row positions.
        QCOMPARE(matrix->currentFilter().employeeNos, QStringList{QStringLiteral("E2")});

        // Ticked with nothing selected: says what to do and stays unticked.
        matrix->applyFilter({});
        grid->view()->clearSelection();
        // Ticking with no selected rows triggers the message, and the box is unticked again.
        const QString text = answerNextMessage([&] { matrix->onlySelectedBox()->setChecked(true); });
        QCOMPARE(text, QStringLiteral("Select the employees' rows first."));
        QVERIFY(!matrix->onlySelectedBox()->isChecked());
    }

    // Enter on a course's cell opens the course; on any other cell, the employee.
    void matrixOpensTheCourseOrTheEmployee() {
        auto matrix = page<TTrainingMatrixPage>(user());
        module->CourseTable->open();
        module->EmployeeTable->open();
        matrix->departmentBox()->setText(QStringLiteral("D1"));
        show(*matrix);
        QSignalSpy courses(matrix.get(), &TQualificationPage::courseOpened);
        QSignalSpy employees(matrix.get(), &TQualificationPage::employeeOpened);
        QTreeView* view = matrix->grid()->view();
        view->setFocus();
        // Column 5 is the C2 course column, so Enter opens a course. Column 1 is the name column
        // and opens the employee.
        view->setCurrentIndex(matrix->grid()->model()->index(1, 5)); // Bob, C2
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(courses.count(), 1);
        QCOMPARE(module->CourseTable->value(QStringLiteral("CourseCode")).toString(), QStringLiteral("C2"));
        view->setCurrentIndex(matrix->grid()->model()->index(1, 1));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(employees.count(), 1);
        QCOMPARE(module->EmployeeTable->value(QStringLiteral("EmployeeNo")).toString(), QStringLiteral("E2"));
    }

    // Without a level on "Courses", Show says so and reads nothing.
    void showNeedsARightOnCourses() {
        auto matrix = page<TTrainingMatrixPage>(user(QStringLiteral("Kim"), QString()));
        const QString text = answerNextMessage([&] { matrix->showButton()->click(); });
        QVERIFY2(text.contains(QStringLiteral("do not include reading")), qPrintable(text));
        // A null rows() means no query was run for the refused Show.
        QVERIFY(!matrix->rows());
        // The Read only level is enough for the due list to read its four rows.
        auto due = page<TRecertificationDuePage>(user(QStringLiteral("Kim"), QStringLiteral("Read only")));
        show(*due);
        QCOMPARE(due->rows()->rowCount(), 4);
    }

    // Bob is absent because his C2 is held. Ann's C1 is due in 35 days, which falls inside the
    // default window of 60 days that the options dialog shows.
    void dueListHoldsTheGaps() {
        auto due = page<TRecertificationDuePage>(user());
        show(*due);
        ResultGrid* grid = due->grid();
        QStringList read;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            read
                << QStringLiteral("%1 %2 %3").arg(cell(grid, row, 0), cell(grid, row, 4), cell(grid, row, 6));
        read.sort();
        QCOMPARE(read, (QStringList{"E1 C1 Expiring", "E1 C2 Missing", "E3 C1 Planned", "E3 C2 Missing"}));
        QVERIFY(due->noteLabel()->text().startsWith(QStringLiteral("4 qualifications")));
        // Fewer days ahead: Ann's qualification is not due yet.
        due->daysBox()->setValue(10);
        show(*due);
        QCOMPARE(grid->model()->rowCount(), 3);
        // Only Cid works in D2, so his two rows remain.
        due->departmentBox()->setText(QStringLiteral("D2"));
        show(*due);
        QCOMPARE(grid->model()->rowCount(), 2);
    }

    // Requests for the selected rows, with the instructor picked once; a closed pick does nothing.
    void bulkRequestFromTheSelection() {
        auto due = page<TRecertificationDuePage>(user());
        show(*due);
        due->grid()->view()->selectAll();
        // The empty pick ends the action before anything is written, which the count of zero
        // confirms.
        pickers->text.clear();
        due->requestButton()->click();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM dbo.TrainingRequest")), 0);
        pickers->text = QStringLiteral("I1");
        const QString text = answerNextMessage([&] { due->requestButton()->click(); });
        QCOMPARE(text, QStringLiteral("4 training requests created."));
        // One instructor pick per click, not one per row: the first click asked once and stopped,
        // and the second click asked once for all four requests.
        QCOMPARE(pickers->asked, (QStringList{"instructor", "instructor"}));
        // Ann's two rows get the picked instructor and one request per course.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM dbo.TrainingRequest WHERE Instructor = 'I1' AND "
                                      "EmployeeNo = 'E1' AND CourseCode IN ('C1', 'C2')")),
                 2);
    }

    // A read-only user is refused once, and nothing is written.
    void bulkRequestRefusedRight() {
        auto due =
            page<TRecertificationDuePage>(userWith(QStringLiteral("Kim"), QStringLiteral("Read only")));
        show(*due);
        due->grid()->view()->selectAll();
        pickers->text = QStringLiteral("I1");
        due->requestButton()->click();
        // The refusal appears exactly once for the four selected rows, and no pick result is used.
        QCOMPARE(prompt.shown, QStringList{"message: Access denied!"});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM dbo.TrainingRequest")), 0);
    }

    // Each selected employee once; the one already on the event is skipped and counted.
    void addSelectionToAnEvent() {
        // All four rows are selected, and they cover two employees, Ann and Cid.
        auto due = page<TRecertificationDuePage>(user());
        show(*due);
        due->grid()->view()->selectAll();
        pickers->text = QStringLiteral("V3");
        const QString text = answerNextMessage([&] { due->enrolButton()->click(); });
        // Cid is already a trainee on V3, so he is counted as skipped. Ann is added once even
        // though two of her rows were selected.
        QCOMPARE(text, QStringLiteral("1 trainees created. 1 skipped: already there."));
        // The new trainee row takes Ann's department and position from her employee record.
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM dbo.TrainingEventTrainee WHERE EventNo = 'V3' AND "
                                 "Trainee = 'E1' AND DepartmentCode = 'D1' AND PositionID = 1")),
            1);
        // Nothing selected: asked to select first.
        due->grid()->view()->clearSelection();
        // Both the selection and the current index are cleared so that no row is left to act on.
        due->grid()->view()->setCurrentIndex({});
        const QString empty = answerNextMessage([&] { due->enrolButton()->click(); });
        QCOMPARE(empty, QStringLiteral("Select the rows to act on first."));
    }

    // expiringDays is the value read back after the dialog sets 30: only the administrator's
    // change is stored, and the other user's change leaves the default of 60.
    void optionsDialog_data() {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<int>("expiringDays"); // stored afterwards
        QTest::newRow("administrator") << "Admin" << 30;
        QTest::newRow("other user") << "Kim" << 60;
    }
    // The rule's options are the administrator's; every user keeps their own reminder departments.
    void optionsDialog() {
        QFETCH(QString, userName);
        QFETCH(int, expiringDays);
        const SignedInUser signedIn = user(userName);
        makeModule(signedIn);
        TQualificationOptionsDialog dialog(db(), conn->dialect(), signedIn);
        QCOMPARE(dialog.expiringDaysBox()->value(), 60);
        QCOMPARE(dialog.completedBox()->text(), QStringLiteral("Completed"));
        // The rule group is enabled only for the administrator, so the other user's changes to the
        // rule are not saved.
        QCOMPARE(dialog.findChild<QGroupBox*>(QStringLiteral("RuleGroup"))->isEnabled(), userName == "Admin");
        dialog.expiringDaysBox()->setValue(30);
        dialog.passMarkRequiredBox()->setChecked(true);
        dialog.passMarkBox()->setValue(70);
        dialog.reminderBox()->setText(QStringLiteral("D1, D2"));
        // Accepting the dialog writes the options, and the checks below read them back from the
        // database properties.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const DatabaseProperties properties(db(), conn->dialect());
        const QualificationOptions stored = QualificationOptions::load(properties);
        QCOMPARE(stored.expiringDays, expiringDays);
        QCOMPARE(stored.passMarkRequired, userName == "Admin");
        // Each user's reminder departments are stored under their own name, whether or not they
        // may change the rule.
        QCOMPARE(QualificationReminder(db(), conn->dialect()).departments(userName),
                 (QStringList{"D1", "D2"}));
    }

    // The reminder shows when the user looks after departments with expiring qualifications;
    // a click on it opens the due list.
    void reminderAlert() {
        TReminderAlert reminder;
        int opened = 0;
        // Kim has no reminder departments yet, so showFor returns false and the callback is not
        // run.
        QVERIFY(!reminder.showFor(db(), conn->dialect(), QStringLiteral("Kim"), today, [&] { ++opened; }));
        QualificationReminder(db(), conn->dialect())
            .setDepartments(QStringLiteral("Kim"), {QStringLiteral("D1")});
        // With D1 assigned, Ann's C1, which expires in 35 days, falls within the 60-day window and
        // the alert appears.
        QVERIFY(reminder.showFor(db(), conn->dialect(), QStringLiteral("Kim"), today, [&] { ++opened; }));
        QVERIFY(reminder.alert()->isShowing());
        const QString message =
            reminder.alert()->window()->findChild<QLabel*>(QStringLiteral("messageLabel"))->text();
        QVERIFY2(message.startsWith(QStringLiteral("1 qualification expires in D1 within 60 days")),
                 qPrintable(message));
        // A click on the alert window runs the callback once and then hides the alert.
        QTest::mouseClick(reminder.alert()->window(), Qt::LeftButton);
        QCOMPARE(opened, 1);
        QVERIFY(!reminder.alert()->isShowing());
    }

    // Print goes through the report preview, as the grid stands; export writes the rows with
    // the course codes as titles.
    void printAndExport() {
        auto matrix = page<TTrainingMatrixPage>(user());
        matrix->departmentBox()->setText(QStringLiteral("D1"));
        show(*matrix);
        QStringList printed;
        {
            auto preview = whenModal<ReportPreview>([&](ReportPreview* shown) {
                printed = ReportPages::texts(shown->document());
                // The preview is rejected once its page texts have been copied, so nothing is
                // printed.
                shown->reject();
            });
            matrix->printButton()->click();
        }
        QVERIFY2(printed.contains(QStringLiteral("Training Matrix")) &&
                     printed.contains(QStringLiteral("Ann")) && printed.contains(QStringLiteral("M")),
                 qPrintable(printed.join('|')));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("matrix.txt"));
        // The opener reports success without doing anything, so the export does not open the
        // written file.
        matrix->setExportOpener([](const QString&) { return true; });
        auto wizard = whenModal<TExportWizard>([&](TExportWizard* shown) {
            // Row 2 selects text output. The two next calls step through to the delimiter page,
            // and the last next reaches the file page.
            shown->findChild<QListWidget*>(QStringLiteral("FormatList"))->setCurrentRow(2); // text
            shown->next();
            shown->next();
            shown->findChild<QComboBox*>(QStringLiteral("DelimiterBox"))->setCurrentIndex(1); // semicolon
            shown->next();
            shown->setFileName(file);
            shown->button(QWizard::FinishButton)->click();
        });
        matrix->exportButton()->click();
        QVERIFY(wizard->used());
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Strips the UTF-8 byte order mark and the quotes around fields, then splits on CRLF, so
        // only the field values are compared.
        const QStringList lines = QString::fromUtf8(written.readAll())
                                      .remove(QChar(0xFEFF))
                                      .remove(QLatin1Char('"'))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One header line and one line each for Ann and Bob.
        QCOMPARE(lines.size(), 3);
        // The course columns are titled with their plain codes, without the percentage line the
        // grid header shows.
        QVERIFY2(lines[0].contains(QStringLiteral(";C1;C2;")), qPrintable(lines[0]));
        QVERIFY2(lines[1].contains(QStringLiteral(";E;M;")), qPrintable(lines[1]));
    }

    // Both pages sit on the Courses panel; an employee opened from them brings up the Employee panel.
    void pagesOnTheMainWindow() {
        const SignedInUser signedIn = user();
        makeModule(signedIn);
        // The main window is given its own reading connections, built from the test database's
        // settings file.
        module->setReadingConnections(TrainingDatabase::factory(testDb->settingsPath()));
        TMainForm window(module.get(), signedIn, messages, pickers.get());
        window.show();
        QTabWidget* courses = window.pages(TMainForm::Panel::Courses);
        auto* matrix = window.findChild<TTrainingMatrixPage*>();
        QVERIFY(matrix && window.findChild<TRecertificationDuePage*>());
        QVERIFY(courses->indexOf(matrix) >= 0);
        QCOMPARE(courses->tabText(courses->indexOf(matrix)), QStringLiteral("Training Matrix"));
        matrix->departmentBox()->setText(QStringLiteral("D1"));
        show(*matrix);
        // Row 1 is Bob. Column -1 is no course column, so the page opens the employee rather than
        // a course.
        matrix->openCell(1, -1);
        QCOMPARE(window.pages(TMainForm::Panel::Employee)->currentWidget()->objectName(),
                 QStringLiteral("EmployeePage"));
        QCOMPARE(module->EmployeeTable->value(QStringLiteral("EmployeeNo")).toString(), QStringLiteral("E2"));
    }
};

// Creates the application object and runs every private slot as a test. The moc include below is
// needed because the class declares Q_OBJECT inside this .cpp file.
QTEST_MAIN(TestQualificationPages)
#include "tst_qualificationpages.moc"
