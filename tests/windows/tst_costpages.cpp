// The costs, conflicts and history pages on a small database: what their buttons show, the charts
// as pictures in the preview and in a file, opening a conflicting event, the history of one
// record, and which of them the main window gives whom.
#include "Modal.h"
#include "ReportPages.h"
#include "ScriptedPickers.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/ChangeHistory.h"
#include "domain/TTrainingDataModule.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "settings/PersonalSettings.h"
#include "widgets/CostCharts.h"
#include "widgets/ReportPreview.h"
#include "windows/RecordPage.h"
#include "windows/RecordToolbar.h"
#include "windows/TConflictsPage.h"
#include "windows/TCostsPage.h"
#include "windows/TEventPage.h"
#include "windows/THistoryPage.h"
#include "windows/TMainForm.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// Personal settings go to a temporary directory for the whole case; each test gets a fresh
// database with three events and a module opened as Admin with Insert/Delete.
class TestCostPages : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir;
    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;
    MsgLangRes messages = BuiltInMessages::mainWindow();
    ScriptedPrompt prompt;
    std::unique_ptr<TTrainingDataModule> module;

    QSqlDatabase db() const { return conn->database(); }
    // Each event with an instructor of its own: only the classroom is shared.
    void event(const char* no, QDate day, const char* from, const char* to, int classroom, double budget,
               double actual, std::initializer_list<const char*> departments) {
        // The instructor is "I-" plus the number, the title "Event " plus the number, the status
        // Planned and the course C1; times are passed as text such as "9:00".
        Sql::run(
            db(),
            QStringLiteral("INSERT INTO dbo.TrainingEvent (EventNo, EventTitle, Status, CourseCode, "
                           "InstructorCode, ClassroomID, ScheduledStartDate, StartTime, EndTime, BudgetCost, "
                           "ActualCost) VALUES (?, ?, 'Planned', 'C1', ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(no), QStringLiteral("Event ") + QString::fromLatin1(no),
             QStringLiteral("I-") + QString::fromLatin1(no), classroom, QDateTime(day, QTime(0, 0)),
             QString::fromLatin1(from), QString::fromLatin1(to), budget, actual});
        // Trainees are numbered T1, T2 and so on per event, one for each department listed; an
        // empty list leaves the event without trainees.
        int n = 0;
        for (const char* d : departments)
            Sql::run(db(),
                     QStringLiteral("INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee, DepartmentCode) "
                                    "VALUES (?, ?, ?)"),
                     {QString::fromLatin1(no), QStringLiteral("T%1").arg(++n), QString::fromLatin1(d)});
    }
    // Replaces module; the level is always Insert/Delete, so only the user name varies between the
    // history rights cases.
    void openModule(const QString& userName = QStringLiteral("Admin")) {
        module = std::make_unique<TTrainingDataModule>(
            db(), conn->dialect(), userWith(userName, QStringLiteral("Insert/Delete")), messages, prompt);
    }

