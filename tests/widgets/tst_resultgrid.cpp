// The result grid on rows with known values: header clicks sort (Shift adds a key), the filter
// list and the custom filter narrow the rows and show in the filter line, headers dropped on
// the group-by box group them, the layout comes back for the same user and grid, Enter and
// Ctrl+C act on the rows, and a large result is arranged off the window's thread while rows
// still stream in.
#include "Modal.h"
#include "settings/PersonalSettings.h"
#include "widgets/ColumnFilterList.h"
#include "widgets/CustomFilterDialog.h"
#include "widgets/GridHeader.h"
#include "widgets/GroupByBox.h"
#include "widgets/ResultGrid.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using Kind = ResultStore::Kind;
using Shown = FieldFormat::Kind;

namespace {

// These are the positions of the five columns, in the same order in both column lists below. One
// value therefore serves as a store column index, a header section and a model column.
enum Col { Id, Name, Course, Day, Score };

// These are the kinds the store keeps: Day holds a full date and time, and Score is a real that
// may be missing.
std::vector<ResultStore::Column> storeColumns() {
    return {{"ID", Kind::Integer},
            {"Name", Kind::Text},
            {"Course", Kind::Text},
            {"Day", Kind::DateTime},
            {"Score", Kind::Real}};
}

// Each entry gives the header text, the store column it shows and how to format it. The ID column
// is headed "No", as the copied header line later shows. Day is shown as a date only, which is why
// filters and groups on Day match whole days rather than times.
std::vector<ResultGrid::Column> shownColumns() {
    return {{"No", "ID", Shown::Integer},
            {"Name", "Name", Shown::Text},
            {"Course", "Course", Shown::Text},
            {"Day", "Day", Shown::Date},
            {"Score", "Score", Shown::Number}};
}

// This returns a time on the given day of one fixed month, at nine unless an hour is given; at(2)
// and at(2, 15) therefore fall on the same shown day.
QDateTime at(int day, int hour = 9) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0));
}

// Eight rows: two courses and a blank one, a day with two times, a missing score.
std::shared_ptr<ResultStore> fixture() {
    auto rows = std::make_shared<ResultStore>(storeColumns());
    // Two rows are named anna, and Bert and bert differ only in case. Name sorts thus show whether
    // case is ignored and whether equal keys keep store order.
    rows->appendRow({1, "anna", "Excel", at(2), 70.0});
    rows->appendRow({2, "Bert", "Word", at(1), 55.0});
    rows->appendRow({3, "carl", "Excel", at(2, 15), 90.0});
    // Course is NULL here but empty text in row 7, and the filter and group tests expect both to
    // count as blank. The missing score sorts before any number.
    rows->appendRow({4, "Dora", QVariant(), at(3), QVariant()});
    rows->appendRow({5, "anna", "Word", at(4), 80.0});
    rows->appendRow({6, "Emil", "Excel", at(1), 60.0});
    rows->appendRow({7, "bert", "", at(5), 75.0});
    rows->appendRow({8, "Fay", "Word", at(2), 65.0});
    return rows;
}

// The store rows' IDs in the order the grid shows them (group lines left out).
QList<int> shownIds(ResultGrid& grid) {
    QList<int> ids;
    // Store row indexes are mapped back to the value in column Id. Since each ID is its store row
    // plus one, setCurrentStoreRow and indexOfStoreRow take the ID minus one.
    for (int row : grid.model()->storeRowsInOrder())
        ids << grid.model()->rows().value(row, Id).toInt();
    return ids;
}

QPoint sectionCenter(GridHeader* header, int section) {
    // This is a point a third of the way into the section and halfway down the header. It is in
    // viewport coordinates, which the mouse clicks on header->viewport() need.
    return QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 3,
                  header->height() / 2);
}

// What a drag of a header (or of a group) dropped at the right end of the box or the headers does.
std::unique_ptr<QMimeData> dragged(const char* mime, int column) {
    // columnMime hands back a new object. Wrapping it here frees it at the end of the caller's
    // statement, since callers only pass .get() to drop.
    return std::unique_ptr<QMimeData>(GridHeader::columnMime(mime, column));
}

} // namespace

