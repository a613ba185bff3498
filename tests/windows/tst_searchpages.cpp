// The search pages in the main window on the demo data: every box feeds its condition, the "?"
// buttons write what the pickers return, "Query" streams the rows into the grid, a box that
// holds no date is named and the grid stays empty, and a double-click makes the row's record
// current on its record page (storing a pending edit first, or only switching the tab when
// the record was deleted since the search).
#include "Modal.h"
#include "ReportPages.h"
#include "ScriptedPickers.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/PasswordHasher.h"
#include "domain/WorkingQuery.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "i18n/RegionalDates.h"
#include "settings/PersonalSettings.h"
#include "widgets/GridPrintJob.h"
#include "widgets/ReportPreview.h"
#include "widgets/ResultGrid.h"
#include "windows/RecordPage.h"
#include "windows/RecordToolbar.h"
#include "windows/TExportWizard.h"
#include "windows/TMainForm.h"
#include "windows/TSearchPage.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using SearchStatements::Page;
// Registering Page as a metatype lets it be a column in the _data tables and be read back with
// QFETCH.
Q_DECLARE_METATYPE(SearchStatements::Page)

class TestSearchPages : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir;
    // These are rebuilt for each test function in init and released in cleanup, so each test
    // starts on a fresh demo database and window.
    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;
    // The messages and prompt outlive every test; cleanup replaces the prompt so questions
    // recorded in one test do not show in the next.
    MsgLangRes messages = BuiltInMessages::mainWindow();
    ScriptedPrompt prompt;
    std::unique_ptr<TTrainingDataModule> module;
    std::unique_ptr<ScriptedPickers> pickers;
    std::unique_ptr<TMainForm> window;

    QSqlDatabase db() const { return conn->database(); }

    void openWindow() {
        const SignedInUser user = userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete"));
        // The module uses the test connection and the shared ScriptedPrompt, and the window is
        // built on that module.
        module = std::make_unique<TTrainingDataModule>(db(), conn->dialect(), user, messages, prompt);
        // The module gets a factory that builds connections from the test database's settings
        // file.
        module->setReadingConnections(TrainingDatabase::factory(testDb->settingsPath()));
        // The pickers answer the "?" buttons with whatever text, number or date the test sets on
        // them and record each request in asked.
        pickers = std::make_unique<ScriptedPickers>(db(), conn->dialect(), nullptr);
        window = std::make_unique<TMainForm>(module.get(), user, messages, pickers.get());
        window->show();
    }

    TSearchPage* page(Page which) {
        // Pages are found by the object name their layout gives them; qFatal ends the program
        // because a function returning a pointer cannot use QVERIFY, which returns void.
        TSearchPage* found = window->findChild<TSearchPage*>(SearchPageLayouts::layout(which).objectName);
        if (!found)
            qFatal("no search page");
        return found;
    }

    // The page in front, on its dock's tab and its own tab, laid out.
    void bringToFront(QWidget* page) {
        // Walks from the page up through every ancestor, raising each dock and selecting in each
        // tab widget the tab that holds the page, so nested tabs all show it.
        for (QWidget* w = page; w; w = w->parentWidget()) {
            if (auto* dock = qobject_cast<QDockWidget*>(w))
                dock->raise();
            if (auto* tabs = qobject_cast<QTabWidget*>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i) == page || tabs->widget(i)->isAncestorOf(page))
                        tabs->setCurrentIndex(i);
        }
        // qWaitFor polls until the page is visible or its default timeout passes; processEvents
        // then lets pending layout run so button positions and view geometry are final.
        QVERIFY(QTest::qWaitFor([page] { return page->isVisible(); }));
        QApplication::processEvents();
    }

    // Presses Query and waits for the last row.
    void search(TSearchPage* page) {
        // The click starts the query; waitForReading waits until its rows are read, and
        // waitUntilArranged until the grid has sorted and grouped them, so the checks see the
        // complete result.
        QTest::mouseClick(page->queryButton(), Qt::LeftButton);
        page->query()->waitForReading();
        page->grid()->waitUntilArranged();
    }

    // Runs on the same connection as the window, so counts include what the test changed through
    // Sql::run.
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {}) {
        return Sql::scalar(db(), sql, values);
    }