private slots:
    void initTestCase() {
        // Test mode keeps QStandardPaths away from the real user's locations, and personal
        // settings are written into settingsDir.
        QStandardPaths::setTestModeEnabled(true);
        PersonalSettings::setPath(settingsDir.filePath(QStringLiteral("personal.ini")));
    }
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("pages"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        prompt = ScriptedPrompt();
        // On 6 May 2024, E1 runs 9 to 12 (budget 100, actual 80, departments D1 and D2) and E2
        // runs 11 to 13 (60.5, 70.25, D1), both in classroom 1, so they overlap from 11 to 12; E3
        // on 6 June costs 40 with no actual cost and no trainees.
        const QDate day(2024, 5, 6);
        event("E1", day, "9:00", "12:00", 1, 100, 80, {"D1", "D2"});
        event("E2", day, "11:00", "13:00", 1, 60.5, 70.25, {"D1"}); // the same classroom, overlapping
        event("E3", day.addMonths(1), "9:00", "12:00", 1, 40, 0, {});
        openModule();
    }
    void cleanup() {
        module.reset();
        conn.reset();
        testDb.reset();
    }

    void costsShowInTheGridTheChartsAndTheTotals() {
        TCostsPage page(module.get(), QStringLiteral("Admin"));
        page.show();
        page.fromBox()->setDate(QDate(2024, 1, 1));
        page.toBox()->setDate(QDate(2024, 12, 31));
        QTest::mouseClick(page.showButton(), Qt::LeftButton);
        page.grid()->waitUntilArranged();
        QCOMPARE(page.grid()->model()->rowCount(), 3); // D1, D2, unassigned
        // Totals are compared in cents to avoid float equality: budget 100 + 60.5 + 40 = 200.5
        // gives 20050, and actual 80 + 70.25 + 0 = 150.25 gives 15025.
        QCOMPARE(qRound64(page.totals().budget * 100), 20050);
        QCOMPARE(qRound64(page.totals().actual * 100), 15025);
        QVERIFY(page.totalsLabel()->text().contains(QStringLiteral("3 events")));

        const auto bars = qobject_cast<QAbstractBarSeries*>(page.charts()->barChart()->series().value(0));
        QVERIFY(bars);
        QCOMPARE(bars->barSets().size(), 2);
        QCOMPARE(bars->barSets()[0]->count(), 3);
        // D1's value is 50 + 60.5 = 110.5, which qRound takes to 111; the first bar set holds one
        // value for each of the three grid rows.
        QCOMPARE(qRound(bars->barSets()[0]->at(0)), 111); // D1: half of E1's 100 and all of E2's 60.5
        const auto line = qobject_cast<QLineSeries*>(page.charts()->lineChart()->series().value(0));
        QVERIFY(line);
        QCOMPARE(line->count(), 2); // May and June

        // Per month, the grid holds the months and the charts stay as they were.
        page.dimensionBox()->setCurrentIndex(
            page.dimensionBox()->findData(int(TrainingCostQuery::Dimension::Month)));
        QTest::mouseClick(page.showButton(), Qt::LeftButton);
        page.grid()->waitUntilArranged();
        // The two rows are the months that have events, 2024-05 and 2024-06.
        QCOMPARE(page.grid()->model()->rowCount(), 2);
        QCOMPARE(page.grid()->value(0, QStringLiteral("Code")).toString(), QStringLiteral("2024-05"));

        // The charts print as pictures, one page each, under the title.
        ReportDocument printed;
        {
            // Printing shows a modal preview; the handler copies its document and rejects the
            // preview so that printCharts returns.
            auto preview = whenModal<ReportPreview>([&](ReportPreview* shown) {
                printed = shown->document();
                shown->reject();
            });
            page.printCharts();
        }
        QCOMPARE(printed.pageCount(), 2);
        QCOMPARE(printed.pictureCount(), 2);
        QVERIFY(ReportPages::texts(printed).join(' ').contains(QStringLiteral("Training costs per month")));
        QTemporaryDir out;
        const QString png = out.filePath(QStringLiteral("charts.png"));
        page.saveChartPicture(png);
        const QImage picture(png);
        // The saved file is read back and must be 2400 by 800 pixels.
        QCOMPARE(picture.size(), QSize(2400, 800));
    }

    void aPeriodThatEndsBeforeItStartsIsRefused() {
        TCostsPage page(module.get(), QStringLiteral("Admin"));
        page.show();
        page.fromBox()->setDate(QDate(2024, 12, 1));
        page.toBox()->setDate(QDate(2024, 1, 1));
        QString told;
        {
            // The handler reads the warning's text and accepts the box so the click returns.
            auto box = whenModal<QMessageBox>([&](QMessageBox* shown) {
                told = shown->text();
                shown->accept();
            });
            QTest::mouseClick(page.showButton(), Qt::LeftButton);
        }
        QVERIFY(told.contains(QStringLiteral("ends before it starts")));
    }

    // From 1 January, E1 and E2 overlap in classroom 1 and are listed once, with E1 as the row's
    // event and E2 as the other; openRow makes E1 current and emits recordOpened.
    void conflictsListAndOpenTheEvent() {
        TConflictsPage page(module.get(), QStringLiteral("Admin"));
        page.show();
        QSignalSpy opened(&page, &TConflictsPage::recordOpened);
        page.fromBox()->setDate(QDate(2024, 1, 1));
        QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
        page.grid()->waitUntilArranged();
        QCOMPARE(page.grid()->model()->rowCount(), 1);
        QCOMPARE(page.grid()->value(0, QStringLiteral("OtherEventNo")).toString(), QStringLiteral("E2"));
        QCOMPARE(page.grid()->value(0, QStringLiteral("Shared")).toString(), QStringLiteral("classroom"));
        page.openRow(0);
        QCOMPARE(module->EventTable->text(QStringLiteral("EventNo")), QStringLiteral("E1"));
        QCOMPARE(opened.count(), 1);
        page.fromBox()->setDate(QDate(2024, 6, 1)); // E1 and E2 are over by then
        QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
        QCOMPARE(page.grid()->model()->rowCount(), 0);
        // When the grid is empty, the count label reads "No conflicts." instead of a number.
        QCOMPARE(page.countLabel()->text(), QStringLiteral("No conflicts."));
    }

    void historyOfTheDatabaseAndOfOneRecord() {
        // Two titles are changed and posted, E3 then E1, so the whole-database history holds two
        // changes and E1 is current when showRecordOf is called.
        DataSet& events = *module->EventTable;
        QVERIFY(events.locate(QStringLiteral("E3")));
        events.setValue(QStringLiteral("EventTitle"), QStringLiteral("Renamed"));
        events.post();
        QVERIFY(events.locate(QStringLiteral("E1")));
        events.setValue(QStringLiteral("EventTitle"), QStringLiteral("First"));
        events.post();
        THistoryPage page(module.get(), QStringLiteral("Admin"));
        page.show();
        QTest::mouseClick(page.queryButton(), Qt::LeftButton);
        QCOMPARE(page.grid()->model()->rowCount(), 2);
        page.showRecordOf(events); // E1 with its trainees
        QCOMPARE(page.keyBox()->text(), QStringLiteral("E1"));
        // The table box names the trainee table, and only E1's single change, the new title, is
        // listed.
        QVERIFY(page.tableBox()->currentText().contains(QStringLiteral("TrainingEventTrainee")));
        QCOMPARE(page.grid()->model()->rowCount(), 1);
        QCOMPARE(page.grid()->value(0, QStringLiteral("NewValue")).toString(), QStringLiteral("First"));

        // Text in the from box that is not a date is refused with a message that quotes it.
        page.fromBox()->setText(QStringLiteral("no date"));
        QString told;
        {
            auto box = whenModal<QMessageBox>([&](QMessageBox* shown) {
                told = shown->text();
                shown->accept();
            });
            QTest::mouseClick(page.queryButton(), Qt::LeftButton);
        }
        QVERIFY(told.contains(QStringLiteral("\"no date\" is no date")));

        QVERIFY(page.recordingBox()->isChecked());
        // Recording is on by default; unchecking the box switches change history off in the
        // module.
        page.recordingBox()->click();
        QVERIFY(!module->changeHistory().isEnabled());
    }

    void theMainWindowGivesHistoryToTheAdministratorOnly_data() {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<bool>("history");
        QTest::newRow("Admin") << "Admin" << true;
        QTest::newRow("another user") << "Hilda" << false;
    }
    // Both users get the costs and conflicts pages; only Admin gets the history page and the event
    // toolbar's record history action, whose object name is the toolbar's name followed by
    // RecordHistoryButton, and triggering it opens E1's history.
    void theMainWindowGivesHistoryToTheAdministratorOnly() {
        QFETCH(QString, userName);
        QFETCH(bool, history);
        openModule(userName);
        ScriptedPickers pickers(db(), conn->dialect(), nullptr);
        TMainForm window(module.get(), userWith(userName, QStringLiteral("Insert/Delete")), messages,
                         &pickers);
        QVERIFY(window.findChild<TCostsPage*>());
        QVERIFY(window.findChild<TConflictsPage*>());
        QCOMPARE(window.findChild<THistoryPage*>() != nullptr, history);
        RecordPage* eventPage = window.recordPage(QStringLiteral("EventPage"));
        const QString button = eventPage->toolbar()->objectName() + QStringLiteral("RecordHistoryButton");
        QCOMPARE(eventPage->findChild<QAction*>(button) != nullptr, history);
        if (history) {
            QVERIFY(module->EventTable->locate(QStringLiteral("E1")));
            window.show();
            eventPage->findChild<QAction*>(button)->trigger();
            QCOMPARE(window.findChild<THistoryPage*>()->keyBox()->text(), QStringLiteral("E1"));
        }
    }

    // E2 overlaps E1 from 11 to 12, so its conflict mark is visible with E1's number and title in
    // the tooltip; E3 shares the classroom on another day and shows none.
    void theEventPageMarksAConflict() {
        TEventPage page(module.get());
        QVERIFY(module->EventTable->locate(QStringLiteral("E2")));
        QVERIFY(!page.conflictMark()->isHidden());
        QVERIFY(page.conflictMark()->toolTip().contains(QStringLiteral("E1 \"Event E1\"")));
        QVERIFY(module->EventTable->locate(QStringLiteral("E3")));
        QVERIFY(page.conflictMark()->isHidden());
        // Moved to the afternoon through the data set (as the calendar does), the conflict goes.
        QVERIFY(module->EventTable->locate(QStringLiteral("E2")));
        // Starting at 12:00, when E1 ends, E2 no longer overlaps, and the mark hides right after
        // the post without another locate.
        module->EventTable->setValue(QStringLiteral("StartTime"), QStringLiteral("12:00"));
        module->EventTable->post();
        QVERIFY(page.conflictMark()->isHidden());
    }
};

QTEST_MAIN(TestCostPages)
#include "tst_costpages.moc"