class TestResultGrid : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir_;

    // Every test builds its grid this way: columns first, then rows, then a fixed size and a shown
    // window, because the mouse and key tests need an exposed header and view. qFatal ends the
    // whole run rather than one test.
    std::unique_ptr<ResultGrid> makeGrid(int sortColumn = -1, bool descending = false) {
        auto grid = std::make_unique<ResultGrid>();
        grid->setColumns(storeColumns(), shownColumns(), sortColumn, descending, ResultGrid::Options{});
        grid->setRows(fixture());
        grid->resize(700, 400);
        grid->show();
        if (!QTest::qWaitForWindowExposed(grid.get()))
            qFatal("grid not shown");
        return grid;
    }

private slots:
    // This points the personal settings at a file in a temporary directory. The layout tests then
    // read back only what this run stored, and the file goes when the directory is removed.
    void initTestCase() { PersonalSettings::setPath(settingsDir_.filePath(QStringLiteral("personal.ini"))); }

    // The Day sort is descending. That gives 7 (day 5), then 5, 4, then 3 (day 2 at 15). Next come
    // 1 and 8, which are both day 2 at 9 and so keep their store order. Last come 2 and 6 on day
    // 1.
    void sortsOnLoadAndByHeaderClicks() {
        auto grid = makeGrid(Day, true);
        // Latest day first; rows of one day keep the store's order.
        QCOMPARE(shownIds(*grid), (QList<int>{7, 5, 4, 3, 1, 8, 2, 6}));

        GridHeader* header = grid->header();
        // A plain click on another header replaces the sort. Name ascending, ignoring case, gives
        // anna(1), anna(5), Bert(2), bert(7), carl, Dora, Emil, Fay, with ties in store order.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionCenter(header, Name));
        QCOMPARE(shownIds(*grid), (QList<int>{1, 5, 2, 7, 3, 4, 6, 8})); // any letter case
        // Clicking the same header again reverses the order. Tied names still keep store order (2
        // before 7, 1 before 5) instead of being reversed.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionCenter(header, Name));
        QCOMPARE(shownIds(*grid), (QList<int>{8, 6, 4, 3, 2, 7, 1, 5}));

        // Course, then Shift+click Score: within a course by score; the blank course first.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sectionCenter(header, Course));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          sectionCenter(header, Score));
        // The blank course comes first: 4 with no score, then 7 with 75. Excel follows by score
        // (60, 70, 90), then Word (55, 65, 80).
        QCOMPARE(shownIds(*grid), (QList<int>{4, 7, 6, 1, 3, 2, 8, 5}));
        // Two keys, Course and Score, remain; the plain click on Course dropped the earlier Name
        // key.
        QCOMPARE(grid->spec().sort.size(), size_t(2));
    }

    void filterListNarrowsTheRowsUntilCleared() {
        auto grid = makeGrid(Id);
        ColumnFilterList* list = grid->openFilterList(Course);
        QVERIFY(list);
        const QAbstractItemModel* lines = list->list()->model();
        QStringList texts;
        for (int r = 0; r < lines->rowCount(); ++r)
            texts << lines->index(r, 0).data().toString();
        // Four fixed entries come first, then each distinct non-blank value once. The NULL and
        // empty courses add no entry of their own.
        QCOMPARE(texts, (QStringList{"(All)", "(Custom...)", "(Blanks)", "(Non blanks)", "Excel", "Word"}));

        // choose takes the line's position in the list shown above.
        list->choose(texts.indexOf("Word"));
        QCOMPARE(shownIds(*grid), (QList<int>{2, 5, 8}));
        QVERIFY(grid->filterLine()->isVisible());
        QVERIFY(grid->filterDescription().contains("[Course] = 'Word'"));

        // Another column's list lists only what the first filter leaves.
        list = grid->openFilterList(Name);
        // Rows 2, 5 and 8 leave three names (Bert, anna, Fay) after the four fixed entries.
        // Filters on two columns must both hold, so choosing (Blanks) for Name leaves no row.
        QCOMPARE(list->list()->model()->rowCount(), 4 + 3);
        list->choose(2); // (Blanks)
        QVERIFY(shownIds(*grid).isEmpty());

        // One click removes the filters on both columns and hides the filter line.
        QTest::mouseClick(grid->clearFilterButton(), Qt::LeftButton);
        QCOMPARE(shownIds(*grid).size(), 8);
        QVERIFY(!grid->filterLine()->isVisible());

        // Choosing again on a column replaces that column's filter rather than adding to it.
        grid->openFilterList(Course)->choose(2); // (Blanks): NULL and empty text alike
        QCOMPARE(shownIds(*grid), (QList<int>{4, 7}));
        grid->openFilterList(Course)->choose(3); // (Non blanks)
        // Six rows remain: all eight less the blank rows 4 and 7.
        QCOMPARE(shownIds(*grid).size(), 6);
        grid->openFilterList(Course)->choose(0); // (All)
        QCOMPARE(shownIds(*grid).size(), 8);
    }

    void dateFiltersMatchTheDayShown() {
        auto grid = makeGrid(Id);
        ColumnFilterList* list = grid->openFilterList(Day);
        // Five days, although six different times.
        QCOMPARE(list->list()->model()->rowCount(), 4 + 5);
        // Days are listed earliest first, so the second value is day 2, which rows 1, 3 (at 15)
        // and 8 share.
        list->choose(4 + 1); // the second day
        QCOMPARE(shownIds(*grid), (QList<int>{1, 3, 8}));
    }

    void customFilterCombinesTwoConditions_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("firstOperator");
        QTest::addColumn<QString>("firstValue");
        QTest::addColumn<QString>("secondValue"); // of "between"
        QTest::addColumn<bool>("orJoined");
        QTest::addColumn<QString>("secondOperator");
        // nextValue is the second condition's value, while secondValue is only the upper bound of
        // "between" in the first.
        QTest::addColumn<QString>("nextValue");
        QTest::addColumn<QList<int>>("ids");
        // The bounds count: rows 6 (60) and 7 (75) sit on them, and rows 1 (70) and 8 (65) lie
        // inside.
        QTest::newRow("between, bounds included") << int(Score) << "between"
                                                  << "60"
                                                  << "75" << false << ""
                                                  << "" << QList<int>{1, 6, 7, 8};
        // Here _ stands for one character and % for any run. Only names whose second and third
        // letters are n match, which means both annas.
        QTest::newRow("like with wildcards") << int(Name) << "like"
                                             << "_nn%"
                                             << "" << false << ""
                                             << "" << QList<int>{1, 5};
        // "begins with" matches Bert and bert regardless of case; the or join adds Fay through
        // "contains".
        QTest::newRow("begins with, or contains") << int(Name) << "begins with"
                                                  << "b"
                                                  << "" << true << "contains"
                                                  << "ay" << QList<int>{2, 7, 8};
        // The comparison is strict, so row 1 at 70 is left out. The and-joined "is not blank"
        // needs no value and drops row 4.
        QTest::newRow("greater and not blank") << int(Score) << "is greater than"
                                               << "70"
                                               << "" << false << "is not blank"
                                               << "" << QList<int>{3, 5, 7};
        QTest::newRow("blank") << int(Score) << "is blank"
                               << ""
                               << "" << false << ""
                               << "" << QList<int>{4};
    }
    void customFilterCombinesTwoConditions() {
        QFETCH(int, column);
        QFETCH(QString, firstOperator);
        QFETCH(QString, firstValue);
        QFETCH(QString, secondValue);
        QFETCH(bool, orJoined);
        QFETCH(QString, secondOperator);
        QFETCH(QString, nextValue);
        QFETCH(QList<int>, ids);
        auto grid = makeGrid(Id);
        // The handler is set up before openCustomFilter opens the dialog. Operators are picked by
        // their shown text, and every value box is written, even when empty.
        const auto m = whenModal<CustomFilterDialog>([&](CustomFilterDialog* dialog) {
            dialog->operatorBox(0)->setCurrentIndex(dialog->operatorBox(0)->findText(firstOperator));
            dialog->valueEdit(0)->setText(firstValue);
            dialog->secondValueEdit(0)->setText(secondValue);
            dialog->orButton()->setChecked(orJoined);
            // With no second operator the second box keeps the dialog's starting choice. Each data
            // row pairs this case with an empty second value.
            if (!secondOperator.isEmpty())
                dialog->operatorBox(1)->setCurrentIndex(dialog->operatorBox(1)->findText(secondOperator));
            dialog->valueEdit(1)->setText(nextValue);
            dialog->accept();
        });
        grid->openCustomFilter(column);
        QCOMPARE(shownIds(*grid), ids);
        QVERIFY(grid->filterLine()->isVisible());
    }

    void customFilterRefusesAValueOfAnotherKind() {
        auto grid = makeGrid(Id);
        // This is set up before the dialog, so the warning raised by a refused accept gets a
        // handler that checks its message and closes it.
        const auto warning = whenModal<QMessageBox>([](QMessageBox* box) {
            QVERIFY(box->text().contains("Invalid value"));
            box->accept();
        });
        const auto m = whenModal<CustomFilterDialog>([](CustomFilterDialog* dialog) {
            dialog->valueEdit(0)->setText("not a number");
            // The accept is deferred to a later turn of the event loop instead of being made
            // inside the handler itself.
            QTimer::singleShot(0, dialog, [dialog] {
                dialog->accept(); // refused: the dialog stays open
                // Once the warning is closed the dialog must still be open. reject then ends it,
                // leaving no filter.
                QTimer::singleShot(200, dialog, [dialog] {
                    QVERIFY(dialog->isVisible());
                    dialog->reject();
                });
            });
        });
        grid->openCustomFilter(Score);
        // All eight rows remain, because the refused value set no filter.
        QCOMPARE(shownIds(*grid).size(), 8);
    }

    void headersDroppedOnTheBoxGroupTheRows() {
        auto grid = makeGrid(Id);
        // Per the helper's note, the large position drops the header at the right end of the box,
        // after any group already there.
        grid->groupByBox()->drop(dragged(GridHeader::ColumnMime, Course).get(), 10000);
        QVERIFY(grid->model()->grouped());
        const ResultModel* model = grid->model();
        QStringList groups;
        for (int r = 0; r < model->rowCount(); ++r)
            groups << model->index(r, 0).data().toString();
        // Groups come in value order. The blank group (rows 4 and 7) shows nothing between the
        // colon and its count, then Excel and Word follow with three rows each.
        QCOMPARE(groups, (QStringList{"Course:  (2)", "Course: Excel (3)", "Course: Word (3)"}));
        QCOMPARE(model->rowCount(model->index(1, 0)), 3);

        // A second level inside the first; the rows stay in the sort order within each group.
        grid->groupByBox()->drop(dragged(GridHeader::ColumnMime, Day).get(), 10000);
        const QModelIndex excel = model->index(1, 0);
        // The Excel rows are 6 (day 1) and 1 and 3 (day 2, at 9 and at 15), which gives two day
        // groups.
        QCOMPARE(model->rowCount(excel), 2); // two days of Excel
        QCOMPARE(model->index(0, 0, excel).data().toString(),
                 QStringLiteral("Day: %1 (1)").arg(FieldFormat::toText(Shown::Date, at(1))));
        QCOMPARE(model->index(1, 0, excel).data().toString(),
                 QStringLiteral("Day: %1 (2)").arg(FieldFormat::toText(Shown::Date, at(2))));
        grid->expandAll();
        // The blank group splits into day 3 {4} and day 5 {7}. Excel has day 1 {6} and day 2 {1,
        // 3}, and Word has days 1 {2}, 2 {8} and 4 {5}, each in Id order.
        QCOMPARE(shownIds(*grid), (QList<int>{4, 7, 6, 1, 3, 2, 8, 5}));
        QCOMPARE(grid->groupByBox()->groups(), (std::vector<int>{Course, Day}));

        // A group dragged back onto the headers ungroups it.
        grid->header()->drop(dragged(GridHeader::GroupMime, Course).get(), {5, 5});
        // Dropping the Course group on the headers removes that level and leaves only Day.
        QCOMPARE(grid->spec().groupColumns.size(), size_t(1));
        grid->header()->drop(dragged(GridHeader::GroupMime, Day).get(), {5, 5});
        QVERIFY(!grid->model()->grouped());
        QCOMPARE(shownIds(*grid), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));

        // A header dropped on the left of the first one moves its column there.
        grid->header()->drop(dragged(GridHeader::ColumnMime, Score).get(), {2, 5});
        // The drop point at x 2 lies left of the first section, so Score takes visual position 0
        // and pushes Id to 1.
        QCOMPARE(grid->header()->visualIndex(Score), 0);
        QCOMPARE(grid->header()->visualIndex(Id), 1);
    }

    void enterOpensTheRowAndCopyTakesTheSelection() {
        auto grid = makeGrid(Id);
        QSignalSpy activated(grid.get(), &ResultGrid::rowActivated);
        grid->view()->setFocus();
        grid->setCurrentStoreRow(2);
        QTest::keyClick(grid->view(), Qt::Key_Return);
        QCOMPARE(activated.size(), 1);
        // The signal carries the store row index 2, not the row's ID 3.
        QCOMPARE(activated.at(0).at(0).toInt(), 2);

        // A group's line opens and closes on Enter instead.
        grid->groupBy(Course);
        grid->view()->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid->view(), Qt::Key_Return);
        // Enter on a group line expands it and emits no rowActivated, so the count stays at one.
        QVERIFY(grid->view()->isExpanded(grid->model()->index(0, 0)));
        QCOMPARE(activated.size(), 1);
        grid->ungroup(Course);

        // Columns as moved on screen, rows as shown whatever order they were selected in.
        grid->header()->moveSection(grid->header()->visualIndex(Score), 0);
        grid->view()->clearSelection();
        const auto select = [&](int storeRow) {
            grid->view()->selectionModel()->select(grid->model()->indexOfStoreRow(storeRow),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        };
        // Store row 4 (ID 5) is selected before store row 0 (ID 1), yet the copy lists ID 1 first,
        // as the grid shows it.
        select(4);
        select(0);
        QTest::keyClick(grid->view(), Qt::Key_C, Qt::ControlModifier);
        // Expect a header line and one line per row. Day's text is left unchecked, and numbers are
        // compared through the current locale.
        const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Score\tNo\tName\tCourse\tDay"));
        QVERIFY(lines[1].startsWith(QLocale().toString(70.0, 'g', 15) + "\t1\tanna\tExcel\t"));
        QVERIFY(lines[2].startsWith(QLocale().toString(80.0, 'g', 15) + "\t5\tanna\tWord\t"));
    }

    void layoutComesBackForTheSameUserAndGrid() {
        const QString key = QStringLiteral("someone.TestGrid");
        {
            auto grid = makeGrid(Id);
            grid->setLayoutKey(key);
            grid->sortBy(Name, false);
            grid->groupBy(Course);
            grid->header()->moveSection(grid->header()->visualIndex(Day), 0);
            grid->header()->resizeSection(Name, 222);
            // The first grid is destroyed at the closing brace, so the wait lets the delayed save
            // happen while it still exists.
            QTest::qWait(600); // the moves are kept after a short pause
        }
        // A new grid with the same key takes back the column order, the width, the sort and the
        // grouping. The kept Name sort replaces the Id sort given to makeGrid.
        auto again = makeGrid(Id);
        again->setLayoutKey(key);
        QCOMPARE(again->header()->visualIndex(Day), 0);
        QCOMPARE(again->header()->sectionSize(Name), 222);
        QCOMPARE(again->spec().sort.size(), size_t(1));
        QCOMPARE(again->spec().sort[0].column, int(Name));
        QCOMPARE(again->spec().groupColumns, (std::vector<int>{Course}));

        auto other = makeGrid(Id);
        other->setLayoutKey(key + "-other");
        // A different key finds nothing stored, so Day stays at its own position.
        QCOMPARE(other->header()->visualIndex(Day), int(Day));

        // resetLayout goes back to what setColumns was given: Id sort, no groups, sections in
        // place.
        again->resetLayout();
        QCOMPARE(again->header()->visualIndex(Day), int(Day));
        QVERIFY(again->spec().groupColumns.empty());
        QCOMPARE(again->spec().sort[0].column, int(Id));
        // The reset also removes the kept layout, so a later grid with the same key starts without
        // groups.
        auto afterReset = makeGrid(Id);
        afterReset->setLayoutKey(key);
        QVERIFY(afterReset->spec().groupColumns.empty());
    }

    // Rows streamed into a grid whose kept layout sorts and groups them come arranged.
    void aKeptLayoutArrangesStreamedRows() {
        const QString key = QStringLiteral("someone.StreamedGrid");
        {
            auto grid = makeGrid(Id);
            grid->setLayoutKey(key);
            grid->sortBy(Name, false);
            grid->groupBy(Course);
        }
        // This grid is never shown and gets its layout key before any rows exist.
        ResultGrid grid;
        grid.setColumns(storeColumns(), shownColumns(), Id, false, ResultGrid::Options{});
        grid.setLayoutKey(key);
        const auto all = fixture();
        auto rows = std::make_shared<ResultStore>(storeColumns());
        // The store starts empty and is filled one row at a time, with rowsAppended called after
        // each row.
        grid.beginLoading(rows);
        for (int r = 0; r < all->rowCount(); ++r) {
            std::vector<QVariant> values;
            for (int c = 0; c < all->columnCount(); ++c)
                values.push_back(all->value(r, c));
            rows->appendRow(values);
            grid.rowsAppended();
        }
        grid.endLoading(true);
        grid.waitUntilArranged();
        grid.expandAll();
        // The Name ascending sort and Course grouping from the kept layout give: blank {bert 7,
        // Dora 4}, Excel {anna 1, carl 3, Emil 6}, Word {anna 5, Bert 2, Fay 8}.
        QCOMPARE(shownIds(grid), (QList<int>{7, 4, 1, 3, 6, 5, 2, 8}));
    }

    void largeResultsAreArrangedAwayFromTheWindowWhileRowsStillCome() {
        ResultGrid grid;
        // Score descending is set before any row arrives.
        grid.setColumns(storeColumns(), shownColumns(), Score, true, ResultGrid::Options{});
        auto rows = std::make_shared<ResultStore>(storeColumns());
        grid.beginLoading(rows);
        const auto batch = [&](int from, int count) {
            for (int i = from; i < from + count; ++i)
                rows->appendRow(
                    {i, QStringLiteral("name %1").arg(i % 977), "Excel", at(1 + i % 28), double(i % 1000)});
            grid.rowsAppended();
        };
        batch(0, 100);
        // The first hundred rows (scores 0 to 99) are shown and sorted at once, so the top row has
        // score 99.
        QCOMPARE(grid.model()->shownRowCount(), 100); // the first rows show at once, arranged
        QCOMPARE(grid.model()->index(0, Score).data(ResultModel::ValueRole).toDouble(), 99.0);
        for (int b = 0; b < 10; ++b)
            batch(100 + b * 10000, 10000);
        grid.sortBy(Name, false);
        // Right after sortBy on 100,100 rows the grid still reports arranging, so sortBy returns
        // before the new order is done.
        QVERIFY(grid.isArranging());
        batch(100100, 5000); // rows keep coming while the arrangement is worked out
        grid.endLoading(true);
        grid.waitUntilArranged();
        // 100 + 10 × 10,000 + 5,000 gives 105,100, so rows appended while arranging are kept.
        QCOMPARE(grid.model()->shownRowCount(), 105100);
        const ResultModel* model = grid.model();
        QString previous;
        // Sampling every 997th row checks the order without reading all of them, and the
        // comparison ignores case as the name sort does.
        for (int r = 0; r < model->rowCount(); r += 997) {
            const QString name = model->index(r, Name).data().toString();
            QVERIFY2(name.compare(previous, Qt::CaseInsensitive) >= 0, qPrintable(name));
            previous = name;
        }
        // The status shows the count in the current locale's format, and the stop button is hidden
        // once loading has ended.
        QVERIFY(grid.statusLabel()->text().contains(QLocale().toString(105100)));
        QVERIFY(!grid.stopButton()->isVisibleTo(&grid));
    }
};

QTEST_MAIN(TestResultGrid)
#include "tst_resultgrid.moc"
