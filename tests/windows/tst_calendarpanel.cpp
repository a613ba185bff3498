// The Calendar and Tasks panels on a small database: moving by drag through the event rules,
// opening and starting events, following stored changes, filters, and the task list.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/TTrainingDataModule.h"
#include "engine/DatabaseError.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "widgets/EventCalendarView.h"
#include "windows/TCalendarPanel.h"
#include "windows/TTaskPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Wednesday 11 February 2026; with weeks starting on Monday its week runs 9 to 15 February, which
// holds E1 and E2 but not E3 on the 16th.
const QDate Anchor(2026, 2, 11);

QVariant day(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

} // namespace

// Every test builds a fresh database in init and drops it in cleanup; module is recreated by
// calendar() or directly by the task tests, always with the shared messages and scripted prompt.
class TestCalendarPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;
    MsgLangRes messages = BuiltInMessages::mainWindow();
    // Questions and warnings go through this prompt: a test sets answers before acting and then
    // reads shown, each entry prefixed by its kind such as "confirm: " or "warning: ".
    ScriptedPrompt prompt;
    std::unique_ptr<TTrainingDataModule> module;

    QSqlDatabase db() const { return conn->database(); }
    // Writes straight to the table with SQL, so an open calendar only sees the event after it
    // reloads; the course is always C1 and the title is "Title " plus the number.
    void addEvent(const QString& no, const QDate& first, const QDate& last, const QString& instructor = "I1",
                  const QString& status = "Planned") {
        Sql::run(db(),
                 QStringLiteral(
                     "INSERT INTO dbo.TrainingEvent (EventNo, EventTitle, CourseCode, InstructorCode, Status,"
                     " ScheduledStartDate, ScheduledEndDate) VALUES (?, ?, 'C1', ?, ?, ?, ?)"),
                 {no, QStringLiteral("Title ") + no, instructor, status, day(first), day(last)});
    }
    QDate storedStart(const QString& no) {
        const QVariant raw = Sql::scalar(
            db(), QStringLiteral("SELECT ScheduledStartDate FROM dbo.TrainingEvent WHERE EventNo = ?"), {no});
        // The scalar can come back as a date-time or as text, so text is parsed as ISO with
        // milliseconds before the date part is taken.
        return raw.toDateTime().isValid() ? raw.toDateTime().date()
                                          : QDateTime::fromString(raw.toString(), Qt::ISODateWithMs).date();
    }
    // Replaces module so the panel and its module share one user at the given level; the panel is
    // sized and shown so tiles have positions, and the week start and anchor are fixed so day
    // points do not depend on the locale or today's date.
    std::unique_ptr<TCalendarPanel> calendar(const QString& level) {
        module = std::make_unique<TTrainingDataModule>(
            db(), conn->dialect(), userWith(QStringLiteral("T"), level), messages, prompt);
        auto panel = std::make_unique<TCalendarPanel>(module.get(), userWith(QStringLiteral("T"), level));
        panel->resize(900, 700);
        panel->show();
        if (!QTest::qWaitForWindowExposed(panel.get()))
            qWarning("calendar not exposed");
        // view() is null when the level grants no event rights, as noEventRightsShowNoCalendar
        // checks.
        if (EventCalendarView* view = panel->view()) {
            view->setWeekStart(Qt::Monday);
            view->setAnchor(Anchor);
        }
        return panel;
    }
    static QStringList shown(const EventCalendarView& view) {
        QStringList numbers;
        for (const CalendarEvent& e : view.events())
            numbers << e.eventNo;
        return numbers;
    }
    // Moves are built by hand so each carries the left button as held; the midpoint move comes
    // before the target, giving the view movement on the way.
    static void drag(EventCalendarView& view, const QPoint& from, const QPoint& to) {
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        for (const QPoint& point : {(from + to) / 2, to}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(point), view.mapToGlobal(QPointF(point)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &move);
        }
        QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    }

