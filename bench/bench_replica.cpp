// What searching workstations cost the editing ones, with and without a read server: the time
// a data set's post of one edited course takes on the database server, p50 and p99, with
//   (a) nobody searching (the reference),
//   (b) `--clients` workstations searching on the database server itself,
//   (c) the same searching on a streaming replica named by ReadServer/ReadPort,
// each next to (a) as a ratio. A searching workstation runs the five searches in turn, each on a
// connection of its own from the reading-connection factory, the way the search pages read.
//
//   build/bench/bench_replica [--postgres HOST:PORT] [--clients 8] [--edits 400] [--think-ms 0]
//
// Without --postgres a throwaway cluster is started (scripts/pg-cluster); the replica is always
// one of its own, started beside the server and removed at the end. The demo sample data is
// written into a database of its own on the server, dropped at the end.
#include "BenchPostgres.h"
#include "domain/SampleDataGenerator.h"
#include "domain/SearchStatements.h"
#include "engine/DataSet.h"
#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"
#include "engine/TableCatalogue.h"
#include "settings/TrainingDatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

QTextStream out(stdout);
const QString Database = QStringLiteral("skillory_replica_bench");
const QString Cluster = QStringLiteral(SKILLORY_SOURCE_DIR "/scripts/pg-cluster");

QString runCluster(const QStringList& arguments) {
    QProcess script;
    script.start(Cluster, arguments);
    if (!script.waitForFinished(300000) || script.exitCode() != 0)
        qFatal("scripts/pg-cluster %s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))),
               script.readAllStandardError().constData());
    return QString::fromUtf8(script.readAllStandardOutput()).trimmed();
}

void writeSettings(const QString& path, const QString& hostPort, const QString& readHostPort) {
    const QStringList primary = hostPort.split(QLatin1Char(':'));
    QString text =
        QStringLiteral("[SQLServer]\nloginName=postgres\n[DocumentSQL]\nDriver=postgresql\nServer=%1\n"
                       "Port=%2\nDatabase=%3\n")
            .arg(primary.value(0), primary.value(1), Database);
    if (!readHostPort.isEmpty()) {
        const QStringList read = readHostPort.split(QLatin1Char(':'));
        text += QStringLiteral("ReadServer=%1\nReadPort=%2\n").arg(read.value(0), read.value(1));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text.toUtf8());
}

// One searching workstation, a process of its own like the real ones (so this program's writes
// are not its writes): the five searches in turn, each on a connection of its own from the
// factory, until its standard input closes; then it prints how many searches it ran.
int runSearcher(const QString& settingsPath, int thinkMs) {
    std::atomic_bool stop{false};
    int searches = 0;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        const ConnectionFactory connections = TrainingDatabase::factory(settingsPath);
        const std::vector<SearchStatements::Page> pages = SearchStatements::pages();
        for (size_t n = 0; !stop; ++n) {
            const SearchStatements::Page page = pages[n % pages.size()];
            const BoundStatement statement = SearchStatements::build(
                page,
                QStringList(qsizetype(SearchStatements::definition(page).conditions.size()), QString()));
            try {
                const std::unique_ptr<QueryConnection> connection =
                    connections(QStringLiteral("bench-searcher"));
                QSqlQuery query = Sql::prepare(connection->database(), statement.text);
                query.setForwardOnly(true);
                for (const QVariant& value : statement.values)
                    query.addBindValue(value);
                Sql::exec(query);
                while (query.next()) {
                }
            } catch (const std::exception& e) {
                qFatal("a search failed: %s", e.what());
            }
            ++searches;
            if (thinkMs > 0)
                QThread::msleep(thinkMs);
        }
    }));
    worker->start();
    QFile input;
    if (input.open(stdin, QIODevice::ReadOnly))
        input.readAll(); // until the measuring process closes it
    stop = true;
    worker->wait();
    out << searches << "\n";
    return 0;
}

// `count` searching workstations, started at once and stopped when the object goes.
class Searchers {
public:
    Searchers(int count, const QString& settingsPath, int thinkMs) {
        for (int i = 0; i < count; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--searcher"), settingsPath, QStringLiteral("--think-ms"),
                            QString::number(thinkMs)});
            if (!process->waitForStarted())
                qFatal("a searching workstation did not start");
            processes_.push_back(std::move(process));
        }
    }
    // Stops them all; the searches they ran.
    int stop() {
        int searches = 0;
        for (const auto& process : processes_)
            process->closeWriteChannel();
        for (const auto& process : processes_) {
            if (!process->waitForFinished(60000) || process->exitCode() != 0)
                qFatal("a searching workstation failed");
            searches += process->readAllStandardOutput().trimmed().toInt();
        }
        processes_.clear();
        return searches;
    }

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
};

struct Latency {
    double p50 = 0;
    double p99 = 0;
    int searches = 0;
    double seconds = 0;
};

