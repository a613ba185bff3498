// The lookup dialogs and the date picker, driven through Pickers the way the "?" buttons use them.
#include "Modal.h"
#include "TestDatabase.h"
#include "engine/DatabaseError.h"
#include "engine/Sql.h"
#include "lookups/LookupMembers.h"
#include "lookups/Pickers.h"
#include "lookups/TTarihLookUp.h"
#include "widgets/GridHeader.h"
#include "widgets/GroupByBox.h"
#include "widgets/ResultGrid.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <functional>

namespace {

// Closes a dialog that an action should have closed; false when it was still open.
bool closedItself(QDialog* dialog) {
    // The action under test should already have hidden the dialog; if it has not, closing it here
    // still lets the pick return, and the false result lets the test fail on its own check.
    if (!dialog->isVisible())
        return true;
    dialog->close();
    return false;
}

// Keys come back as strings, so an integer key such as quiz id 11 is compared as "11" against the
// string lists in the data tables.
QStringList shownKeys(TLookupDialog* dialog) {
    QStringList keys;
    for (const QVariant& key : dialog->shownKeys())
        keys << key.toString();
    return keys;
}

// The line showing the row whose key is `key`; invalid when it is not shown.
QModelIndex indexOfKey(TLookupDialog* dialog, const QVariant& key, int column = 0) {
    // Searches the stored rows one by one, using their last column as the key, and maps the
    // matching stored row to its shown line through indexOfStoreRow, so the result is right
    // whatever the sort or grouping.
    const ResultModel* model = dialog->grid()->model();
    // The key is taken from the last column of the stored rows, which need not be a column the
    // grid shows.
    const int keyColumn = model->rows().columnCount() - 1;
    for (int row = 0; row < model->rows().rowCount(); ++row)
        if (model->rows().value(row, keyColumn) == key)
            return model->indexOfStoreRow(row).siblingAtColumn(column);
    return {};
}

// Double-clicks the row holding `key`; false when there is no such row.
bool doubleClickRow(TLookupDialog* dialog, const QVariant& key) {
    // Returns false without clicking when the key is not shown, so a caller can tell a missing row
    // apart from a click that failed to choose.
    const QModelIndex index = indexOfKey(dialog, key);
    if (!index.isValid())
        return false;
    // Scrolling first keeps the row's rectangle inside the viewport; a row below the visible area
    // would otherwise be clicked at a point outside it.
    QTreeView* grid = dialog->grid()->view();
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    // A single click first makes the row current, so the double-click that follows acts on that
    // row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    return true;
}

// Counts dialogs being shown, to prove that a failing pick shows none.
class ShowCounter : public QObject {
public:
    int shown = 0;
    // Every QDialog that gets a Show event counts, whatever its type or parent; returning false
    // lets the event reach the dialog unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched))
            ++shown;
        return false;
    }
};

} // namespace

