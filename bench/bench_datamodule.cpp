// Opens the data layer and steps through 1,000 events with their trainees, forward and back,
// once on the small demo database and once on the "large" sample database, and prints the large
// figures next to the small ones. The data layer must cost about the same on both: what it
// reads follows what is shown, not the size of the tables.
//
//   build/bench/bench_datamodule [--large FILE | --postgres HOST:PORT] [--events N]
//
// Without --large, bench/data/large.db is used and generated on first use (about a minute).
// With --postgres, the same data is generated on first use into the server's database
// skillory_large (a few minutes), and both figures are taken there; the other benchmarks then
// find it there too.
#include "BenchFigure.h"
#include "BenchTarget.h"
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
    double walkMs = 0; // next through the events, each with its trainees
    double backMs = 0; // and prior back to the first
    int events = 0;
    int trainees = 0;
    long memoryKiB = 0;
};

// Creates the database and its tables when missing; true when it holds no sample data yet.
bool prepare(const BenchTarget& target) {
    const QString name = QStringLiteral("prepare");
    bool empty = true;
    {
        const bool missing = !target.postgres()
                                 ? !QFile::exists(target.sqliteFile)
                                 : createBenchPostgresDatabase(target.hostPort, target.pgDatabase);
        if (missing && !target.postgres())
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

Figures measure(const BenchTarget& target, int eventsToWalk) {
    static int round = 0;
    const QString name = QStringLiteral("bench%1").arg(++round);
    Figures best;
    best.openMs = best.walkMs = best.backMs = 1e12;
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
            timer.restart();
            if (eventTable.eof())
                eventTable.prior();
            for (; !eventTable.bof(); eventTable.prior()) {
                (void)eventTable.text(QStringLiteral("CourseName"));
                for (traineeTable.first(); !traineeTable.eof(); traineeTable.next())
                    (void)traineeTable.text(QStringLiteral("TraineeName"));
            }
            best.backMs = std::min(best.backMs, timer.nsecsElapsed() / 1e6);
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

void fill(const BenchTarget& target, SampleScale scale) {
    if (scale == SampleScale::Large)
        out << "Generating the large sample data in "
            << (!target.postgres() ? target.sqliteFile
                                   : target.pgDatabase + QStringLiteral(" at ") + target.hostPort)
            << " (a minute or more)..." << Qt::endl;
    {
        QSqlDatabase db = target.open(QStringLiteral("generate"));
        SampleDataGenerator(db, target.dialect()).generate(scale);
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
    const BenchTarget largeTarget{parser.value(largeOption), hostPort, benchPostgresLargeDatabase};
    const BenchTarget smallTarget =
        largeTarget.with(dir.filePath(QStringLiteral("demo.db")), QStringLiteral("skillory_demo"));
    try {
        if (prepare(smallTarget))
            fill(smallTarget, SampleScale::Demo);
        if (prepare(largeTarget))
            fill(largeTarget, SampleScale::Large);
    } catch (const std::exception& e) {
        out << "Could not generate the sample data: " << e.what() << Qt::endl;
        if (!largeTarget.postgres())
            QFile::remove(largeTarget.sqliteFile);
        return 1;
    }

    const Figures small = measure(smallTarget, events);
    const Figures large = measure(largeTarget, events);
    const QString area = QStringLiteral("data layer");
    const QString backend = largeTarget.backendName();
    const QString demo = QStringLiteral("demo database");
    reportFigure(area, QStringLiteral("open every data set"), backend, large.openMs, small.openMs, demo,
                 QStringLiteral("memory +%1 KiB, on the demo database +%2 KiB")
                     .arg(large.memoryKiB)
                     .arg(small.memoryKiB));
    // The demo database has fewer events than are walked on the large one: per event.
    const auto perEvent = [](const Figures& f, double ms) { return f.events > 0 ? ms / f.events : 0.0; };
    reportFigure(area, QStringLiteral("next event with its trainees"), backend, perEvent(large, large.walkMs),
                 perEvent(small, small.walkMs), demo,
                 QStringLiteral("%1 events, %2 trainees; demo: %3 events, %4 trainees")
                     .arg(large.events)
                     .arg(large.trainees)
                     .arg(small.events)
                     .arg(small.trainees));
    reportFigure(area, QStringLiteral("prior event with its trainees"), backend,
                 perEvent(large, large.backMs), perEvent(small, small.backMs), demo);
    return 0;
}
