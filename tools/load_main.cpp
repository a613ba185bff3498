// Many users at once: N clients, each with its own connection and data layer, work on one
// database through the data layer's rules, then the database is checked against what they
// committed. Prints operations per second, p50/p99 per kind of operation and every outcome's
// count; exits 1 when a check fails.
//
//   skillory-load [--clients N] [--operations N] [--seconds S] [--seed N] [--think-ms MS]
//                 [--sqlite FILE | --postgres HOST:PORT | --settings FILE]
//
// Without a database option a fresh SQLite file in a temporary folder is used. --sqlite makes
// FILE anew, --postgres (user postgres, no password) the database skillory_load anew;
// --settings uses the database a settings file names, which must hold no training events.
#include "CommandLine.h"
#include "load/LoadRun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

constexpr const char* PostgresDatabase = "skillory_load";

bool writeFile(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.toUtf8()) >= 0;
}

// Drops and creates the run's database on the server; the error text when it cannot.
QString freshPostgresDatabase(const QString& host, int port) {
    QString error;
    {
        QSqlDatabase server =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("load-server"));
        server.setHostName(host);
        server.setPort(port);
        server.setUserName(QStringLiteral("postgres"));
        server.setDatabaseName(QStringLiteral("postgres"));
        if (!server.open()) {
            error = server.lastError().text();
        } else {
            QSqlQuery query(server);
            for (const char* statement : {"DROP DATABASE IF EXISTS %1", "CREATE DATABASE %1"})
                if (error.isEmpty() &&
                    !query.exec(QString::fromLatin1(statement).arg(QLatin1String(PostgresDatabase))))
                    error = query.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("load-server"));
    return error;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs many clients at once on one database and checks it."));
    parser.addHelpOption();
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Clients working at once."),
                                     QStringLiteral("n"), QStringLiteral("8"));
    const QCommandLineOption operations(QStringLiteral("operations"),
                                        QStringLiteral("Operations per client."), QStringLiteral("n"),
                                        QStringLiteral("1000"));
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("Clients stop starting operations after this long."),
                                     QStringLiteral("s"), QStringLiteral("600"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the clients' random choices."), QStringLiteral("n"),
                                  QStringLiteral("1"));
    const QCommandLineOption think(QStringLiteral("think-ms"),
                                   QStringLiteral("Pause between reading a row and storing it."),
                                   QStringLiteral("ms"), QStringLiteral("1"));
    const QCommandLineOption sqlite(QStringLiteral("sqlite"), QStringLiteral("A SQLite file, made anew."),
                                    QStringLiteral("file"));
    const QCommandLineOption postgres(QStringLiteral("postgres"),
                                      QStringLiteral("A PostgreSQL server (user postgres, no password); its "
                                                     "database skillory_load is made anew."),
                                      QStringLiteral("host:port"));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("A settings file naming a database without training events."), QStringLiteral("file"));
    parser.addOptions({clients, operations, seconds, seed, think, sqlite, postgres, settings});
    parser.process(app);

    LoadPlan plan;
    bool numbers = true;
    const auto number = [&](const QCommandLineOption& option) {
        bool ok = false;
        const int value = parser.value(option).toInt(&ok);
        numbers = numbers && ok && value >= 0;
        return value;
    };
    plan.clients = number(clients);
    plan.operations = number(operations);
    plan.seconds = number(seconds);
    plan.seed = std::uint64_t(number(seed));
    plan.thinkMs = number(think);
    if (!numbers || plan.clients == 0) {
        CommandLine::fail(QStringLiteral("The counts must be whole numbers, at least one client."));
        return 2;
    }

    QTemporaryDir folder;
    if (parser.isSet(settings)) {
        plan.settingsPath = parser.value(settings);
    } else if (parser.isSet(postgres)) {
        const QStringList hostPort = parser.value(postgres).split(QLatin1Char(':'));
        const QString host = hostPort.value(0);
        const int port = hostPort.value(1, QStringLiteral("5432")).toInt();
        if (const QString error = freshPostgresDatabase(host, port); !error.isEmpty())
            return CommandLine::fail(QStringLiteral("The database %1 cannot be made: %2")
                                         .arg(QLatin1String(PostgresDatabase), error));
        plan.settingsPath = folder.filePath(QStringLiteral("localsettings.dat"));
        writeFile(
            plan.settingsPath,
            QStringLiteral("[SQLServer]\nloginName=postgres\n[DocumentSQL]\nDriver=postgresql\nServer=%1\n"
                           "Port=%2\nDatabase=%3\n")
                .arg(host)
                .arg(port)
                .arg(QLatin1String(PostgresDatabase)));
    } else {
        const QString file =
            parser.isSet(sqlite) ? parser.value(sqlite) : folder.filePath(QStringLiteral("load.db"));
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
        plan.settingsPath = folder.filePath(QStringLiteral("localsettings.dat"));
        writeFile(plan.settingsPath, QStringLiteral("[DocumentSQL]\nDriver=sqlite\nDatabase=%1\n").arg(file));
    }

    try {
        const LoadResult result = LoadRun::run(plan);
        QTextStream out(stdout);
        LoadRun::print(result, out);
        return result.passed() ? 0 : 1;
    } catch (const std::exception& e) {
        return CommandLine::fail(QString::fromUtf8(e.what()));
    }
}
