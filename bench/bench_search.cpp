// The five searches with empty boxes on the large sample database, streamed the way the search
// pages read them, next to the sqlite3 command-line program running the same SQL to /dev/null.
// Prints, per search: rows, time to the first rows, time to the whole result, sqlite3's time and
// the ratio, and the memory the held result takes.
//
//   build/bench/bench_search [--large FILE]
//
// Without --large, bench/data/large.db is used (bench_datamodule generates it on first use).
#include "BenchSqlite.h"
#include "domain/SearchStatements.h"
#include "engine/QueryStreamer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

namespace {

QTextStream out(stdout);

// The embedded database as the program opens it: an in-memory main schema with the file as dbo.
class AttachedSqlite : public QueryConnection {
public:
    AttachedSqlite(const QString& name, const QString& file) : name_(name) { openBenchSqlite(name, file); }
    ~AttachedSqlite() override {
        { QSqlDatabase::database(name_, false).close(); }
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase database() const override { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
};

// The same statement read through QtSql alone, every value fetched and dropped: what the
// driver costs before the result is held anywhere.
double qtSqlMs(const QString& file, const QString& sql) {
    QElapsedTimer timer;
    timer.start();
    {
        AttachedSqlite connection(QStringLiteral("bench-qtsql"), file);
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        query.exec(sql);
        const int columns = query.record().count();
        while (query.next())
            for (int c = 0; c < columns; ++c)
                (void)query.value(c);
    }
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption largeOption = largeDatabaseOption();
    parser.addOption(largeOption);
    parser.process(app);
    const QString file = parser.value(largeOption);
    if (!QFile::exists(file)) {
        out << "No large sample database at " << file << ": run build/bench/bench_datamodule first."
            << Qt::endl;
        return 1;
    }

    using SearchStatements::Page;
    for (Page page : SearchStatements::pages()) {
        const auto& definition = SearchStatements::definition(page);
        const QStringList empty(qsizetype(definition.conditions.size()), QString());
        const BoundStatement statement = SearchStatements::build(page, empty);

        QueryStreamer streamer(
            [file](const QString& name) { return std::make_unique<AttachedSqlite>(name, file); });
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
        streamer.start(statement, SearchStatements::resultColumns(page));
        loop.exec();
        rows.squeeze();
        const double fullMs = timer.nsecsElapsed() / 1e6;
        if (!error.isEmpty()) {
            out << definition.queryName << ": " << error << Qt::endl;
            continue;
        }
        const double reference = sqlite3CommandMs(file, statement.text);
        const double driver = qtSqlMs(file, statement.text);
        out << QStringLiteral(
                   "%1 %2 rows  first rows %3 ms  all %4 ms  sqlite3 %5 ms  ratio %6  held %7 MiB  "
                   "(QtSql alone %8 ms)")
                   .arg(definition.queryName, -14)
                   .arg(rows.rowCount(), 8)
                   .arg(firstMs, 7, 'f', 1)
                   .arg(fullMs, 8, 'f', 0)
                   .arg(reference, 8, 'f', 0)
                   .arg(reference > 0 ? fullMs / reference : 0.0, 5, 'f', 2)
                   .arg(double(rows.bytes()) / (1 << 20), 7, 'f', 1)
                   .arg(driver, 0, 'f', 0)
            << Qt::endl;
    }
    return 0;
}