// Edits the courses one after another through a data set on the database server, timing each post.
Latency measureEdits(const QString& settingsPath, int edits, int searchers, int thinkMs) {
    TrainingDatabase connection(QStringLiteral("bench-editor"), settingsPath);
    connection.open();
    DataSet courses(QStringLiteral("CourseTable"), TableCatalogue::get(QStringLiteral("TrainingCourse")),
                    connection.database(), connection.dialect());
    courses.open();
    std::vector<QVariant> codes;
    QSqlQuery list =
        Sql::run(connection.database(), QStringLiteral("SELECT CourseCode FROM dbo.TrainingCourse"));
    while (list.next())
        codes.push_back(list.value(0));
    if (codes.empty())
        qFatal("no courses to edit");
    std::unique_ptr<Searchers> load;
    if (searchers > 0) {
        load = std::make_unique<Searchers>(searchers, settingsPath, thinkMs);
        QThread::msleep(1000); // every searcher under way
    }
    std::vector<double> ms;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < edits; ++i) {
        courses.locate(codes[size_t(i) % codes.size()]);
        courses.setValue(QStringLiteral("Explanations"), QStringLiteral("Edit %1").arg(i));
        QElapsedTimer post;
        post.start();
        courses.post();
        ms.push_back(double(post.nsecsElapsed()) / 1e6);
    }
    Latency result;
    result.seconds = double(all.elapsed()) / 1000.0;
    result.searches = load ? load->stop() : 0; // counted from their start, a second before the edits
    result.seconds += load ? 1.0 : 0.0;
    std::sort(ms.begin(), ms.end());
    result.p50 = ms[ms.size() / 2];
    result.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    return result;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(postgresOption());
    const QCommandLineOption clientsOption(QStringLiteral("clients"),
                                           QStringLiteral("Searching workstations."), QStringLiteral("n"),
                                           QStringLiteral("8"));
    const QCommandLineOption editsOption(QStringLiteral("edits"), QStringLiteral("Edits timed per case."),
                                         QStringLiteral("n"), QStringLiteral("400"));
    const QCommandLineOption thinkOption(QStringLiteral("think-ms"),
                                         QStringLiteral("Pause of a searcher between two searches."),
                                         QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption searcherOption(
        QStringLiteral("searcher"),
        QStringLiteral("Run as one searching workstation (used by the bench itself)."),
        QStringLiteral("settings"));
    parser.addOptions({clientsOption, editsOption, thinkOption, searcherOption});
    parser.process(app);
    if (parser.isSet(searcherOption))
        return runSearcher(parser.value(searcherOption), parser.value(thinkOption).toInt());
    const int clients = parser.value(clientsOption).toInt();
    const int edits = std::max(1, parser.value(editsOption).toInt());
    const int thinkMs = parser.value(thinkOption).toInt();

    QTemporaryDir work;
    QString hostPort = parser.value(QStringLiteral("postgres"));
    const QString clusterDir =
        QDir::tempPath() + QStringLiteral("/skillory-bench-pg-%1").arg(app.applicationPid());
    const QString replicaDir =
        QDir::tempPath() + QStringLiteral("/skillory-bench-replica-%1").arg(app.applicationPid());
    const bool ownCluster = hostPort.isEmpty();
    if (ownCluster)
        hostPort = QStringLiteral("127.0.0.1:") + runCluster({QStringLiteral("start"), clusterDir});

    createBenchPostgresDatabase(hostPort, Database);
    const QString primarySettings = work.filePath(QStringLiteral("primary.dat"));
    writeSettings(primarySettings, hostPort, {});
    {
        TrainingDatabase setup(QStringLiteral("bench-setup"), primarySettings);
        setup.open();
        if (SchemaInstaller::existingTables(setup.database(), setup.dialect()).isEmpty()) {
            SchemaInstaller::install(setup.database(), setup.dialect());
            SampleDataGenerator(setup.database(), setup.dialect()).generate(SampleScale::Demo);
        }
    }
    const QString primaryPort = hostPort.section(QLatin1Char(':'), 1);
    const QString replicaPort = runCluster({QStringLiteral("replica"), replicaDir, primaryPort});
    const QString replicaSettings = work.filePath(QStringLiteral("replica.dat"));
    writeSettings(replicaSettings, hostPort, QStringLiteral("127.0.0.1:") + replicaPort);

    out << "Edit latency on the database server (a data set's post of one edited course), " << edits
        << " edits per case, " << clients << " searching workstations, think time " << thinkMs << " ms\n"
        << "server " << hostPort << ", replica 127.0.0.1:" << replicaPort << ", "
        << QThread::idealThreadCount() << " cores\n\n";
    out.flush();
    const Latency alone = measureEdits(primarySettings, edits, 0, thinkMs);
    const Latency onPrimary = measureEdits(primarySettings, edits, clients, thinkMs);
    const Latency onReplica = measureEdits(replicaSettings, edits, clients, thinkMs);

    out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg(QStringLiteral("case"), -34)
               .arg(QStringLiteral("p50 ms"), 8)
               .arg(QStringLiteral("x (a)"), 7)
               .arg(QStringLiteral("p99 ms"), 8)
               .arg(QStringLiteral("x (a)"), 7)
               .arg(QStringLiteral("searches/s"), 11);
    const auto row = [&](const QString& name, const Latency& l) {
        out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                   .arg(name, -34)
                   .arg(l.p50, 8, 'f', 2)
                   .arg(l.p50 / alone.p50, 7, 'f', 2)
                   .arg(l.p99, 8, 'f', 2)
                   .arg(l.p99 / alone.p99, 7, 'f', 2)
                   .arg(double(l.searches) / l.seconds, 11, 'f', 1);
    };
    row(QStringLiteral("(a) nobody searching"), alone);
    row(QStringLiteral("(b) searching on the server"), onPrimary);
    row(QStringLiteral("(c) searching on the replica"), onReplica);
    out.flush();

    runCluster({QStringLiteral("stop"), replicaDir});
    if (ownCluster) {
        runCluster({QStringLiteral("stop"), clusterDir});
    } else {
        QSqlDatabase server =
            openBenchPostgres(QStringLiteral("bench-drop"), hostPort, QStringLiteral("postgres"));
        Sql::execDirect(server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Database));
    }
    return 0;
}