private slots:
    void initTestCase() {
        // Test mode points QStandardPaths at test locations, so the tests leave the user's own
        // files untouched.
        QStandardPaths::setTestModeEnabled(true);
        PasswordHasher::useCheapestLimitsForTests();
        // Personal settings go to the temporary folder, which lives as long as this test object,
        // so export choices saved in one test function are still there for later ones in the same
        // run.
        PersonalSettings::setPath(settingsDir.filePath(QStringLiteral("personal.ini")));
    }
    void init() {
        testDb = TestDatabase::withDemoData(QStringLiteral("search"));
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        openWindow();
    }
    // Released in reverse order of building: the window uses the module and pickers, the module
    // the connection, and the connection the test database.
    void cleanup() {
        window.reset();
        pickers.reset();
        module.reset();
        prompt = ScriptedPrompt();
        conn.reset();
        testDb.reset();
    }

    void everyConditionHasItsBox_data() {
        QTest::addColumn<Page>("which");
        QTest::addColumn<int>("rows");
        // Listed in condition order, because the check compares the order as well as the names.
        QTest::addColumn<QStringList>("picks"); // the conditions whose box has a "?" button
        QTest::newRow("requests") << Page::Requests << 2
                                  << QStringList{"Employee No",
                                                 "Instructor",
                                                 "Course",
                                                 "Training Type",
                                                 "Course Start Date (from)",
                                                 "Course Start Date (to)",
                                                 "Request Date (from)",
                                                 "Request Date (to)"};
        QTest::newRow("events") << Page::Events << 2
                                << QStringList{
                                       "Employee No",           "Instructor",          "Course",
                                       "Scheduled Date (from)", "Scheduled Date (to)", "Actual Date (from)",
                                       "Actual Date (to)",      "Event Type",          "Department"};
        QTest::newRow("scores") << Page::Scores << 2
                                << QStringList{"Employee No",        "Instructor",       "Course",
                                               "Actual Date (from)", "Actual Date (to)", "Event Type",
                                               "Department"};
        QTest::newRow("courses") << Page::Courses << 1 << QStringList{"Course", "Resource", "Course Type"};
        QTest::newRow("employees") << Page::Employees << 2
                                   << QStringList{"Employee No",          "Position",
                                                  "Department",           "Hire Start Date (from)",
                                                  "Hire Start Date (to)", "Hire End Date (from)",
                                                  "Hire End Date (to)"};
    }
    // Every condition of the page's definition must have its own empty box, the pages with "?"
    // buttons must match picks, and nothing may be searched before Query.
    void everyConditionHasItsBox() {
        QFETCH(Page, which);
        QFETCH(int, rows);
        QFETCH(QStringList, picks);
        TSearchPage* searchPage = page(which);
        // rows is the number of box rows the page's layout uses.
        QCOMPARE(int(searchPage->layout().rows.size()), rows);
        QStringList withPick;
        // Collecting the boxes in a set lets the size check below fail if two conditions share one
        // box.
        QSet<QLineEdit*> boxes;
        for (const SearchStatements::Condition& c : SearchStatements::definition(which).conditions) {
            QLineEdit* box = searchPage->box(c.box);
            QVERIFY(box);
            QVERIFY(box->text().isEmpty());
            boxes.insert(box);
            // pickButton is null for a box without a "?" button; names go into withPick in
            // condition order.
            if (searchPage->pickButton(c.box)) {
                QVERIFY(searchPage->pickButton(c.box)->isEnabled());
                withPick << c.box;
            }
        }
        QCOMPARE(boxes.size(), int(SearchStatements::definition(which).conditions.size()));
        QCOMPARE(withPick, picks);
        // The buttons at the right end, in this order.
        bringToFront(searchPage);
        // Positions are only meaningful once laid out, which is why bringToFront comes first.
        QVERIFY(searchPage->exportButton()->x() < searchPage->printButton()->x());
        QVERIFY(searchPage->printButton()->x() < searchPage->queryButton()->x());
        // Closed until the first search; the grid says there is nothing yet.
        QVERIFY(!searchPage->query()->isOpen());
        QCOMPARE(searchPage->grid()->model()->rowCount(), 0);
    }

    void statusBoxListsTheStatusesAndTakesTypedText() {
        QComboBox* status = page(Page::Events)->statusBox();
        QVERIFY(status->isEditable());
        // Four statuses, Planned first and Canceled last.
        QCOMPARE(status->count(), 4);
        QCOMPARE(status->itemText(0), QStringLiteral("Planned"));
        QCOMPARE(status->itemText(3), QStringLiteral("Canceled"));
        QVERIFY(status->currentText().isEmpty());
        // "Plan" is not one of the items, so the page must take typed text as it stands.
        status->setEditText(QStringLiteral("Plan"));
        // In the Events page's boxTexts, position 11 holds the status box's text, shown here
        // unchanged rather than matched to "Planned".
        QCOMPARE(page(Page::Events)->boxTexts().at(11), QStringLiteral("Plan"));
    }

    void pickButtonsWriteWhatComesBack() {
        TSearchPage* employees = page(Page::Employees);
        // The employee lookup gets the box's text; a lookup closed without a choice empties it.
        employees->box("Employee No")->setText("E1");
        pickers->text = QStringLiteral("E7");
        employees->pickButton("Employee No")->click();
        // asked shows the lookup was given the box's current text "E1".
        QCOMPARE(pickers->asked.last(), QStringLiteral("employee E1"));
        QCOMPARE(employees->box("Employee No")->text(), QStringLiteral("E7"));
        // An empty answer stands for a lookup closed without a choice, and the box is emptied.
        pickers->text.clear();
        employees->pickButton("Employee No")->click();
        QVERIFY(employees->box("Employee No")->text().isEmpty());

        // The position lookup returns an identifier; the box takes that position's code.
        const QVariant id = scalar("SELECT min(ID) FROM dbo.EmployeePositionTree WHERE PositionCode <> ''");
        pickers->number = id.toInt();
        employees->pickButton("Position")->click();
        QCOMPARE(employees->box("Position")->text(),
                 scalar("SELECT PositionCode FROM dbo.EmployeePositionTree WHERE ID = ?", {id}).toString());

        // Dates are written in the short date format, and read back as that day.
        pickers->date = QDate(2026, 12, 31);
        employees->pickButton("Hire End Date (to)")->click();
        QCOMPARE(employees->box("Hire End Date (to)")->text(),
                 QLocale().toString(QDate(2026, 12, 31), RegionalDates::shortDateFormat()));
        QCOMPARE(RegionalDates::read(employees->box("Hire End Date (to)")->text()).date(),
                 QDate(2026, 12, 31));
    }

    void queryShowsEveryRowOfTheSearch_data() {
        QTest::addColumn<Page>("which");
        // Each statement counts in SQL the rows that page's search with empty boxes should return.
        QTest::addColumn<QString>("count"); // the same rows counted in SQL
        QTest::newRow("requests") << Page::Requests
                                  << "SELECT count(*) FROM dbo.TrainingRequest WHERE RequestID > 0";
        QTest::newRow("events") << Page::Events
                                << "SELECT count(*) FROM dbo.TrainingEvent WHERE EventNo <> ''";
        QTest::newRow("scores")
            << Page::Scores
            << "SELECT count(*) FROM (SELECT DISTINCT t.* FROM dbo.TrainingEventTrainee t "
               "JOIN dbo.Employee e ON e.EmployeeNo = t.Trainee) s";
        QTest::newRow("courses") << Page::Courses
                                 << "SELECT count(*) FROM dbo.TrainingCourse WHERE CourseCode <> ''";
        QTest::newRow("employees") << Page::Employees
                                   << "SELECT count(*) FROM dbo.Employee WHERE EmployeeNo <> ''";
    }
    void queryShowsEveryRowOfTheSearch() {
        QFETCH(Page, which);
        QFETCH(QString, count);
        TSearchPage* searchPage = page(which);
        search(searchPage);
        QVERIFY(searchPage->query()->isOpen());
        const int expected = scalar(count).toInt();
        // A positive count keeps the comparisons below from passing on two empty results.
        QVERIFY(expected > 0);
        QCOMPARE(searchPage->query()->rows()->rowCount(), expected);
        QCOMPARE(searchPage->grid()->model()->shownRowCount(), expected);
        // The status label must hold the count in the locale's number format, e.g. with its group
        // separator for large counts.
        QVERIFY(searchPage->grid()->statusLabel()->text().contains(QLocale().toString(expected)));
    }

    void aBoxThatHoldsNoDateIsNamedAndNothingIsRead() {
        TSearchPage* requests = page(Page::Requests);
        // A first search fills the grid, so the empty grid at the end shows that the bad date
        // cleared earlier rows.
        search(requests);
        QVERIFY(requests->grid()->model()->rowCount() > 0);
        // The text holds no valid date, and the message must name the box in quotes.
        requests->box("Request Date (to)")->setText("31.31.2026x");
        // The watcher is kept until the end of the function so it catches the box raised by the
        // click below.
        const auto m = whenModal<QMessageBox>([](QMessageBox* box) {
            QVERIFY2(box->text().contains("\"Request Date (to)\""), qPrintable(box->text()));
            box->accept();
        });
        QTest::mouseClick(requests->queryButton(), Qt::LeftButton);
        QVERIFY(!requests->query()->isOpen());
        QCOMPARE(requests->grid()->model()->rowCount(), 0);
        // The bad text stays in the box for the user to correct.
        QCOMPARE(requests->box("Request Date (to)")->text(), QStringLiteral("31.31.2026x"));
    }

    void filtersNarrowTheSearch() {
        // An apostrophe is searched for like any other text; a contains box matches anywhere.
        Sql::run(db(), "UPDATE dbo.Employee SET FullName = 'Tom O''Brien' WHERE EmployeeNo = "
                       "(SELECT min(EmployeeNo) FROM dbo.Employee)");
        TSearchPage* employees = page(Page::Employees);
        employees->box("Employee Name")->setText("O'Bri");
        search(employees);
        // Only the renamed employee contains "O'Bri"; column 1 of the grid holds the full name.
        QCOMPARE(employees->grid()->model()->shownRowCount(), 1);
        QCOMPARE(employees->grid()->model()->index(0, 1).data().toString(), QStringLiteral("Tom O'Brien"));
        // A box of blanks is a condition too.
        employees->box("Employee Name")->setText("   ");
        search(employees);
        QCOMPARE(employees->grid()->model()->shownRowCount(),
                 scalar("SELECT count(*) FROM dbo.Employee WHERE FullName LIKE '%   %'").toInt());
    }

    void doubleClickOpensTheRecordOfTheRow() {
        TSearchPage* requests = page(Page::Requests);
        search(requests);
        ResultGrid* grid = requests->grid();
        QTabWidget* tabs = window->pages(TMainForm::Panel::Requests);
        bringToFront(requests);
        RecordPage* recordPage = window->recordPage(QStringLiteral("RequestPage"));
        DataSet& table = *module->RequestTable;

        // A pending change on the record page is stored before the table moves.
        recordPage->toolbar()->action(RecordToolbar::Edit)->trigger();
        const QVariant edited = table.value("RequestID");
        table.setValue("Location", "Room 101");
        // The grid's last row is taken, and its RequestID must differ from the edited record so
        // the move can be seen.
        const QModelIndex line = grid->model()->index(grid->model()->rowCount() - 1, 0);
        const int wanted = grid->model()->data(line, ResultModel::ValueRole).toInt();
        QVERIFY(wanted != edited.toInt());
        // The view must be visible and the row scrolled into it, or visualRect would give a point
        // outside the viewport and the click would hit nothing.
        QVERIFY(QTest::qWaitFor([&] { return grid->view()->isVisible(); }));
        grid->view()->scrollTo(line);
        QApplication::processEvents();
        const QPoint at = grid->view()->visualRect(line).center();
        // The single click comes first because a real double-click delivers a press before the
        // double-click event.
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, at); // a double-click's first press
        QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(tabs->currentWidget(), recordPage);
        QCOMPARE(table.value("RequestID").toInt(), wanted);
        // The edited record now holds Room 101 in the database, so the pending change was posted
        // before the table moved.
        QCOMPARE(scalar("SELECT Location FROM dbo.TrainingRequest WHERE RequestID = ?", {edited}).toString(),
                 QStringLiteral("Room 101"));

        // A record deleted since the search: the tab switches, the table stays where it is.
        tabs->setCurrentWidget(requests);
        const int gone = grid->model()->index(0, 0).data(ResultModel::ValueRole).toInt();
        Sql::run(db(), "DELETE FROM dbo.TrainingRequest WHERE RequestID = ?", {gone});
        grid->view()->setFocus();
        grid->view()->setCurrentIndex(grid->model()->index(0, 0));
        // Return on the current row opens it too; the tab switches but the table stays on the
        // record reached above.
        QTest::keyClick(grid->view(), Qt::Key_Return);
        QCOMPARE(tabs->currentWidget(), recordPage);
        QCOMPARE(table.value("RequestID").toInt(), wanted);
    }

    // Export with no search yet must tell the user to press Query first.
    void exportBeforeAnySearchSaysSo() {
        const auto m = whenModal<QMessageBox>([](QMessageBox* box) {
            QVERIFY(box->text().contains("press Query first"));
            box->accept();
        });
        page(Page::Courses)->exportButton()->click();
    }

    // The export writes the search's rows in the query's own order, whatever the grid shows,
    // through the columns ticked, in the order chosen; the written file is opened.
    void exportWritesTheQueryRowsThroughTheChosenColumns() {
        TSearchPage* requests = page(Page::Requests);
        bringToFront(requests);
        search(requests);
        // Sorting on column 3 puts the grid in another order than the query's, so the export order
        // can be told apart.
        requests->grid()->sortBy(3, false); // the grid in another order than the query
        requests->grid()->waitUntilArranged();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("requests.csv"));
        QString opened;
        // The opener takes the place of opening the written file: it records the path and reports
        // success.
        requests->setExportOpener([&](const QString& path) {
            opened = path;
            return true;
        });
        auto wizard = whenModal<TExportWizard>([&](TExportWizard* shown) {
            auto* formats = shown->findChild<QListWidget*>(QStringLiteral("FormatList"));
            // HTML is the preselected format; row 2 of the list is the text format.
            QCOMPARE(formats->currentItem()->text(), QStringLiteral("HTML page (*.html)"));
            formats->setCurrentRow(2); // text
            shown->next();
            auto* columns = shown->findChild<QListWidget*>(QStringLiteral("ColumnList"));
            // Only the first two columns stay ticked; moving row 1 up puts Course Code before
            // Request #.
            for (int i = 2; i < columns->count(); ++i)
                columns->item(i)->setCheckState(Qt::Unchecked);
            columns->setCurrentRow(1);
            shown->findChild<QPushButton*>(QStringLiteral("MoveUpButton"))->click();
            shown->next();
            // Delimiter index 1 is the semicolon, as the header line below expects.
            shown->findChild<QComboBox*>(QStringLiteral("DelimiterBox"))->setCurrentIndex(1); // semicolon
            shown->next();
            shown->setFileName(file);
            shown->button(QWizard::FinishButton)->click();
        });
        requests->exportButton()->click();
        QVERIFY(wizard->used());
        QCOMPARE(opened, file);

        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The file is read as UTF-8, the byte order mark U+FEFF removed, and the text split on
        // CRLF, dropping the empty piece after the final line break.
        const QStringList lines = QString::fromUtf8(written.readAll())
                                      .remove(QChar(0xFEFF))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const auto& fields = SearchStatements::definition(Page::Requests).fields;
        // Titled as the grid titles them ("Request #" for RequestID).
        QCOMPARE(fields[0].name, QStringLiteral("RequestID"));
        QCOMPARE(fields[1].name, QStringLiteral("CourseCode"));
        QCOMPARE(lines.front(), QStringLiteral("Course Code;Request #"));
        const ResultStore& rows = *requests->query()->rows();
        // One header line plus one line per row of the query's store.
        QCOMPARE(lines.size(), rows.rowCount() + 1);
        const int first = rows.columnIndex(fields[0].name);
        // The second field of the first and last line must equal the RequestID of the store's
        // first and last row, which fails if the grid's sorted order were written.
        QCOMPARE(lines[1].section(QLatin1Char(';'), 1, 1), rows.value(0, first).toString());
        QCOMPARE(lines.last().section(QLatin1Char(';'), 1, 1),
                 rows.value(rows.rowCount() - 1, first).toString());
    }

    // Choices saved under a name come back in the next export of the same user.
    void savedExportChoicesComeBack() {
        TSearchPage* courses = page(Page::Courses);
        bringToFront(courses);
        search(courses);
        {
            auto wizard = whenModal<TExportWizard>([](TExportWizard* shown) {
                auto* load = shown->findChild<QPushButton*>(QStringLiteral("LoadChoicesButton"));
                // Load is disabled while no choices have been saved in this run's settings.
                QVERIFY(!load->isEnabled()); // nothing saved yet
                // Row 11 is the SQL script format, checked as ExportFileFormat::SqlScript after
                // loading.
                shown->findChild<QListWidget*>(QStringLiteral("FormatList"))->setCurrentRow(11); // SQL script
                shown->findChild<QListWidget*>(QStringLiteral("ColumnList"))
                    ->item(0)
                    ->setCheckState(Qt::Unchecked);
                // The inner watcher answers the name dialog that the Save button raises.
                auto name = whenModal<QInputDialog>([](QInputDialog* dialog) {
                    dialog->setTextValue(QStringLiteral("Courses for the auditors"));
                    dialog->accept();
                });
                shown->findChild<QPushButton*>(QStringLiteral("SaveChoicesButton"))->click();
                QVERIFY(load->isEnabled());
                // The wizard is cancelled; the saved choices must come back anyway.
                shown->reject();
            });
            courses->exportButton()->click();
        }
        // The second export opens a new wizard, whose saved-choices box must already show the
        // saved name.
        auto wizard = whenModal<TExportWizard>([](TExportWizard* shown) {
            auto* box = shown->findChild<QComboBox*>(QStringLiteral("SavedChoicesBox"));
            QCOMPARE(box->currentText(), QStringLiteral("Courses for the auditors"));
            shown->findChild<QPushButton*>(QStringLiteral("LoadChoicesButton"))->click();
            const ExportChoices loaded = shown->choices();
            QCOMPARE(loaded.format, ExportFileFormat::SqlScript);
            QVERIFY(!loaded.fields.contains(SearchStatements::definition(Page::Courses).fields[0].name));
            // The loaded fields are every field of the Courses page except the unticked first one.
            QCOMPARE(loaded.fields.size(),
                     qsizetype(SearchStatements::definition(Page::Courses).fields.size()) - 1);
            shown->reject();
        });
        courses->exportButton()->click();
    }

    // Print shows the grid as it stands: its title from the page's message, its groups, and with
    // nothing searched yet the column titles alone.
    void printShowsTheGridAsItStands() {
        TSearchPage* courses = page(Page::Courses);
        bringToFront(courses);
        QStringList emptyPrint;
        {
            // Printed before any search: the document must still hold the page title, the first
            // column title and "Page 1 of 1".
            auto preview = whenModal<ReportPreview>([&](ReportPreview* shown) {
                emptyPrint = ReportPages::texts(shown->document());
                shown->reject();
            });
            courses->printButton()->click();
        }
        QVERIFY2(emptyPrint.contains(QStringLiteral("Training Courses")), qPrintable(emptyPrint.join('|')));
        // The expected column title comes from the grid model's own header, so it follows whatever
        // title the grid shows.
        const QString firstTitle = courses->grid()->model()->headerData(0, Qt::Horizontal).toString();
        QVERIFY2(emptyPrint.contains(firstTitle), qPrintable(firstTitle + " in " + emptyPrint.join("|")));
        QVERIFY(emptyPrint.contains(QStringLiteral("Page 1 of 1")));

        search(courses);
        ResultGrid* grid = courses->grid();
        // Grouping on column 0 and expanding every group makes the first row of the model a group
        // row, whose text must appear in the print.
        grid->groupBy(0);
        grid->waitUntilArranged();
        grid->view()->expandAll();
        const QString firstGroup = grid->model()->data(grid->model()->index(0, 0)).toString();
        QStringList groupedPrint;
        {
            auto preview = whenModal<ReportPreview>([&](ReportPreview* shown) {
                groupedPrint = ReportPages::texts(shown->document());
                shown->reject();
            });
            courses->printButton()->click();
        }
        QVERIFY2(groupedPrint.contains(firstGroup), qPrintable(firstGroup));
    }

    // Page setup in the preview lays the grid out again: columns continued on further pages.
    void pageSetupLaysTheGridOutAgain() {
        TSearchPage* requests = page(Page::Requests);
        bringToFront(requests);
        search(requests);
        int before = 0;
        int after = 0;
        auto preview = whenModal<ReportPreview>([&](ReportPreview* shown) {
            before = shown->pageCount();
            auto setup = whenModal<GridPageSetupDialog>([](GridPageSetupDialog* dialog) {
                // Index 1 of the orientation box is portrait; the Continue option carries columns
                // that do not fit onto further pages.
                dialog->findChild<QComboBox*>(QStringLiteral("OrientationBox"))
                    ->setCurrentIndex(1); // portrait
                dialog->findChild<QRadioButton*>(QStringLiteral("ContinueButton"))->setChecked(true);
                dialog->accept();
            });
            // The setup dialog is answered by the inner watcher, so pageCount is read after the
            // grid has been laid out again.
            shown->findChild<QAction*>(QStringLiteral("pageSetupAction"))->trigger();
            after = shown->pageCount();
            shown->reject();
        });
        requests->printButton()->click();
        QVERIFY(before > 0);
        // More pages than before shows the new setup was applied; the message gives both counts.
        QVERIFY2(after > before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs the private slots, calling init
// and cleanup around each.
QTEST_MAIN(TestSearchPages)
#include "tst_searchpages.moc"
