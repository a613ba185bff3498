// Arranging the score search's result (every row of the large sample database) the ways a grid
// does: sorting by a text and by a date-time, filtering to one value, grouping, and listing a
// column's distinct values. Each figure, the best of three runs, is set next to the sqlite3
// command-line program running the search with the same ORDER BY, WHERE or GROUP BY, and the
// ratio is printed; sqlite3 running the search alone is printed too, for what the clause adds.
// Then the same in the search page's result grid, from the click until the grid shows the
// new arrangement (the copy of the columns it works on, the work off the window's thread and
// the view's new layout), on the offscreen platform.
//
//   build/bench/bench_arrange [--large FILE]
//
// Without --large, bench/data/large.db is used (bench_datamodule generates it on first use).
#include "BenchFigure.h"
#include "BenchSqlite.h"
#include "domain/SearchStatements.h"
#include "engine/QueryStreamer.h"
#include "engine/ResultView.h"
#include "widgets/ResultGrid.h"
#include "windows/SearchPageLayouts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTextStream>
#include <functional>

namespace {

QTextStream out(stdout);
// Only the embedded database: the arranging happens in memory, whatever the rows came from.
const QString backend = QStringLiteral("SQLite");

// Every row of the search, read the way the search pages read it.
std::unique_ptr<ResultStore> readResult(const QString& file, const BoundStatement& statement,
                                        const std::vector<ResultStore::Column>& columns) {
    QueryStreamer streamer(
        [file](const QString& name) { return std::make_unique<BenchSqliteConnection>(name, file); });
    auto rows = std::make_unique<ResultStore>(columns);
    QEventLoop loop;
    QObject::connect(&streamer, &QueryStreamer::rowsArrived,
                     [&](std::shared_ptr<ResultStore> batch) { rows->append(std::move(*batch)); });
    QObject::connect(&streamer, &QueryStreamer::finished, [&](bool, const QString& error) {
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        loop.quit();
    });
    streamer.start(statement, columns);
    loop.exec();
    rows->squeeze();
    return rows;
}

QString sqlText(const QString& text) {
    return QStringLiteral("'%1'").arg(QString(text).replace(u'\'', QStringLiteral("''")));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::optional<QString> large = largeDatabaseArgument(app);
    if (!large)
        return 1;
    const QString file = *large;

    using SearchStatements::Page;
    const auto& definition = SearchStatements::definition(Page::Scores);
    const BoundStatement statement = SearchStatements::build(
        Page::Scores, QStringList(qsizetype(definition.conditions.size()), QString()));
    const std::shared_ptr<ResultStore> result =
        readResult(file, statement, SearchStatements::resultColumns(Page::Scores));
    const ResultStore& store = *result;
    const int rows = store.rowCount();
    const int fullName = store.columnIndex(QStringLiteral("FullName"));
    const int startDate = store.columnIndex(QStringLiteral("ActualStartDate"));
    const int courseName = store.columnIndex(QStringLiteral("CourseName"));
    const QString oneName = store.text(0, fullName);
    const QString search = QStringLiteral("SELECT * FROM (%1)").arg(statement.text);
    const double searchAlone = sqlite3CommandMs(file, statement.text);
    out << QStringLiteral("%1: %2 rows; sqlite3 runs the search alone in %3 ms")
               .arg(definition.queryName)
               .arg(rows)
               .arg(searchAlone, 0, 'f', 0)
        << Qt::endl;

    struct Figure {
        QString name;
        std::function<QString()> work; // returns what came out, to show it is the expected thing
        QString sql;
    };
    const auto arranged = [&store, rows](ResultView::Spec spec) {
        return [&store, rows, spec] {
            const ResultView::Arrangement arrangement = ResultView::arrange(store, rows, spec);
            return QStringLiteral("%1 rows, %2 groups")
                .arg(arrangement.rows.size())
                .arg(arrangement.groups.size());
        };
    };
    ResultView::Spec byName, byStartDescending, oneNameOnly, byCourse;
    byName.sort = {{fullName, false}};
    byStartDescending.sort = {{startDate, true}};
    oneNameOnly.filters = {{fullName, ResultView::ColumnFilter::Kind::Values, {oneName}, {}, false}};
    byCourse.groupColumns = {courseName};
    const std::vector<Figure> figures{
        {QStringLiteral("sort by FullName"), arranged(byName),
         search + QStringLiteral(" ORDER BY FullName COLLATE NOCASE")},
        {QStringLiteral("sort by ActualStartDate desc"), arranged(byStartDescending),
         search + QStringLiteral(" ORDER BY ActualStartDate DESC")},
        {QStringLiteral("filter to one FullName"), arranged(oneNameOnly),
         search + QStringLiteral(" WHERE FullName = %1 COLLATE NOCASE").arg(sqlText(oneName))},
        {QStringLiteral("group by CourseName"), arranged(byCourse),
         QStringLiteral("SELECT CourseName, COUNT(*) FROM (%1) GROUP BY CourseName COLLATE NOCASE")
             .arg(statement.text)},
        {QStringLiteral("distinct values of FullName"),
         [&store, rows, fullName] {
             return QStringLiteral("%1 values")
                 .arg(ResultView::distinctValues(store, rows, fullName, {}).size());
         },
         QStringLiteral("SELECT FullName, COUNT(*) FROM (%1) GROUP BY FullName COLLATE NOCASE")
             .arg(statement.text)},
    };
    std::vector<double> references; // the grid's figures below are set against the same clauses
    for (const Figure& figure : figures) {
        QString outcome;
        const double ms = bestMs([&] { outcome = figure.work(); });
        const double reference = sqlite3CommandMs(file, figure.sql);
        references.push_back(reference);
        reportFigure(QStringLiteral("arrange"), figure.name, backend, ms, reference,
                     QStringLiteral("sqlite3"), outcome);
    }

    // The grid as the score search page shows it.
    ResultGrid grid;
    const auto& layout = SearchPageLayouts::layout(Page::Scores);
    grid.setColumns(SearchStatements::resultColumns(Page::Scores), layout.columns, layout.sortColumn,
                    layout.descending, ResultGrid::Options{});
    grid.resize(1200, 700);
    grid.show();
    grid.setRows(result);
    grid.waitUntilArranged();
    const auto shown = [&grid](int column) {
        for (int c = 0; c < int(grid.model()->shownColumns().size()); ++c)
            if (grid.model()->storeColumn(c) == column)
                return c;
        return -1;
    };
    const std::vector<std::pair<QString, std::function<void()>>> gridFigures{
        {QStringLiteral("grid: sort by FullName"), [&] { grid.sortBy(shown(fullName), false); }},
        {QStringLiteral("grid: sort by ActualStartDate desc"),
         [&] {
             grid.setSort({{shown(startDate), true}});
         }},
        {QStringLiteral("grid: filter to one FullName"),
         [&] {
             grid.setColumnFilter(
                 {shown(fullName), ResultView::ColumnFilter::Kind::Values, {oneName}, {}, false});
         }},
        {QStringLiteral("grid: group by CourseName"), [&] { grid.groupBy(shown(courseName)); }},
    };
    for (size_t i = 0; i < gridFigures.size(); ++i) {
        const auto& [name, click] = gridFigures[i];
        grid.clearFilters();
        grid.ungroup(shown(courseName));
        grid.waitUntilArranged();
        QElapsedTimer timer;
        timer.start();
        click();
        grid.waitUntilArranged();
        QCoreApplication::processEvents();
        reportFigure(QStringLiteral("arrange"), name, backend, timer.nsecsElapsed() / 1e6, references[i],
                     QStringLiteral("sqlite3"),
                     QStringLiteral("%1 rows shown").arg(grid.model()->shownRowCount()));
    }
    return 0;
}
