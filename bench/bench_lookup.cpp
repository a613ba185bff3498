// The big lookups on the large sample database, read into the compact store the way a lookup
// dialog reads them (on its own connection, every row before it shows), next to the sqlite3
// command-line program running the same SELECT to /dev/null. Prints, per lookup: rows, the
// best of three readings, sqlite3's best time and the ratio, the bytes the store holds, and
// the time until the whole dialog is open, arranged and painted.
//
//   build/bench/bench_lookup [--large FILE]
//
// Without --large, bench/data/large.db is used (bench_datamodule generates it on first use).
#include "BenchSqlite.h"
#include "domain/LookupQuery.h"
#include "lookups/LookupMembers.h"
#include "lookups/TLookupDialog.h"
#include "widgets/ResultGrid.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <limits>

namespace {

QTextStream out(stdout);
double mib(size_t bytes) {
    return double(bytes) / (1 << 20);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::optional<QString> large = largeDatabaseArgument(app);
    if (!large)
        return 1;
    const QString file = *large;

    const QSqlDatabase db = openBenchSqlite(QStringLiteral("bench-lookup"), file);
    const LookupQuery query(db, SqlDialect::of(Backend::Sqlite));
    for (const LookupDescription& lookup : {TEmployeeLookup::describe(), TRequestLookup::describe(),
                                            TEventLookup::describe(), TCourseLookup::describe()}) {
        std::shared_ptr<ResultStore> rows;
        const double storeMs = bestMs([&] {
            rows.reset();
            rows = query.readRows(lookup.table, lookup.keyColumn, lookup.columns);
        });
        const double reference = bestMs([&] {
            sqlite3CommandMs(file, query.selectStatement(lookup.table, lookup.keyColumn, lookup.columns));
        });
        // The whole dialog: read, arranged as it opens, shown and painted once; first with every
        // row read before it shows, then as the program opens it, streaming the rows in on a
        // connection of its own (open and usable with the first rows; the rest after that).
        const double dialogMs = bestMs([&] {
            TLookupDialog dialog(lookup, db, SqlDialect::of(Backend::Sqlite));
            dialog.load();
            dialog.show();
            QCoreApplication::processEvents();
        });
        double streamedMs = std::numeric_limits<double>::max();
        double streamedAllMs = std::numeric_limits<double>::max();
        for (int run = 0; run < BenchRuns; ++run) {
            QElapsedTimer all;
            all.start();
            TLookupDialog dialog(lookup, db, SqlDialect::of(Backend::Sqlite));
            dialog.setReadingConnections(
                [file](const QString& name) { return std::make_unique<BenchSqliteConnection>(name, file); });
            dialog.load();
            dialog.show();
            QCoreApplication::processEvents();
            streamedMs = std::min(streamedMs, all.nsecsElapsed() / 1e6);
            while (dialog.isLoading())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            dialog.grid()->waitUntilArranged();
            streamedAllMs = std::min(streamedAllMs, all.nsecsElapsed() / 1e6);
        }
        out << QStringLiteral("%1 %2 rows  %3 ms  sqlite3 %4 ms  ratio %5  store %6 MiB  |  "
                              "dialog open and shown %7 ms  |  streamed: usable %8 ms, every row %9 ms")
                   .arg(lookup.objectName, -18)
                   .arg(rows->rowCount(), 7)
                   .arg(storeMs, 6, 'f', 0)
                   .arg(reference, 6, 'f', 0)
                   .arg(reference > 0 ? storeMs / reference : 0.0, 5, 'f', 2)
                   .arg(mib(rows->bytes()), 6, 'f', 1)
                   .arg(dialogMs, 0, 'f', 0)
                   .arg(streamedMs, 0, 'f', 0)
                   .arg(streamedAllMs, 0, 'f', 0)
            << Qt::endl;
    }
    return 0;
}
