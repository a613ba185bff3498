#pragma once

#include "engine/QueryConnection.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTextStream>
#include <optional>
#include <sys/resource.h>

// The embedded database as the program opens it: an in-memory main schema with the file
// attached as dbo. Benchmarks use it to reach a sample database without any settings file.
inline QSqlDatabase openBenchSqlite(const QString& name, const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open())
        qFatal("cannot open SQLite");
    QSqlQuery attach(db);
    attach.prepare(QStringLiteral("ATTACH DATABASE ? AS dbo"));
    attach.addBindValue(file);
    if (!attach.exec())
        qFatal("cannot attach %s", qPrintable(file));
    return db;
}

// --large FILE: the large sample database, bench/data/large.db unless given.
inline QCommandLineOption largeDatabaseOption() {
    return {QStringLiteral("large"), QStringLiteral("The large sample database."), QStringLiteral("file"),
            QStringLiteral(SKILLORY_SOURCE_DIR "/bench/data/large.db")};
}

// The most memory the process has held so far, in MB.
inline long peakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Runs taken by a figure; the best of them is printed, the others are the machine's noise.
constexpr int BenchRuns = 3;

// The best of BenchRuns runs of the work, in milliseconds.
template <typename Work> double bestMs(const Work& work) {
    double best = -1;
    for (int run = 0; run < BenchRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

// The --large file of a benchmark that only reads it; nothing, and a word on stderr, when
// bench_datamodule has not made it yet.
inline std::optional<QString> largeDatabaseToRead(const QCommandLineParser& parser,
                                                  const QCommandLineOption& option) {
    const QString file = parser.value(option);
    if (QFile::exists(file))
        return file;
    QTextStream(stderr) << "No large sample database at " << file
                        << ": run build/bench/bench_datamodule first." << Qt::endl;
    return std::nullopt;
}

// The command line of a benchmark that takes only --large: the file to read, if it is there.
inline std::optional<QString> largeDatabaseArgument(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption largeOption = largeDatabaseOption();
    parser.addOption(largeOption);
    parser.process(app);
    return largeDatabaseToRead(parser, largeOption);
}

// The sample database as a search's own connection: the in-memory main schema with the file
// attached as dbo, removed again when it goes.
class BenchSqliteConnection : public QueryConnection {
public:
    BenchSqliteConnection(const QString& name, const QString& file) : name_(name) {
        openBenchSqlite(name, file);
    }
    ~BenchSqliteConnection() override {
        { QSqlDatabase::database(name_, false).close(); }
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase database() const override { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
};

// Milliseconds the sqlite3 command-line program takes to run the SQL on the file attached as
// dbo, its output thrown away: the reference the figures are set against. -1 without sqlite3.
inline double sqlite3CommandMs(const QString& file, const QString& sql) {
    QProcess sqlite;
    sqlite.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral(":memory:")});
    if (!sqlite.waitForStarted())
        return -1;
    sqlite.write(QStringLiteral("ATTACH DATABASE '%1' AS dbo;\n%2;\n").arg(file, sql).toUtf8());
    sqlite.closeWriteChannel();
    sqlite.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e6;
}