private slots:
    // Instructors I1 and I2 and course C1 exist; E1 runs 10 to 11 February with I1, E2 is on the
    // 13th with I2, and E3 is on the 16th with no instructor.
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("calpanel"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        // A fresh prompt, so answers and shown texts from the previous test do not carry over.
        prompt = ScriptedPrompt();
        Sql::run(db(), QStringLiteral("INSERT INTO dbo.TrainingInstructor (InstructorCode, InstructorName)"
                                      " VALUES ('I1', 'Ines')"));
        Sql::run(db(), QStringLiteral("INSERT INTO dbo.TrainingInstructor (InstructorCode, InstructorName)"
                                      " VALUES ('I2', 'Ivo')"));
        Sql::run(db(), QStringLiteral(
                           "INSERT INTO dbo.TrainingCourse (CourseCode, CourseName) VALUES ('C1', 'Aid')"));
        addEvent(QStringLiteral("E1"), QDate(2026, 2, 10), QDate(2026, 2, 11));
        addEvent(QStringLiteral("E2"), QDate(2026, 2, 13), QDate(2026, 2, 13), QStringLiteral("I2"));
        addEvent(QStringLiteral("E3"), QDate(2026, 2, 16), QDate(2026, 2, 16), QString()); // no instructor
    }
    // Released in order of dependence: the module works on the connection's database, and the
    // connection on the test database.
    void cleanup() {
        module.reset();
        conn.reset();
        testDb.reset();
    }

    // Dropped nine days on, the event is moved through the rules after the question; a refusal
    // is explained and leaves the event where it was.
    void dragMovesThroughTheRules_data() {
        // E1 starts on 10 February, so a move of 9 days ends on 19 February; E3 has no instructor,
        // which the rules refuse after the question is confirmed; a read-only user gets no
        // question at all.
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("eventNo");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("movedBy");
        QTest::addColumn<QString>("lastShown");
        QTest::newRow("moved") << "Update"
                               << "E1" << true << 9 << "confirm: Move the event E1";
        QTest::newRow("declined") << "Update"
                                  << "E1" << false << 0 << "confirm: Move the event E1";
        QTest::newRow("refused by a rule")
            << "Update"
            << "E3" << true << 0 << "warning: You must enter all required fields";
        QTest::newRow("no edit right") << "Read only"
                                       << "E1" << true << 0 << "";
    }
    void dragMovesThroughTheRules() {
        QFETCH(QString, level);
        QFETCH(QString, eventNo);
        QFETCH(bool, answer);
        QFETCH(int, movedBy);
        QFETCH(QString, lastShown);
        auto panel = calendar(level);
        EventCalendarView& view = *panel->view();
        const QDate from = storedStart(eventNo);
        prompt.answers = {answer};
        // Pressed on the tile at its first day and released on the day nine days later.
        drag(view, view.tileCentre(eventNo, from), view.dayPoint(from.addDays(9)));
        // The expected start is from plus movedBy: for "moved", 2026-02-10 becomes 2026-02-19,
        // while the other rows stay at 2026-02-10 or 2026-02-16.
        QCOMPARE(storedStart(eventNo), from.addDays(movedBy));
        // An empty expected text means no question or warning may appear; otherwise the last shown
        // text must start with it, and all shown texts are printed on failure.
        if (lastShown.isEmpty())
            QVERIFY(prompt.shown.isEmpty());
        else
            QVERIFY2(prompt.shown.last().startsWith(lastShown), qPrintable(prompt.shown.join('|')));
        // The calendar shows what is stored.
        QVERIFY(!view.tileCentre(eventNo, from.addDays(movedBy)).isNull());
        QVERIFY(!module->EventTable->isEditing());
    }

    void doubleClickOpensOrStartsAnEvent_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("starts");
        QTest::newRow("insert right") << "Insert" << true;
        QTest::newRow("read only") << "Read only" << false;
    }
    // Double-clicking E2's tile always asks for the event page and makes E2 current;
    // double-clicking the empty 19 February starts a new event on that day only with the Insert
    // right, and no question is shown in either case.
    void doubleClickOpensOrStartsAnEvent() {
        QFETCH(QString, level);
        QFETCH(bool, starts);
        auto panel = calendar(level);
        EventCalendarView& view = *panel->view();
        QSignalSpy wanted(panel.get(), &TCalendarPanel::eventPageWanted);
        QTest::mouseDClick(&view, Qt::LeftButton, {}, view.tileCentre(QStringLiteral("E2")));
        QCOMPARE(wanted.size(), 1);
        QCOMPARE(module->EventTable->text(QStringLiteral("EventNo")), QStringLiteral("E2"));
        QTest::mouseDClick(&view, Qt::LeftButton, {}, view.dayPoint(QDate(2026, 2, 19)));
        QCOMPARE(wanted.size(), starts ? 2 : 1);
        QCOMPARE(module->EventTable->state() == DataSet::State::Insert, starts);
        if (starts)
            QCOMPARE(module->EventTable->value(QStringLiteral("ScheduledStartDate")).toDateTime().date(),
                     QDate(2026, 2, 19));
        QVERIFY(prompt.shown.isEmpty());
        module->EventTable->cancel();
    }

    // A pending change of the event on its page is stored before another event is opened.
    void openingStoresAPendingEditFirst() {
        auto panel = calendar(QStringLiteral("Update"));
        module->EventTable->locate(QStringLiteral("E1"));
        module->EventTable->setValue(QStringLiteral("EventTitle"), QStringLiteral("Renamed"));
        QTest::mouseDClick(panel->view(), Qt::LeftButton, {},
                           panel->view()->tileCentre(QStringLiteral("E2")));
        QCOMPARE(module->EventTable->text(QStringLiteral("EventNo")), QStringLiteral("E2"));
        // Read back with SQL rather than through the data set, so the check sees what reached the
        // database.
        QCOMPARE(
            Sql::scalar(db(), QStringLiteral("SELECT EventTitle FROM dbo.TrainingEvent WHERE EventNo = 'E1'"))
                .toString(),
            QStringLiteral("Renamed"));
    }

    void followsStoredEventsAndRefreshes() {
        auto panel = calendar(QStringLiteral("Insert"));
        EventCalendarView& view = *panel->view();
        QCOMPARE(shown(view), (QStringList{"E1", "E2", "E3"}));
        // Stored in this program: shown at once.
        DataSet& events = *module->EventTable;
        // E8 is posted through the module's data set, and the view shows it without a reload.
        events.insert();
        events.setValue(QStringLiteral("EventNo"), QStringLiteral("E8"));
        events.setValue(QStringLiteral("CourseCode"), QStringLiteral("C1"));
        events.setValue(QStringLiteral("InstructorCode"), QStringLiteral("I1"));
        events.setValue(QStringLiteral("ScheduledStartDate"), day(QDate(2026, 2, 25)));
        events.post();
        QVERIFY(shown(view).contains(QStringLiteral("E8")));
        // Stored by another user: shown on refresh, by the button or the timer.
        addEvent(QStringLiteral("E9"), QDate(2026, 2, 26), QDate(2026, 2, 26));
        QVERIFY(!shown(view).contains(QStringLiteral("E9")));
        // E9 went in with SQL outside the panel, so it appears only after the refresh button is
        // clicked.
        panel->findChild<QToolButton*>(QStringLiteral("CalendarRefreshButton"))->click();
        QVERIFY(shown(view).contains(QStringLiteral("E9")));
        addEvent(QStringLiteral("E10"), QDate(2026, 2, 27), QDate(2026, 2, 27));
        // A short refresh interval lets the timer pick up E10; QTRY_VERIFY polls until it shows or
        // the default timeout passes, and the interval is set back to 0 afterwards.
        panel->setRefreshInterval(20);
        QTRY_VERIFY(shown(view).contains(QStringLiteral("E10")));
        panel->setRefreshInterval(0);
    }

    void filtersAndPeriodButtons() {
        auto panel = calendar(QStringLiteral("Read only"));
        EventCalendarView& view = *panel->view();
        auto* instructor = panel->findChild<QComboBox*>(QStringLiteral("CalendarInstructorFilter"));
        // The instructor filter holds instructor codes as item data; I2 leaves only E2, and index
        // 0 shows all three again.
        instructor->setCurrentIndex(instructor->findData(QStringLiteral("I2")));
        QCOMPARE(shown(view), (QStringList{"E2"}));
        instructor->setCurrentIndex(0);
        QCOMPARE(shown(view), (QStringList{"E1", "E2", "E3"}));
        // The week view around the anchor covers 9 to 15 February, holding E1 and E2; next moves
        // to Monday 16 February, in the 8th ISO week of 2026, where only E3 falls.
        panel->findChild<QToolButton*>(QStringLiteral("CalendarWeekButton"))->click();
        QCOMPARE(shown(view), (QStringList{"E1", "E2"}));
        panel->findChild<QToolButton*>(QStringLiteral("CalendarNextButton"))->click();
        QCOMPARE(view.firstDay(), QDate(2026, 2, 16));
        QCOMPARE(shown(view), (QStringList{"E3"}));
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("CalendarPeriod"))->text().startsWith("Week 8"));
        panel->findChild<QToolButton*>(QStringLiteral("CalendarTodayButton"))->click();
        QCOMPARE(view.anchor(), QDate::currentDate());
    }

    void noEventRightsShowNoCalendar() {
        auto panel = calendar(QStringLiteral("None"));
        QVERIFY(!panel->view());
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("CalendarNoRights")));
    }

    // On the window's connection, or (as the program runs) counted on reading connections off the
    // window's thread.
    void tasksCountOpenAndFollowRights_data() {
        QTest::addColumn<bool>("inBackground");
        QTest::newRow("on the window's connection") << false;
        QTest::newRow("in the background") << true;
    }
    void tasksCountOpenAndFollowRights() {
        QFETCH(bool, inBackground);
        const QDate today = QDate::currentDate();
        // D1 ended two days ago with status Delayed, and the request row counts under
        // RequestsAwaitingFirstApproval; each gives one task of its kind.
        addEvent(QStringLiteral("D1"), today.addDays(-3), today.addDays(-2), QStringLiteral("I1"),
                 QStringLiteral("Delayed"));
        Sql::run(db(), QStringLiteral("INSERT INTO dbo.TrainingRequest (EmployeeNo, CourseCode, Instructor)"
                                      " VALUES ('P1', 'C1', 'I1')"));
        const SignedInUser user = userWith(QStringLiteral("T"), QStringLiteral("Update"));
        module = std::make_unique<TTrainingDataModule>(db(), conn->dialect(), user, messages, prompt);
        if (inBackground)
            module->setReadingConnections(TrainingDatabase::factory(testDb->settingsPath()));
        TTaskPanel panel(module.get(), user);
        panel.show();
        panel.waitForCounts();
        QCOMPARE(panel.count(TaskKind::Kind::DelayedEvents), 1);
        QCOMPARE(panel.count(TaskKind::Kind::RequestsAwaitingFirstApproval), 1);
        // The total is only bounded below, as the other task kinds are not fixed by this test.
        QVERIFY(panel.total() >= 2);
        QTreeWidgetItem* delayed = panel.kindItem(TaskKind::Kind::DelayedEvents);
        QCOMPARE(delayed->text(0), QStringLiteral("Delayed events (1)"));
        delayed->setExpanded(true);
        QCOMPARE(delayed->childCount(), 1);
        QSignalSpy wanted(&panel, &TTaskPanel::recordPageWanted);
        panel.tree()->setCurrentItem(delayed->child(0));
        // Return on the task item asks for a record page of kind Event and makes D1 the current
        // event.
        QTest::keyClick(panel.tree(), Qt::Key_Return);
        QCOMPARE(wanted.size(), 1);
        QCOMPARE(wanted.first().at(0).value<TaskKind::Record>(), TaskKind::Record::Event);
        QCOMPARE(module->EventTable->text(QStringLiteral("EventNo")), QStringLiteral("D1"));

        // Completing the event through the data set takes it off the list at once.
        QSignalSpy totals(&panel, &TTaskPanel::totalChanged);
        // Posting Completed through the module's data set drops D1 from the delayed count at the
        // next counting, emits totalChanged and removes the child item.
        module->EventTable->setValue(QStringLiteral("Status"), QStringLiteral("Completed"));
        module->EventTable->post();
        panel.waitForCounts();
        QCOMPARE(panel.count(TaskKind::Kind::DelayedEvents), 0);
        QVERIFY(!totals.isEmpty());
        QCOMPARE(delayed->childCount(), 0);

        // Without the right to see requests, their kinds are not listed.
        const SignedInUser eventsOnly = userWith(QStringLiteral("T"), QStringLiteral("Update"),
                                                 {{ScreenKeys::TrainingRequests, QStringLiteral("None")}});
        // With TrainingRequests set to None the request kinds get no tree item, leaving
        // DelayedEvents as the only top-level item; its counting is waited for before the panel
        // goes out of scope.
        TTaskPanel limited(module.get(), eventsOnly);
        QVERIFY(!limited.kindItem(TaskKind::Kind::RequestsAwaitingFirstApproval));
        QCOMPARE(limited.tree()->topLevelItemCount(), 1);
        QVERIFY(limited.kindItem(TaskKind::Kind::DelayedEvents));
        limited.waitForCounts();
    }

    // Refreshes that come while the counts are read read once more, with what is stored by then;
    // a database that cannot be reached is said on the panel, without a message box.
    void backgroundCountsFollowTheLastRefreshAndSayWhenTheyFail() {
        const SignedInUser user = userWith(QStringLiteral("T"), QStringLiteral("Update"));
        module = std::make_unique<TTrainingDataModule>(db(), conn->dialect(), user, messages, prompt);
        module->setReadingConnections(TrainingDatabase::factory(testDb->settingsPath()));
        TTaskPanel panel(module.get(), user);
        QSignalSpy totals(&panel, &TTaskPanel::totalChanged);
        const QDate today = QDate::currentDate();
        // Each of five events is followed by a reload while earlier counting may still be running;
        // the final count of 5 shows the last read saw every event, and at most three totalChanged
        // signals show the reloads were merged rather than run once each.
        for (int n = 1; n <= 5; ++n) {
            addEvent(QStringLiteral("D%1").arg(n), today.addDays(-3), today.addDays(-2), QStringLiteral("I1"),
                     QStringLiteral("Delayed"));
            panel.reload();
        }
        panel.waitForCounts();
        QCOMPARE(panel.count(TaskKind::Kind::DelayedEvents), 5);
        QVERIFY2(totals.size() <= 3, qPrintable(QString::number(totals.size()))); // not once per refresh

        // Every reading connection now fails with DatabaseError; the panel shows the error's
        // message after a fixed prefix on the TaskSummary label and reports -1 for the count it
        // could not read.
        module->setReadingConnections([](const QString&) -> std::unique_ptr<QueryConnection> {
            throw DatabaseError(QStringLiteral("the server is away"));
        });
        TTaskPanel unreachable(module.get(), user);
        unreachable.show();
        unreachable.waitForCounts();
        QCOMPARE(unreachable.findChild<QLabel*>(QStringLiteral("TaskSummary"))->text(),
                 QStringLiteral("The tasks cannot be counted: the server is away"));
        QCOMPARE(unreachable.count(TaskKind::Kind::DelayedEvents), -1);
    }
};

QTEST_MAIN(TestCalendarPanel)
#include "tst_calendarpanel.moc"
