// The five searches with empty boxes on the large sample data, streamed the way the search pages
// read them, next to the database's own command-line program running the same SQL to /dev/null.
// Prints, per search: the time to the first rows next to the command-line program's first hundred
// in the same order, the time to the whole result next to its whole run, the memory the held
// result takes next to the result's size as CSV, and what QtSql alone costs. On PostgreSQL also
// the time the server needs to hand over its first rows through a cursor.
//
//   build/bench/bench_search [--large FILE | --postgres HOST:PORT]
//
// Without --large, bench/data/large.db is used (bench_datamodule generates it on first use).
// With --postgres, the server's database skillory_large is used (bench_datamodule --postgres
// fills it); psql is the reference there.
#include "BenchFigure.h"
#include "BenchTarget.h"
#include "domain/SearchStatements.h"
#include "engine/PgCursorReader.h"
#include "engine/QueryStreamer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

namespace {

QTextStream out(stdout);

double csvMiB(const BenchTarget& target, const QString& sql) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("result.csv"));
    target.commandLineMs(sql, file, true);
    return double(QFileInfo(file).size()) / (1 << 20);
}

struct Timing {
    double firstMs = -1;
    double allMs = -1;
};

// The same statement read through QtSql alone, forward only, every value fetched and dropped:
// what the driver costs before the result is held anywhere, and whether it hands over its
// first row before it has the last.
Timing qtSql(const BenchTarget& target, const QString& sql) {
    Timing timing;
    QElapsedTimer timer;
    timer.start();
    {
        BenchConnection connection(QStringLiteral("bench-qtsql"), target);
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        query.exec(sql);
        const int columns = query.record().count();
        while (query.next()) {
            if (timing.firstMs < 0)
                timing.firstMs = timer.nsecsElapsed() / 1e6;
            for (int c = 0; c < columns; ++c)
                (void)query.value(c);
        }
    }
    timing.allMs = timer.nsecsElapsed() / 1e6;
    return timing;
}

// When the server hands over the first 100 rows through a cursor planned for its first rows.
double serverFirstRowsMs(const BenchTarget& target, const QString& sql) {
    BenchConnection connection(QStringLiteral("bench-cursor"), target);
    QSqlQuery query(connection.database());
    query.exec(QStringLiteral("BEGIN"));
    query.exec(QStringLiteral("SET LOCAL cursor_tuple_fraction = 0.01"));
    QElapsedTimer timer;
    timer.start();
    query.exec(QStringLiteral("DECLARE bench NO SCROLL CURSOR FOR ") + sql);
    query.exec(QStringLiteral("FETCH 100 FROM bench"));
    const double ms = timer.nsecsElapsed() / 1e6;
    query.exec(QStringLiteral("ROLLBACK"));
    return ms;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const std::optional<BenchTarget> chosen = benchTargetArgument(app);
    if (!chosen)
        return 1;
    const BenchTarget& target = *chosen;

    using SearchStatements::Page;
    for (Page page : SearchStatements::pages()) {
        const auto& definition = SearchStatements::definition(page);
        const QStringList empty(qsizetype(definition.conditions.size()), QString());
        const BoundStatement statement = SearchStatements::build(page, empty);

        QueryStreamer streamer(BenchConnection::factory(target));
        ResultStore rows(SearchStatements::resultColumns(page));
        QElapsedTimer timer;
        double firstMs = -1;
        QString error;
        QEventLoop loop;
        QObject::connect(&streamer, &QueryStreamer::rowsArrived, [&](std::shared_ptr<ResultStore> batch) {
            if (firstMs < 0)
                firstMs = timer.nsecsElapsed() / 1e6;
            rows.append(std::move(*batch));
        });
        QObject::connect(&streamer, &QueryStreamer::finished, [&](bool, const QString& why) {
            error = why;
            loop.quit();
        });
        timer.start();
        // What the search page sends (WorkingQuery); the references run the page's SQL as it stands.
        streamer.start(SearchStatements::forReading(page, statement, target.backend()),
                       SearchStatements::resultColumns(page));
        loop.exec();
        rows.squeeze();
        const double fullMs = timer.nsecsElapsed() / 1e6;
        if (!error.isEmpty()) {
            out << definition.queryName << ": " << error << Qt::endl;
            continue;
        }
        const QString sql = target.withLiterals(statement);
        // The first rows are set against the program asked for the first hundred in the same order.
        const double firstReference =
            target.commandLineMs(QStringLiteral("SELECT * FROM (%1) first_rows LIMIT 100").arg(sql));
        const double reference = target.commandLineMs(sql);
        const Timing driver = qtSql(target, sql);
        QString firstNote = QStringLiteral("QtSql alone: first row %1 ms").arg(driver.firstMs, 0, 'f', 0);
        if (target.postgres())
            firstNote += QStringLiteral("; server's first 100 rows through a cursor %1 ms")
                             .arg(serverFirstRowsMs(target, sql), 0, 'f', 0);
        reportFigure(QStringLiteral("search"), definition.queryName + QStringLiteral(": first rows"),
                     target.backendName(), firstMs, firstReference,
                     target.referenceProgram() + QStringLiteral(" LIMIT 100"), firstNote);
        reportFigure(QStringLiteral("search"), definition.queryName + QStringLiteral(": all rows"),
                     target.backendName(), fullMs, reference, target.referenceProgram(),
                     QStringLiteral("%1 rows, held %2 MiB, as CSV %3 MiB; QtSql alone %4 ms")
                         .arg(rows.rowCount())
                         .arg(double(rows.bytes()) / (1 << 20), 0, 'f', 1)
                         .arg(csvMiB(target, sql), 0, 'f', 1)
                         .arg(driver.allMs, 0, 'f', 0));
    }
    return 0;
}