// Every test runs on one schema filled once in initTestCase, so any test that adds rows must
// remove them again before the others look at the same tables.
class TestLookups : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    // The connection the pickers read from. Each test builds its own Pickers on it rather than
    // sharing one.
    std::unique_ptr<TrainingDatabase> conn;
    // The parent of every lookup dialog. Its centre and its list of children are what the tests
    // measure modality, placement and clean-up against.
    std::unique_ptr<QWidget> owner;

    // Writes one placeholder per value and binds the values in order, so three values give "VALUES
    // (?,?,?)". Only the table name goes through the dialect; column names are used exactly as
    // written.
    void insert(const QSqlDatabase& db, const SqlDialect& dialect, const QString& table,
                const QString& columns, std::initializer_list<QVariant> values) {
        QStringList marks;
        for (size_t i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        Sql::run(db,
                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(dialect.table(table), columns, marks.join(QLatin1Char(','))),
                 values);
    }
    // Shorthand for inserting through the test's own connection.
    void insert(const QString& table, const QString& columns, std::initializer_list<QVariant> values) {
        insert(conn->database(), conn->dialect(), table, columns, values);
    }

    // Runs the named member's pick with the given input and returns what it returned.
    QVariant pick(Pickers& pickers, const QString& member, const QVariant& input = {}) {
        // The input is converted to the type each member expects, a string or an int. The members
        // from position onward take no input and ignore whatever is passed.
        const QHash<QString, std::function<QVariant()>> calls{
            {"course", [&] { return QVariant(pickers.PickCourse(input.toString())); }},
            {"employee", [&] { return QVariant(pickers.PickEmployee(input.toString())); }},
            {"event", [&] { return QVariant(pickers.PickEvent(input.toString())); }},
            {"request", [&] { return QVariant(pickers.PickRequest(input.toInt())); }},
            {"quiz", [&] { return QVariant(pickers.PickQuiz(input.toInt())); }},
            {"position", [&] { return QVariant(pickers.PickPosition()); }},
            {"resource", [&] { return QVariant(pickers.PickResource()); }},
            {"department", [&] { return QVariant(pickers.PickDepartment()); }},
            {"instructor", [&] { return QVariant(pickers.PickInstructor()); }},
            {"trainingType", [&] { return QVariant(pickers.PickTrainingType()); }},
            {"eventType", [&] { return QVariant(pickers.PickEventType()); }},
            {"user", [&] { return QVariant(pickers.PickUser()); }},
        };
        // A member name missing from the map aborts the whole run, so a typing mistake in a data
        // table cannot pass as an empty result.
        if (!calls.contains(member))
            qFatal("unknown lookup member");
        return calls.value(member)();
    }
    // A fresh Pickers for each call, parented to the owner window.
    QVariant pick(const QString& member, const QVariant& input = {}) {
        Pickers pickers(conn->database(), conn->dialect(), owner.get());
        return pick(pickers, member, input);
    }

private slots:
    void initTestCase() {
        SKILLORY_REQUIRE_BACKEND();
        // The test database is separate from any other test's, and its schema is installed before
        // the connection opens.
        testDb = std::make_unique<TestDatabase>(QStringLiteral("lookups"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        // Rows go in out of key order, so "key order" is seen to be the database's and not
        // the order of insertion.
        insert("Role", "RoleID, RoleDescription", {1, "Administrators"});
        // Three users that cover three cases: zoe has a role that exists, adam has a role id with
        // no Role row, and Mia has a null role. The tests expect the last two to show an empty
        // role name.
        insert("User", "UserName, RoleID", {"zoe", 1});
        insert("User", "UserName, RoleID", {"adam", 99}); // a role that does not exist
        insert("User", "UserName, RoleID", {"Mia", QVariant()});
        // The department names differ in letter case, so sorting by name has to ignore case to
        // give alpha Office, Mid Plant and then Zeta Works (D2, D3, D1).
        insert("Department", "DepartmentNo, DepartmentName", {"D1", "Zeta Works"});
        insert("Department", "DepartmentNo, DepartmentName", {"D2", "alpha Office"});
        insert("Department", "DepartmentNo, DepartmentName", {"D3", "Mid Plant"});
        insert("EmployeePositionTree", "ID, PositionCode, PositionName", {5, "P05", "Welder"});
        insert("EmployeePositionTree", "ID, PositionCode, PositionName", {2, "P02", "Assembler"});
        // Only E002 has phone fields, which the filter tests search with "555-01".
        insert("Employee", "EmployeeNo, FullName, DepartmentCode, OfficePhone, PhoneExt",
               {"E002", "Smith, Anna", "D2", "555-0102", "12"});
        insert("Employee", "EmployeeNo, FullName, DepartmentCode", {"E001", "Brown, Carl", "D1"});
        // The department code "NOPE" matches no department, so E003's looked-up columns show
        // empty.
        insert("Employee", "EmployeeNo, FullName, DepartmentCode", {"E003", "Smithers, Bo", "NOPE"});
        insert("TrainingCourse", "CourseCode, CourseName, CourseTypeCode, RefStandard",
               {"C20", "Welding basics", "T1", "ISO 3834"});
        insert("TrainingCourse", "CourseCode, CourseName, CourseTypeCode", {"C10", "Forklift safety", "T2"});
        insert("TrainingInstructor", "InstructorCode, InstructorName", {"I2", "Bert Teacher"});
        insert("TrainingInstructor", "InstructorCode, InstructorName", {"I1", "Ida Instructor"});
        insert("TrainingRequest", "RequestID, EmployeeNo, CourseCode, Instructor", {7, "E001", "C10", "I1"});
        // Course C99 and instructor I9 exist nowhere, so both names in request 3's row are empty.
        insert("TrainingRequest", "RequestID, EmployeeNo, CourseCode, Instructor", {3, "E003", "C99", "I9"});
        insert("TrainingEvent", "EventNo, EventTitle, InstructorCode, CourseCode",
               {"EV2", "Forklift day", "I2", "C10"});
        insert("TrainingEvent", "EventNo, EventTitle, InstructorCode, CourseCode",
               {"EV1", "Welding week", "I1", "C20"});
        insert("TrainingResource", "ResourceCode, ResourceName", {"R2", "Projector"});
        insert("TrainingResource", "ResourceCode, ResourceName", {"R1", "Whiteboard"});
        insert("TrainingType", "TypeCode, TypeDescription", {"TT2", "Internal"});
        insert("TrainingType", "TypeCode, TypeDescription", {"TT1", "External"});
        insert("TrainingEventType", "TypeCode, TypeDescription", {"ET2", "Workshop"});
        insert("TrainingEventType", "TypeCode, TypeDescription", {"ET1", "Lecture"});
        // Quiz ids run 11, 4, 20 while their names sort as Forklift, Safety, Welding, so name
        // order gives ids 4, 11, 20 and differs from id order.
        insert("TrainingQuiz", "QuizID, QuizName, Category, Active", {11, "Safety", "General", 1});
        insert("TrainingQuiz", "QuizID, QuizName, Category, Active", {4, "Forklift", "Driving", 1});
        insert("TrainingQuiz", "QuizID, QuizName, Category, Active", {20, "Welding", "Metal", 1});

        // The owner is shown and exposed before any test, so the dialogs have a real on-screen
        // parent to centre over and to be modal to.
        owner = std::make_unique<QWidget>();
        owner->setObjectName(QStringLiteral("Owner"));
        owner->setGeometry(50, 50, 700, 500);
        owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner.get()));
    }
    void cleanupTestCase() {
        // Resets in reverse order of creation: the window first, then the connection, then the
        // test database.
        owner.reset();
        conn.reset();
        testDb.reset();
    }

    // One row per member. Each row gives the key to double-click, the dialog's expected object
    // name and caption, and its window traits; resizableColumns false means the columns are
    // expected to be fixed.
    void doubleClickChoosesAndReturnsTheKey_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("staysOnTop");
        QTest::addColumn<bool>("resizableColumns");
        QTest::addColumn<bool>("hasFilter");
        QTest::addColumn<bool>("fixedSize");
        QTest::newRow("course") << "course" << QVariant("C20") << "TCourseLookup"
                                << "Course Lookup" << true << true << true << false;
        QTest::newRow("employee") << "employee" << QVariant("E002") << "TEmployeeLookup"
                                  << "Employee Lookup" << true << true << true << false;
        QTest::newRow("event") << "event" << QVariant("EV1") << "TEventLookup"
                               << "Event Lookup" << true << true << true << false;
        QTest::newRow("request") << "request" << QVariant(7) << "TRequestLookup"
                                 << "Request Lookup" << true << true << true << false;
        // The only dialog here that is expected to have a fixed size and no filter box.
        QTest::newRow("quiz") << "quiz" << QVariant(20) << "TQuizLookup"
                              << "Quiz Lookup" << true << true << false << true;
        QTest::newRow("position") << "position" << QVariant(5) << "TPositionLookup"
                                  << "Position Lookup" << false << true << true << false;
        QTest::newRow("resource") << "resource" << QVariant("R1") << "TResourceLookup"
                                  << "Training Resource Lookup" << false << true << true << false;
        QTest::newRow("department") << "department" << QVariant("D3") << "TDepartmentLookup"
                                    << "Department Lookup" << false << true << true << false;
        QTest::newRow("instructor") << "instructor" << QVariant("I2") << "TInstructorLookup"
                                    << "Instructor Lookup" << true << true << true << false;
        // Training types are expected to have neither resizable columns nor a filter box.
        QTest::newRow("trainingType") << "trainingType" << QVariant("TT1") << "TTrainingTypeLookup"
                                      << "Training Type Lookup" << false << false << false << false;
        QTest::newRow("eventType") << "eventType" << QVariant("ET2") << "TEventTypeLookup"
                                   << "Event Type Lookup" << false << true << false << false;
        // The user dialog's caption differs in form from the "... Lookup" captions of the others.
        QTest::newRow("user") << "user" << QVariant("adam") << "TUserLookup"
                              << "Select a user" << false << false << false << false;
    }
    void doubleClickChoosesAndReturnsTheKey() {
        QFETCH(QString, member);
        QFETCH(QVariant, key);
        QFETCH(QString, objectName);
        QFETCH(QString, caption);
        QFETCH(bool, staysOnTop);
        QFETCH(bool, resizableColumns);
        QFETCH(bool, hasFilter);
        QFETCH(bool, fixedSize);

        // The handler only records what it sees. A failing QVERIFY inside the lambda would return
        // only from the lambda, so every check is made after the pick has returned.
        struct Seen {
            QString objectName, caption;
            bool tool = false, onTop = false, modal = false, rowFound = false, closed = false;
            bool hasFilter = false, fixedSize = false, gridHasFocus = false;
            QHeaderView::ResizeMode resizeMode = QHeaderView::Stretch;
            int headerLength = 0, viewportWidth = 0;
            QPoint centre;
        } seen;
        const auto modal1 = whenModal<TLookupDialog>([&](TLookupDialog* dialog) {
            seen.objectName = dialog->objectName();
            seen.caption = dialog->windowTitle();
            // Masking the window type compares the type exactly. Testing the Tool flag alone would
            // also match other window types that share its bits.
            seen.tool = (dialog->windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
            seen.onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            // Modal counts only when the dialog's parent is the owner window.
            seen.modal = dialog->isModal() && dialog->parentWidget() == owner.get();
            seen.hasFilter = dialog->filterBox() != nullptr;
            // A window whose minimum and maximum sizes are equal cannot be resized.
            seen.fixedSize = dialog->minimumSize() == dialog->maximumSize();
            // The first section's resize mode stands for every column.
            seen.resizeMode = dialog->grid()->header()->sectionResizeMode(0);
            seen.headerLength = dialog->grid()->header()->length();
            seen.viewportWidth = dialog->grid()->view()->viewport()->width();
            // The geometry is read before the double-click, because a dialog that closes itself
            // has nothing left to measure.
            seen.centre = dialog->geometry().center();
            seen.gridHasFocus = dialog->focusWidget() == dialog->grid()->view();
            // The row is double-clicked first, and then closedItself reports whether that click
            // alone closed the dialog.
            seen.rowFound = doubleClickRow(dialog, key);
            seen.closed = closedItself(dialog);
        });
        const QVariant result = pick(member);
        QVERIFY(seen.rowFound);
        QVERIFY(seen.closed);
        QCOMPARE(result, key);
        QCOMPARE(seen.objectName, objectName);
        QCOMPARE(seen.caption, caption);
        QVERIFY(seen.tool);
        QVERIFY(seen.gridHasFocus); // typing searches at once
        QVERIFY(seen.modal);
        QCOMPARE(seen.onTop, staysOnTop);
        QCOMPARE(seen.hasFilter, hasFilter);
        QCOMPARE(seen.fixedSize, fixedSize);
        // Resizable columns are expected to be Interactive, and the others Fixed.
        QCOMPARE(seen.resizeMode, resizableColumns ? QHeaderView::Interactive : QHeaderView::Fixed);
        QCOMPARE(seen.headerLength, seen.viewportWidth); // the columns fill the window
        // A tolerance of two pixels allows for the rounding of odd window sizes when centring.
        QVERIFY((seen.centre - owner->geometry().center()).manhattanLength() <= 2);
        // The dialog must be destroyed, not only hidden, once the pick returns.
        QVERIFY(owner->findChildren<QDialog*>().isEmpty()); // destroyed after the pick
    }

    // Members with string keys answer an empty QString when nothing is chosen, and members with
    // integer keys answer 0.
    void closingWithoutChoiceReturnsNothing_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("course, close box") << "course" << QVariant("C20") << false << QVariant(QString());
        QTest::newRow("course, Escape") << "course" << QVariant("C20") << true << QVariant(QString());
        QTest::newRow("user, close box") << "user" << QVariant() << false << QVariant(QString());
        QTest::newRow("quiz, close box") << "quiz" << QVariant(11) << false << QVariant(0);
        QTest::newRow("request, Escape") << "request" << QVariant(7) << true << QVariant(0);
    }
    void closingWithoutChoiceReturnsNothing() {
        QFETCH(QString, member);
        QFETCH(QVariant, input);
        QFETCH(bool, escape);
        QFETCH(QVariant, expected);
        bool hadRows = false;
        const auto modal2 = whenModal<TLookupDialog>([&](TLookupDialog* dialog) {
            // A valid current key shows the list had rows, so the empty answer comes from closing
            // without a choice and not from an empty list.
            hadRows = dialog->currentKey().isValid();
            if (escape)
                QTest::keyClick(dialog->grid()->view(), Qt::Key_Escape);
            // After Escape the dialog is already hidden. For the close-box rows this is what
            // closes it.
            closedItself(dialog);
        });
        const QVariant result = pick(member, input);
        QVERIFY(hadRows);
        QCOMPARE(result, expected);
        // Comparing the type id as well rejects a null QVariant or the string "0" where an empty
        // string or the integer 0 is expected.
        QCOMPARE(result.typeId(), expected.typeId());
    }

    void enterChoosesTheCurrentRow() {
        bool closed = false;
        // The dialog opens on the caller's E001. In key order Down moves to E002, and Return
        // chooses that row.
        const auto modal3 = whenModal<TEmployeeLookup>([&](TEmployeeLookup* dialog) {
            QTest::keyClick(dialog->grid()->view(), Qt::Key_Down); // E001 -> E002
            QTest::keyClick(dialog->grid()->view(), Qt::Key_Return);
            closed = closedItself(dialog);
        });
        QCOMPARE(pick("employee", "E001"), QVariant("E002"));
        QVERIFY(closed);
    }

    void selectButtonChoosesLikeDoubleClick() {
        QSize size;
        int stripHeight = 0;
        int gapRight = -1;
        QString text;
        bool closed = false;
        // The user lookup has a Select button beside the grid; its text, the height of its strip
        // and its place at the right edge are checked along with its effect.
        const auto modal4 = whenModal<TUserLookup>([&](TUserLookup* dialog) {
            size = dialog->size();
            QPushButton* select = dialog->selectButton();
            // With no Select button the dialog is closed here so the pick returns. The empty text
            // and the empty result then fail the checks below.
            if (!select) {
                dialog->close();
                return;
            }
            text = select->text();
            stripHeight = select->parentWidget()->height();
            // The distance from the button's right edge, mapped into dialog coordinates, to the
            // dialog's right edge; the check accepts 0 to 8 pixels.
            gapRight = dialog->width() - select->mapTo(dialog, QPoint(select->width(), 0)).x();
            // zoe is made current directly, so the Select button is what chooses it.
            dialog->grid()->view()->setCurrentIndex(indexOfKey(dialog, "zoe"));
            QTest::mouseClick(select, Qt::LeftButton);
            closed = closedItself(dialog);
        });
        QCOMPARE(pick("user"), QVariant("zoe"));
        QVERIFY(closed);
        QCOMPARE(text, QStringLiteral("Select"));
        QCOMPARE(size, QSize(342, 416));
        QCOMPARE(stripHeight, 31);
        QVERIFY(gapRight >= 0 && gapRight <= 8);
    }

    // "current" is the key of the row that is current when the dialog first shows.
    void opensOnTheInputRowWhereItShould_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QString>("current");
        QTest::newRow("quiz, known id") << "quiz" << QVariant(11) << "11";
        // Id 999 is not in the table, so the dialog opens on the first row in name order,
        // Forklift, which is id 4.
        QTest::newRow("quiz, unknown id: first row by name") << "quiz" << QVariant(999) << "4";
        QTest::newRow("course, known code") << "course" << QVariant("C20") << "C20";
        QTest::newRow("course, empty") << "course" << QVariant(QString()) << "C10";
        // Matching the input is case-sensitive: "c20" finds nothing, and the first row in key
        // order, C10, is current instead.
        QTest::newRow("course, other letter case") << "course" << QVariant("c20") << "C10";
        QTest::newRow("employee, known number") << "employee" << QVariant("E003") << "E003";
        QTest::newRow("event, unknown number") << "event" << QVariant("EVX") << "EV1";
        QTest::newRow("event, known number") << "event" << QVariant("EV2") << "EV2";
        // The request lookup opens on its first row, id 3, even when the caller passes 7.
        QTest::newRow("request ignores its input") << "request" << QVariant(7) << "3";
    }
    void opensOnTheInputRowWhereItShould() {
        QFETCH(QString, member);
        QFETCH(QVariant, input);
        QFETCH(QString, current);
        QString seen;
        const auto modal5 = whenModal<TLookupDialog>([&](TLookupDialog* dialog) {
            seen = dialog->currentKey().toString();
            dialog->close();
        });
        pick(member, input);
        QCOMPARE(seen, current);
    }

    // A clickSection of -1 with no clicks checks the order at opening. "indicator" is the shown
    // column of the first sort key, or -1 when the rows are left in key order.
    void rowsAreSortedAtOpenAndByHeaderClicks_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("clickSection");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("indicator");
        QTest::newRow("departments by name") << "department" << -1 << 0 << QStringList{"D2", "D3", "D1"} << 1;
        QTest::newRow("positions by name") << "position" << -1 << 0 << QStringList{"2", "5"} << 1;
        QTest::newRow("quizzes by name") << "quiz" << -1 << 0 << QStringList{"4", "11", "20"} << 1;
        // The user names sort ignoring case (adam, Mia, zoe), and the sort is on shown column 0.
        QTest::newRow("users by name, any case")
            << "user" << -1 << 0 << QStringList{"adam", "Mia", "zoe"} << 0;
        QTest::newRow("courses in key order") << "course" << -1 << 0 << QStringList{"C10", "C20"} << -1;
        QTest::newRow("requests in key order") << "request" << -1 << 0 << QStringList{"3", "7"} << -1;
        QTest::newRow("event types in key order")
            << "eventType" << -1 << 0 << QStringList{"ET1", "ET2"} << -1;
        // One click on the code header sorts upward by code; a second click turns the order
        // downward.
        QTest::newRow("departments by code") << "department" << 0 << 1 << QStringList{"D1", "D2", "D3"} << 0;
        QTest::newRow("departments by code, down")
            << "department" << 0 << 2 << QStringList{"D3", "D2", "D1"} << 0;
        QTest::newRow("courses by name") << "course" << 1 << 1 << QStringList{"C10", "C20"} << 1;
        // Two clicks on the type column sort downward, so T2's C10 comes before T1's C20.
        QTest::newRow("courses by type, down") << "course" << 2 << 2 << QStringList{"C10", "C20"} << 2;
        // Sorting by employee name puts Brown, Carl (request 7) before Smithers, Bo (request 3).
        QTest::newRow("requests by employee name") << "request" << 2 << 1 << QStringList{"7", "3"} << 2;
    }
    void rowsAreSortedAtOpenAndByHeaderClicks() {
        QFETCH(QString, member);
        QFETCH(int, clickSection);
        QFETCH(int, clicks);
        QFETCH(QStringList, keys);
        QFETCH(int, indicator);
        QStringList seen;
        int seenIndicator = -2;
        const auto modal6 = whenModal<TLookupDialog>([&](TLookupDialog* dialog) {
            QHeaderView* header = dialog->grid()->header();
            for (int i = 0; i < clicks; ++i) {
                // Clicks 5 pixels into the section at half the header's height, so the click lands
                // inside that section's header.
                const QPoint at(header->sectionViewportPosition(clickSection) + 5, header->height() / 2);
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            }
            seen = shownKeys(dialog);
            const auto& sort = dialog->grid()->spec().sort;
            // The stored column of the first sort key is mapped to its shown column. The starting
            // value -2 stays if the handler never ran, and that fails the comparison.
            seenIndicator =
                sort.empty() ? -1 : dialog->grid()->model()->shownColumnOfStoreColumn(sort[0].column);
            dialog->close();
        });
        pick(member);
        QCOMPARE(seen, keys);
        QCOMPARE(seenIndicator, indicator);
    }

    // "cells" lists every shown column of the key's row in order, with an empty string wherever
    // the join found no match.
    void unmatchedCodesShowEmptyNamesAndCanBeChosen_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("employee without department")
            << "employee" << QVariant("E003") << QStringList{"E003", "Smithers, Bo", "", "", ""};
        QTest::newRow("employee with department")
            << "employee" << QVariant("E002")
            << QStringList{"E002", "Smith, Anna", "alpha Office", "555-0102", "12"};
        QTest::newRow("request, unknown course and instructor")
            << "request" << QVariant(3) << QStringList{"3", "E003", "Smithers, Bo", "C99", "", "I9", ""};
        QTest::newRow("request, every name found")
            << "request" << QVariant(7)
            << QStringList{"7", "E001", "Brown, Carl", "C10", "Forklift safety", "I1", "Ida Instructor"};
        QTest::newRow("event") << "event" << QVariant("EV2")
                               << QStringList{"EV2", "Forklift day", "Bert Teacher", "C10",
                                              "Forklift safety"};
        QTest::newRow("user with a missing role") << "user" << QVariant("adam") << QStringList{"adam", ""};
        QTest::newRow("user without a role") << "user" << QVariant("Mia") << QStringList{"Mia", ""};
        QTest::newRow("user with a role")
            << "user" << QVariant("zoe") << QStringList{"zoe", "Administrators"};
    }
    void unmatchedCodesShowEmptyNamesAndCanBeChosen() {
        QFETCH(QString, member);
        QFETCH(QVariant, key);
        QFETCH(QStringList, cells);
        QStringList seen;
        int rowCount = 0;
        const auto modal7 = whenModal<TLookupDialog>([&](TLookupDialog* dialog) {
            rowCount = dialog->grid()->model()->shownRowCount();
            const QModelIndex first = indexOfKey(dialog, key);
            // The loop stops at once when the key is not shown, which leaves "seen" empty and
            // fails the comparison.
            for (int column = 0; first.isValid() && column < dialog->grid()->model()->columnCount(); ++column)
                seen << first.siblingAtColumn(column).data().toString();
            doubleClickRow(dialog, key);
            closedItself(dialog);
        });
        QCOMPARE(pick(member), key);
        QCOMPARE(seen, cells);
        // An outer join neither repeats nor drops a row.
        const QString table = QHash<QString, QString>{
            {"employee", "Employee"},
            {"request", "TrainingRequest"},
            {"event", "TrainingEvent"},
            {"user", "User"}}.value(member);
        // The dialog's row count must equal the table's row count: a join that matched a code
        // twice would add rows, and an inner join would drop the unmatched ones.
        QCOMPARE(rowCount,
                 Sql::scalar(conn->database(),
                             QStringLiteral("SELECT COUNT(*) FROM %1").arg(conn->dialect().table(table)))
                     .toInt());
    }

    // One Pickers object picks twice, so the second dialog shows the row added between the picks
    // only if each pick reads the table again.
    void eachPickReadsTheTableAfresh() {
        Pickers pickers(conn->database(), conn->dialect(), owner.get());
        QStringList before;
        const auto modal8 = whenModal<TResourceLookup>([&](TResourceLookup* dialog) {
            before = shownKeys(dialog);
            dialog->close();
        });
        // The first dialog is closed without a choice, so the pick answers an empty string.
        QCOMPARE(pickers.PickResource(), QString());
        insert("TrainingResource", "ResourceCode, ResourceName", {"R3", "Easel"});
        QStringList after;
        const auto modal9 = whenModal<TResourceLookup>([&](TResourceLookup* dialog) {
            after = shownKeys(dialog);
            doubleClickRow(dialog, "R3");
            closedItself(dialog);
        });
        const QString chosen = pickers.PickResource();
        // R3 is deleted before the comparisons, so a failing check cannot leave it in the table
        // the other tests read.
        Sql::run(conn->database(),
                 QStringLiteral("DELETE FROM %1 WHERE ResourceCode = ?")
                     .arg(conn->dialect().table("TrainingResource")),
                 {"R3"});
        // In name order: Projector (R2), then Whiteboard (R1).
        QCOMPARE(before, (QStringList{"R2", "R1"}));
        QCOMPARE(after, (QStringList{"R3", "R2", "R1"})); // Easel, Projector, Whiteboard
        QCOMPARE(chosen, QStringLiteral("R3"));
    }

    // Read on a connection of their own, lookups show at once with the rows that came, and the
    // caller's row becomes current when it comes; the choice is the same.
    void streamedLookupsWorkAsTheOthers_data() {
        // "current" is the row that is current once loading has finished; "chosen" is the row then
        // double-clicked.
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QVariant>("chosen");
        QTest::newRow("employee on its input")
            << "employee" << QVariant("E003") << "E003" << QVariant("E002");
        QTest::newRow("event on its input") << "event" << QVariant("EV2") << "EV2" << QVariant("EV1");
        QTest::newRow("departments sorted by name") << "department" << QVariant() << "D2" << QVariant("D3");
        QTest::newRow("requests in key order") << "request" << QVariant(7) << "3" << QVariant(7);
    }
    void streamedLookupsWorkAsTheOthers() {
        QFETCH(QString, member);
        QFETCH(QVariant, input);
        QFETCH(QString, current);
        QFETCH(QVariant, chosen);
        Pickers pickers(conn->database(), conn->dialect(), owner.get());
        // Reading connections are made from the test database's settings file, so the lookup reads
        // its rows on a connection other than conn.
        pickers.setReadingConnections(TrainingDatabase::factory(testDb->settingsPath()));
        QString seen;
        QStringList keys;
        const auto modal = whenModal<TLookupDialog>([&](TLookupDialog* dialog) {
            // Waits until every row has arrived and the grid has been arranged, so the current key
            // and the shown keys are final when they are read.
            QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isLoading(); }));
            dialog->grid()->waitUntilArranged();
            seen = dialog->currentKey().toString();
            keys = shownKeys(dialog);
            // This QVERIFY returns only from the lambda; a missing row surfaces as the wrong pick
            // result compared below.
            QVERIFY(doubleClickRow(dialog, chosen));
        });
        QCOMPARE(pick(pickers, member, input), chosen);
        QCOMPARE(seen, current);
        QVERIFY(keys.contains(current));
    }

    // For each member one table is dropped: its own, a joined one, or the user table. Each case
    // runs once read first and once streamed.
    void unreadableTableThrowsBeforeAnyDialog_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<bool>("streamed"); // read on a connection of its own while showing
        for (bool streamed : {false, true}) {
            const char* how = streamed ? "streamed" : "read first";
            QTest::addRow("its own table, %s", how) << "instructor"
                                                    << "TrainingInstructor" << streamed;
            QTest::addRow("a joined table, %s", how) << "employee"
                                                     << "Department" << streamed;
            QTest::addRow("the user table, %s", how) << "user"
                                                     << "User" << streamed;
        }
    }
    void unreadableTableThrowsBeforeAnyDialog() {
        QFETCH(QString, member);
        QFETCH(QString, dropped);
        QFETCH(bool, streamed);
        // A separate database takes the damage, so the shared one keeps all its tables for the
        // other tests.
        TestDatabase broken(QStringLiteral("broken"));
        broken.installSchema();
        auto brokenConn = broken.connect(QStringLiteral("broken"));
        Sql::execDirect(brokenConn->database(),
                        QStringLiteral("DROP TABLE %1").arg(brokenConn->dialect().table(dropped)));
        ShowCounter counter;
        // The filter is installed on the whole application, so any dialog shown during the pick is
        // counted, whoever its parent.
        qApp->installEventFilter(&counter);
        QString error;
        {
            Pickers pickers(brokenConn->database(), brokenConn->dialect(), owner.get());
            if (streamed)
                pickers.setReadingConnections(TrainingDatabase::factory(broken.settingsPath()));
            // Only DatabaseError is caught; any other exception leaves the test unhandled.
            try {
                pick(pickers, member);
            } catch (const DatabaseError& e) {
                error = e.text();
            }
        }
        qApp->removeEventFilter(&counter);
        // The pick must throw with a message, show no dialog and leave no dialog behind under the
        // owner.
        QVERIFY(!error.isEmpty());
        QCOMPARE(counter.shown, 0);
        QVERIFY(owner->findChildren<QDialog*>().isEmpty());
    }

    // A sortBy of -1 leaves the order the dialog opened with. "current" is the key of the row that
    // is current after typing.
    void typingJumpsToTheFirstRowStartingWithIt_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("sortBy");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("current");
        // "mi" matches Mid Plant in the sorted name column, which is D3.
        QTest::newRow("sorted name") << "department" << -1 << "mi"
                                     << "D3";
        QTest::newRow("any letter case") << "department" << -1 << "ZE"
                                         << "D1";
        // "miz" matches no name, so the search restarts with "z" alone and lands on Zeta Works,
        // D1.
        QTest::newRow("no match restarts with the last letter") << "department" << -1 << "miz"
                                                                << "D1";
        // Once the rows are sorted by code, typing searches the code, with "d2" matching D2
        // regardless of case.
        QTest::newRow("after sorting by code") << "department" << 0 << "d2"
                                               << "D2";
        QTest::newRow("key order searches the key") << "employee" << -1 << "E003"
                                                    << "E003";
        // In key order only the key is searched. No key starts with "Sm", so the first row, E001,
        // stays current.
        QTest::newRow("key order ignores other columns") << "employee" << -1 << "Sm"
                                                         << "E001";
        // "w" matches Welding, which is quiz 20.
        QTest::newRow("quiz by name") << "quiz" << -1 << "w"
                                      << "20";
    }
    void typingJumpsToTheFirstRowStartingWithIt() {
        QFETCH(QString, member);
        QFETCH(int, sortBy);
        QFETCH(QString, typed);
        QFETCH(QString, current);
        QString seen;
        const auto modal10 = whenModal<TLookupDialog>([&](TLookupDialog* dialog) {
            // The rows are sorted by the given column before typing, so the search follows that
            // column.
            if (sortBy >= 0)
                dialog->grid()->setSort({{sortBy, false}});
            QTest::keyClicks(dialog->grid()->view(), typed);
            seen = dialog->currentKey().toString();
            dialog->close();
        });
        pick(member);
        QCOMPARE(seen, current);
    }

    // Every row types into the employee lookup, which opens on E001; "keys" lists the keys still
    // shown afterwards.
    void filterBoxNarrowsTheRows_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("a name, any case") << "smith" << QStringList{"E002", "E003"};
        // The filter also searches looked-up columns: "ALPHA" matches E002's department, alpha
        // Office.
        QTest::newRow("a looked-up name") << "ALPHA" << QStringList{"E002"};
        QTest::newRow("a phone number") << "555-01" << QStringList{"E002"};
        // The filter matches anywhere in a cell, so "00" keeps every employee number.
        QTest::newRow("the middle of a code") << "00" << QStringList{"E001", "E002", "E003"};
        QTest::newRow("nothing matches") << "zzz" << QStringList{};
    }
    void filterBoxNarrowsTheRows() {
        QFETCH(QString, typed);
        QFETCH(QStringList, keys);
        QStringList seen;
        bool typedBoxFound = false;
        const auto modal11 = whenModal<TEmployeeLookup>([&](TEmployeeLookup* dialog) {
            QLineEdit* filter = dialog->filterBox();
            typedBoxFound = filter != nullptr;
            if (filter)
                QTest::keyClicks(filter, typed);
            seen = shownKeys(dialog);
            // Enter in the box chooses the current row: still E001 when it is shown, else the first row left.
            if (filter)
                QTest::keyClick(filter, Qt::Key_Return);
            closedItself(dialog);
        });
        const QVariant result = pick("employee", "E001");
        QVERIFY(typedBoxFound);
        QCOMPARE(seen, keys);
        // When nothing is left, keys.value(0) gives an empty string, which is also what an empty
        // pick answers.
        const QString expected = keys.contains("E001") ? QStringLiteral("E001") : keys.value(0);
        QCOMPARE(result, QVariant(expected));
    }

    // Only a double-click should close the date picker by itself.
    void datePickerAnswersTheSelectedDay_data() {
        QTest::addColumn<int>("clicks"); // 0: closed at once; 1: one click then closed; 2: double-click
        QTest::addColumn<bool>("closesItself");
        QTest::newRow("closed") << 0 << false;
        QTest::newRow("clicked, then closed") << 1 << false;
        QTest::newRow("double-clicked") << 2 << true;
    }
    void datePickerAnswersTheSelectedDay() {
        QFETCH(int, clicks);
        QFETCH(bool, closesItself);
        const QDate today = QDate::currentDate();
        // The 15th of this month, or the 16th when today is the 15th, so the clicked day always
        // differs from today.
        const QDate day(today.year(), today.month(), today.day() == 15 ? 16 : 15);
        QDate openedOn;
        bool weekNumbers = false, onTop = false, tool = false, fixed = false, closed = false;
        QString caption;
        const auto modal12 = whenModal<TTarihLookUp>([&](TTarihLookUp* dialog) {
            QCalendarWidget* calendar = dialog->calendar();
            openedOn = calendar->selectedDate();
            caption = dialog->windowTitle();
            weekNumbers = calendar->verticalHeaderFormat() == QCalendarWidget::ISOWeekNumbers;
            onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            tool = (dialog->windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
            fixed = dialog->minimumSize() == dialog->maximumSize();
            auto* view = calendar->findChild<QTableView*>();
            QModelIndex cell;
            // Row 0 and column 0 are skipped, and the first remaining cell whose text is the day's
            // number is taken.
            for (int row = 1; view && row < view->model()->rowCount() && !cell.isValid(); ++row)
                for (int column = 1; column < view->model()->columnCount() && !cell.isValid(); ++column)
                    if (view->model()->index(row, column).data().toString() == QString::number(day.day()))
                        cell = view->model()->index(row, column);
            // One click selects the day; the double-click case adds a double-click on the same
            // cell.
            if (clicks > 0 && cell.isValid()) {
                const QPoint at = view->visualRect(cell).center();
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                if (clicks == 2)
                    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            }
            closed = closedItself(dialog);
        });
        Pickers pickers(conn->database(), conn->dialect(), owner.get());
        const QDate result = pickers.PickDate();
        QCOMPARE(openedOn, today);
        // Closing without a click answers today, the day the picker opened on. A click answers the
        // clicked day even when the window is then closed by hand.
        QCOMPARE(result, clicks == 0 ? today : day);
        QCOMPARE(closed, closesItself);
        QCOMPARE(caption, QStringLiteral("Select Date..."));
        QVERIFY(weekNumbers);
        QVERIFY(onTop);
        QVERIFY(tool);
        QVERIFY(fixed);
    }

    // "grouping" expects the header's filter buttons, and "box" expects a group-by box. The
    // department lookup should have the first without the second.
    void groupingIsOfferedWhereTheMemberHasIt_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<bool>("box");
        QTest::newRow("employee") << "employee" << true << true;
        QTest::newRow("request") << "request" << true << true;
        QTest::newRow("department") << "department" << true << false;
        QTest::newRow("training type") << "trainingType" << false << false;
        QTest::newRow("quiz") << "quiz" << false << false;
    }
    void groupingIsOfferedWhereTheMemberHasIt() {
        QFETCH(QString, member);
        QFETCH(bool, grouping);
        QFETCH(bool, box);
        Pickers pickers(conn->database(), conn->dialect(), owner.get());
        bool seen = false;
        bool hasGrouping = false;
        bool hasBox = false;
        const auto modal13 = whenModal<TLookupDialog>([&](TLookupDialog* dialog) {
            seen = true;
            hasGrouping = dialog->grid()->header()->filterButtons();
            hasBox = dialog->groupByBox() != nullptr;
            // reject ends the dialog without a choice; the test needs only what was seen.
            dialog->reject();
        });
        pick(pickers, member);
        QVERIFY(seen);
        QCOMPARE(hasGrouping, grouping);
        QCOMPARE(hasBox, box);
    }

    void groupedRowsAreChosenByTheirRowsNotTheirGroups() {
        Pickers pickers(conn->database(), conn->dialect(), owner.get());
        bool groupStayedOpen = false;
        std::vector<int> grouped;
        int filteredGroups = -1;
        QStringList groups;
        const auto modal14 = whenModal<TLookupDialog>([&](TLookupDialog* dialog) {
            // The department column's header dropped on the group-by box.
            ResultGrid* grid = dialog->grid();
            // Builds the same drag data a header drag of column 2 would carry, and drops it on the
            // group-by box at position 5.
            const std::unique_ptr<QMimeData> header(GridHeader::columnMime(GridHeader::ColumnMime, 2));
            dialog->groupByBox()->drop(header.get(), 5);
            grouped = dialog->groupByBox()->groups();
            const ResultModel* model = grid->model();
            // With one column grouped, the top-level lines are the groups, one for each department
            // name including the empty name of E003.
            for (int g = 0; g < model->rowCount(); ++g)
                groups << model->index(g, 0).data().toString();
            // A group's own line opens and closes; it is never chosen.
            grid->view()->setFocus();
            grid->view()->setCurrentIndex(model->index(1, 0));
            QTest::keyClick(grid->view(), Qt::Key_Return);
            groupStayedOpen = dialog->isVisible();
            // The filter still narrows the rows inside their groups.
            dialog->filterBox()->setText(QStringLiteral("Smith"));
            filteredGroups = model->rowCount();
            // The groups are expanded so E002's row has an on-screen rectangle to double-click.
            grid->expandAll();
            doubleClickRow(dialog, QStringLiteral("E002"));
            closedItself(dialog);
        });
        QCOMPARE(pick(pickers, QStringLiteral("employee")), QVariant(QStringLiteral("E002")));
        QCOMPARE(grouped, std::vector<int>{2});
        QVERIFY(groupStayedOpen);
        QCOMPARE(filteredGroups, 2);
        // The group with the empty department name comes first, and each group shows its member
        // count in brackets.
        QCOMPARE(groups, (QStringList{"Department Name:  (1)", "Department Name: alpha Office (1)",
                                      "Department Name: Zeta Works (1)"}));
    }
};

// The lookup dialogs and the date picker are widgets, so the test needs a full QApplication.
QTEST_MAIN(TestLookups)
#include "tst_lookups.moc"
