// Opens the data layer and walks 1,000 events with their trainees, once on an empty
// database and once on the "large" sample database, and prints both figures and their
// ratio. The data layer must cost about the same on both: what it reads follows what is
// shown, not the size of the tables.
//
//   build/bench/bench_datamodule [--large FILE | --postgres HOST:PORT] [--events N]
//
// Without --large, bench/data/large.db is used and generated on first use (about a minute).
// With --postgres, the same data is generated on first use into the server's database
// skillory_large (a few minutes), and both figures are taken there; the other benchmarks then
// find it there too.
#include "BenchPostgres.h"
#include "BenchSqlite.h"
#include "SilentPrompt.h"
#include "domain/SampleDataGenerator.h"
#include "domain/SignedInUser.h"
#include "domain/TTrainingDataModule.h"
#include "engine/SchemaInstaller.h"
#include "engine/UserPrompt.h"
#include "i18n/BuiltInMessages.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

QTextStream out(stdout);

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

struct Figures {
    double openMs = 0;
    double walkMs = 0;
    int events = 0;
    int trainees = 0;
    long memoryKiB = 0;
};

// Where the figures are taken: a SQLite file, or a database on a PostgreSQL server.
struct Target {
    QString sqliteFile;
    QString hostPort; // empty for SQLite
    QString pgDatabase;

    Backend backend() const { return hostPort.isEmpty() ? Backend::Sqlite : Backend::PostgreSql; }
    const SqlDialect& dialect() const { return SqlDialect::of(backend()); }
    QSqlDatabase open(const QString& name) const {
        return hostPort.isEmpty() ? openBenchSqlite(name, sqliteFile)
                                  : openBenchPostgres(name, hostPort, pgDatabase);
    }
};

// Creates the database and its tables when missing; true when it holds no sample data yet.
bool prepare(const Target& target) {
    const QString name = QStringLiteral("prepare");
    bool empty = true;
    {
        const bool missing = target.hostPort.isEmpty()
                                 ? !QFile::exists(target.sqliteFile)
                                 : createBenchPostgresDatabase(target.hostPort, target.pgDatabase);
        if (missing && target.hostPort.isEmpty())
            QDir().mkpath(QFileInfo(target.sqliteFile).absolutePath());
        QSqlDatabase db = target.open(name);
        if (missing)
            SchemaInstaller::install(db, target.dialect());
        QSqlQuery count(db);
        empty = !count.exec(QStringLiteral("SELECT COUNT(*) FROM dbo.Employee")) || !count.next() ||
                count.value(0).toLongLong() == 0;
    }
    QSqlDatabase::removeDatabase(name);
    return empty;
}

Figures measure(const Target& target, int eventsToWalk) {
    static int round = 0;
    const QString name = QStringLiteral("bench%1").arg(++round);
    Figures best;
    best.openMs = best.walkMs = 1e12;
    {
        QSqlDatabase db = target.open(name);
        SignedInUser user;
        const MsgLangRes messages = BuiltInMessages::mainWindow();
        SilentPrompt prompt;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const long before = residentKiB();
            QElapsedTimer timer;
            timer.start();
            TTrainingDataModule module(db, target.dialect(), user, messages, prompt);
            const double openMs = timer.nsecsElapsed() / 1e6;
            const long memory = residentKiB() - before;

            timer.restart();
            int events = 0;
            int trainees = 0;
            DataSet& eventTable = *module.EventTable;
            DataSet& traineeTable = *module.EventTraineeTable;
            for (eventTable.first(); !eventTable.eof() && events < eventsToWalk; eventTable.next()) {
                ++events;
                (void)eventTable.text(QStringLiteral("CourseName"));
                for (traineeTable.first(); !traineeTable.eof(); traineeTable.next()) {
                    (void)traineeTable.text(QStringLiteral("TraineeName"));
                    ++trainees;
                }
            }
            const double walkMs = timer.nsecsElapsed() / 1e6;
            best.openMs = std::min(best.openMs, openMs);
            best.walkMs = std::min(best.walkMs, walkMs);
            best.events = events;
            best.trainees = trainees;
            best.memoryKiB = std::max(best.memoryKiB, memory);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return best;
}

void report(const char* label, const Figures& f) {
    out << QStringLiteral("%1  open %2 ms   walk %3 events / %4 trainees in %5 ms   memory +%6 KiB")
               .arg(QLatin1String(label), -6)
               .arg(f.openMs, 8, 'f', 2)
               .arg(f.events, 5)
               .arg(f.trainees, 6)
               .arg(f.walkMs, 8, 'f', 2)
               .arg(f.memoryKiB)
        << Qt::endl;
}

void makeLarge(const Target& target) {
    out << "Generating the large sample data in "
        << (target.hostPort.isEmpty() ? target.sqliteFile
                                      : target.pgDatabase + QStringLiteral(" at ") + target.hostPort)
        << " (a minute or more)..." << Qt::endl;
    {
        QSqlDatabase db = target.open(QStringLiteral("generate"));
        SampleDataGenerator(db, target.dialect()).generate(SampleScale::Large);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generate"));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption largeOption = largeDatabaseOption();
    const QCommandLineOption eventsOption(QStringLiteral("events"), QStringLiteral("Events to walk."),
                                          QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption serverOption = postgresOption();
    parser.addOption(largeOption);
    parser.addOption(serverOption);
    parser.addOption(eventsOption);
    parser.process(app);
    const int events = parser.value(eventsOption).toInt();

    QTemporaryDir dir;
    const QString hostPort = parser.value(serverOption);
    const Target emptyTarget{dir.filePath(QStringLiteral("empty.db")), hostPort,
                             QStringLiteral("skillory_empty")};
    const Target largeTarget{parser.value(largeOption), hostPort, benchPostgresLargeDatabase};
    try {
        prepare(emptyTarget);
        if (prepare(largeTarget))
            makeLarge(largeTarget);
    } catch (const std::exception& e) {
        out << "Could not generate the large database: " << e.what() << Qt::endl;
        if (hostPort.isEmpty())
            QFile::remove(largeTarget.sqliteFile);
        return 1;
    }

    const Figures empty = measure(emptyTarget, events);
    const Figures large = measure(largeTarget, events);
    report("empty", empty);
    report("large", large);
    out << QStringLiteral("ratio large/empty: open %1x, memory %2 KiB vs %3 KiB")
               .arg(large.openMs / std::max(empty.openMs, 0.001), 0, 'f', 2)
               .arg(large.memoryKiB)
               .arg(empty.memoryKiB)
        << Qt::endl;
    // The empty database has no event to walk, so the walk is given per event.
    if (large.events > 0)
        out << QStringLiteral("walk on large: %1 ms per event with its trainees")
                   .arg(large.walkMs / large.events, 0, 'f', 3)
            << Qt::endl;
    return 0;
}
