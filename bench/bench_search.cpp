// The five searches with empty boxes on the large sample data, streamed the way the search pages
// read them, next to the database's own command-line program running the same SQL to /dev/null.
// Prints, per search: rows, time to the first rows, time to the whole result, the command-line
// program's time and the ratio, the memory the held result takes next to the result's size as
// CSV, and what QtSql alone costs. On PostgreSQL also the time the server needs to hand over its
// first rows through a cursor.
//
//   build/bench/bench_search [--large FILE | --postgres HOST:PORT]
//
// Without --large, bench/data/large.db is used (bench_datamodule generates it on first use).
// With --postgres, the server's database skillory_large is used (bench_datamodule --postgres
// fills it); psql is the reference there.
#include "BenchPostgres.h"
#include "BenchSqlite.h"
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

// Where the searches run: the SQLite file as the program opens it, or the server's database.
struct Target {
    QString sqliteFile;
    QString hostPort; // empty for SQLite

    bool postgres() const { return !hostPort.isEmpty(); }
    QSqlDatabase open(const QString& name) const {
        return postgres() ? openBenchPostgres(name, hostPort, benchPostgresLargeDatabase)
                          : openBenchSqlite(name, sqliteFile);
    }
};

class BenchConnection : public QueryConnection {
public:
    BenchConnection(const QString& name, const Target& target) : name_(name) { target.open(name); }
    ~BenchConnection() override {
        { QSqlDatabase::database(name_, false).close(); }
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase database() const override { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
};

// The statement with its values written in as literals by the driver, for the command-line
// programs, which cannot bind. The program itself never runs a statement like this.
QString withLiterals(const Target& target, const BoundStatement& statement) {
    if (statement.values.isEmpty())
        return statement.text;
    BenchConnection connection(QStringLiteral("bench-literals"), target);
    QString text = PgCursorReader::numberedPlaceholders(statement.text);
    for (qsizetype i = statement.values.size(); i > 0; --i) { // $10 before $1
        QSqlField field(QString(), statement.values[i - 1].metaType());
        field.setValue(statement.values[i - 1]);
        text.replace(QStringLiteral("$%1").arg(i), connection.database().driver()->formatValue(field));
    }
    return text;
}

// The command-line program running the SQL, its output to `output`: its time in ms.
double commandLineMs(const Target& target, const QString& sql, const QString& output, bool csv) {
    QProcess program;
    program.setStandardOutputFile(output);
    QStringList arguments;
    QString input;
    if (target.postgres()) {
        const QStringList parts = target.hostPort.split(QLatin1Char(':'));
        arguments << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-h") << parts.value(0)
                  << QStringLiteral("-p") << parts.value(1) << QStringLiteral("-U")
                  << QStringLiteral("postgres") << QStringLiteral("-d") << benchPostgresLargeDatabase;
        if (csv)
            arguments << QStringLiteral("--csv");
        input = sql + QStringLiteral(";\n");
    } else {
        arguments << QStringLiteral(":memory:");
        input = QStringLiteral("ATTACH DATABASE '%1' AS dbo;\n").arg(target.sqliteFile) +
                (csv ? QStringLiteral(".mode csv\n.headers on\n") : QString()) + sql + QStringLiteral(";\n");
    }
    QElapsedTimer timer;
    timer.start();
    program.start(target.postgres() ? QStringLiteral("psql") : QStringLiteral("sqlite3"), arguments);
    if (!program.waitForStarted())
        return -1;
    program.write(input.toUtf8());
    program.closeWriteChannel();
    program.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e6;
}

double csvMiB(const Target& target, const QString& sql) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("result.csv"));
    commandLineMs(target, sql, file, true);
    return double(QFileInfo(file).size()) / (1 << 20);
}

struct Timing {
    double firstMs = -1;
    double allMs = -1;
};

// The same statement read through QtSql alone, forward only, every value fetched and dropped:
// what the driver costs before the result is held anywhere, and whether it hands over its
// first row before it has the last.
Timing qtSql(const Target& target, const QString& sql) {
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
double serverFirstRowsMs(const Target& target, const QString& sql) {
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
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption largeOption = largeDatabaseOption();
    const QCommandLineOption serverOption = postgresOption();
    parser.addOption(largeOption);
    parser.addOption(serverOption);
    parser.process(app);
    const Target target{parser.value(largeOption), parser.value(serverOption)};
    if (!target.postgres() && !QFile::exists(target.sqliteFile)) {
        out << "No large sample database at " << target.sqliteFile
            << ": run build/bench/bench_datamodule first." << Qt::endl;
        return 1;
    }

    using SearchStatements::Page;
    for (Page page : SearchStatements::pages()) {
        const auto& definition = SearchStatements::definition(page);
        const QStringList empty(qsizetype(definition.conditions.size()), QString());
        const BoundStatement statement = SearchStatements::build(page, empty);

        QueryStreamer streamer(
            [target](const QString& name) { return std::make_unique<BenchConnection>(name, target); });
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
        const QString sql = withLiterals(target, statement);
        const double reference = commandLineMs(target, sql, QProcess::nullDevice(), false);
        const Timing driver = qtSql(target, sql);
        out << QStringLiteral("%1 %2 rows  first rows %3 ms  all %4 ms  %5 %6 ms  ratio %7  held %8 MiB"
                              "  csv %9 MiB")
                   .arg(definition.queryName, -14)
                   .arg(rows.rowCount(), 8)
                   .arg(firstMs, 7, 'f', 1)
                   .arg(fullMs, 8, 'f', 0)
                   .arg(target.postgres() ? QStringLiteral("psql") : QStringLiteral("sqlite3"))
                   .arg(reference, 8, 'f', 0)
                   .arg(reference > 0 ? fullMs / reference : 0.0, 5, 'f', 2)
                   .arg(double(rows.bytes()) / (1 << 20), 7, 'f', 1)
                   .arg(csvMiB(target, sql), 6, 'f', 1)
            << QStringLiteral("  (QtSql alone: first row %1 ms, all %2 ms)")
                   .arg(driver.firstMs, 0, 'f', 0)
                   .arg(driver.allMs, 0, 'f', 0);
        if (target.postgres())
            out << QStringLiteral("  (server's first 100 rows through a cursor %1 ms)")
                       .arg(serverFirstRowsMs(target, sql), 0, 'f', 0);
        out << Qt::endl;
    }
    return 0;
}
