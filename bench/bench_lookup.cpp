// Every lookup member opened on the large sample data, next to the database's own command-line
// program running the same SELECT to /dev/null. Per lookup: the rows read into the compact
// store the way a dialog without reading connections reads them, and the dialog as the program
// opens it (streaming the rows in on a connection of its own): open, painted and usable with
// its first rows, and every row in and arranged.
//
//   build/bench/bench_lookup [--large FILE | --postgres HOST:PORT]
//
// Without --large, bench/data/large.db is used (bench_datamodule generates it on first use).
// With --postgres, the server's database skillory_large is used and psql is the reference.
#include "BenchFigure.h"
#include "BenchTarget.h"
#include "domain/LookupQuery.h"
#include "lookups/LookupMembers.h"
#include "lookups/TLookupDialog.h"
#include "widgets/ResultGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <limits>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::optional<BenchTarget> chosen = benchTargetArgument(app);
    if (!chosen)
        return 1;
    const BenchTarget& target = *chosen;
    const QSqlDatabase db = target.open(QStringLiteral("bench-lookup"));
    const LookupQuery query(db, target.dialect());

    // Every member of the family, small ones too: each must be usable at once.
    const std::vector<LookupDescription> members{
        TEmployeeLookup::describe(),  TRequestLookup::describe(),    TEventLookup::describe(),
        TCourseLookup::describe(),    TDepartmentLookup::describe(), TPositionLookup::describe(),
        TResourceLookup::describe(),  TInstructorLookup::describe(), TTrainingTypeLookup::describe(),
        TEventTypeLookup::describe(), TQuizLookup::describe(),       TUserLookup::describe()};
    for (const LookupDescription& lookup : members) {
        std::shared_ptr<ResultStore> rows;
        const double storeMs = bestMs([&] {
            rows.reset();
            rows = query.readRows(lookup.table, lookup.keyColumn, lookup.columns);
        });
        const double reference = bestMs([&] {
            target.commandLineMs(query.selectStatement(lookup.table, lookup.keyColumn, lookup.columns));
        });
        // The whole dialog with every row read before it shows, for what streaming saves.
        const double readFirstMs = bestMs([&] {
            TLookupDialog dialog(lookup, db, target.dialect());
            dialog.load();
            dialog.show();
            QCoreApplication::processEvents();
        });
        double usableMs = std::numeric_limits<double>::max();
        double everyRowMs = std::numeric_limits<double>::max();
        for (int run = 0; run < BenchRuns; ++run) {
            QElapsedTimer all;
            all.start();
            TLookupDialog dialog(lookup, db, target.dialect());
            dialog.setReadingConnections(BenchConnection::factory(target));
            dialog.load();
            dialog.show();
            QCoreApplication::processEvents();
            usableMs = std::min(usableMs, all.nsecsElapsed() / 1e6);
            while (dialog.isLoading())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            dialog.grid()->waitUntilArranged();
            everyRowMs = std::min(everyRowMs, all.nsecsElapsed() / 1e6);
        }
        const QString rowCount = QStringLiteral("%1 rows").arg(rows->rowCount());
        const auto figure = [&](const QString& measure, double ms, const QString& note) {
            reportFigure(QStringLiteral("lookup"), lookup.objectName + QStringLiteral(": ") + measure,
                         target.backendName(), ms, reference, target.referenceProgram(), note);
        };
        figure(QStringLiteral("open and usable"), usableMs,
               QStringLiteral("%1; read before showing: %2 ms").arg(rowCount).arg(readFirstMs, 0, 'f', 0));
        figure(QStringLiteral("every row in"), everyRowMs, rowCount);
        figure(QStringLiteral("rows into the store"), storeMs,
               QStringLiteral("%1, %2 MiB").arg(rowCount).arg(double(rows->bytes()) / (1 << 20), 0, 'f', 1));
    }
    return 0;
}
