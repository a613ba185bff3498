#pragma once

#include "BenchPostgres.h"
#include "BenchSqlite.h"
#include "engine/PgCursorReader.h"
#include "engine/RowStatements.h"
#include "engine/SqlDialect.h"

#include <QCommandLineParser>
#include <QSqlDriver>
#include <QSqlField>

// Where a benchmark takes its figures: the large SQLite file as the program opens it, or a
// database on a PostgreSQL server (--postgres HOST:PORT). The reference program follows the
// backend: sqlite3 on the file, psql on the server.
struct BenchTarget {
    QString sqliteFile;
    QString hostPort; // empty for SQLite
    QString pgDatabase = benchPostgresLargeDatabase;

    bool postgres() const { return !hostPort.isEmpty(); }
    Backend backend() const { return postgres() ? Backend::PostgreSql : Backend::Sqlite; }
    const SqlDialect& dialect() const { return SqlDialect::of(backend()); }
    QString backendName() const {
        return postgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    }
    QString referenceProgram() const {
        return postgres() ? QStringLiteral("psql") : QStringLiteral("sqlite3");
    }

    QSqlDatabase open(const QString& name) const {
        return postgres() ? openBenchPostgres(name, hostPort, pgDatabase) : openBenchSqlite(name, sqliteFile);
    }

    // The same place with another database on the server (SQLite: another file).
    BenchTarget with(const QString& file, const QString& database) const {
        return {postgres() ? sqliteFile : file, hostPort, database};
    }

    // Milliseconds the reference program takes to run the SQL, its output to `output`
    // (thrown away unless named), as CSV with a header when asked. -1 when it cannot start.
    double commandLineMs(const QString& sql, const QString& output = QProcess::nullDevice(),
                         bool csv = false) const {
        QProcess program;
        program.setStandardOutputFile(output);
        QStringList arguments;
        QString input;
        if (postgres()) {
            const QStringList parts = hostPort.split(QLatin1Char(':'));
            arguments << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-h")
                      << parts.value(0) << QStringLiteral("-p") << parts.value(1) << QStringLiteral("-U")
                      << QStringLiteral("postgres") << QStringLiteral("-d") << pgDatabase;
            if (csv)
                arguments << QStringLiteral("--csv");
            input = sql + QStringLiteral(";\n");
        } else {
            arguments << QStringLiteral(":memory:");
            input = QStringLiteral("ATTACH DATABASE '%1' AS dbo;\n").arg(sqliteFile) +
                    (csv ? QStringLiteral(".mode csv\n.headers on\n") : QString()) + sql +
                    QStringLiteral(";\n");
        }
        QElapsedTimer timer;
        timer.start();
        program.start(referenceProgram(), arguments);
        if (!program.waitForStarted())
            return -1;
        program.write(input.toUtf8());
        program.closeWriteChannel();
        program.waitForFinished(-1);
        return timer.nsecsElapsed() / 1e6;
    }

    // The statement with its values written in as literals by the driver, for the reference
    // programs, which cannot bind. The program itself never runs a statement like this.
    QString withLiterals(const BoundStatement& statement) const;
};

// A connection of its own to the target, for readers that work off the window's thread.
class BenchConnection : public QueryConnection {
public:
    BenchConnection(const QString& name, const BenchTarget& target) : name_(name) { target.open(name); }
    ~BenchConnection() override {
        { QSqlDatabase::database(name_, false).close(); }
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase database() const override { return QSqlDatabase::database(name_, false); }

    // Makes connections like this one, for QueryStreamer and the lookup dialogs.
    static auto factory(const BenchTarget& target) {
        return [target](const QString& name) { return std::make_unique<BenchConnection>(name, target); };
    }

private:
    QString name_;
};

inline QString BenchTarget::withLiterals(const BoundStatement& statement) const {
    if (statement.values.isEmpty())
        return statement.text;
    BenchConnection connection(QStringLiteral("bench-literals"), *this);
    QString text = PgCursorReader::numberedPlaceholders(statement.text);
    for (qsizetype i = statement.values.size(); i > 0; --i) { // $10 before $1
        QSqlField field(QString(), statement.values[i - 1].metaType());
        field.setValue(statement.values[i - 1]);
        text.replace(QStringLiteral("$%1").arg(i), connection.database().driver()->formatValue(field));
    }
    return text;
}

// The target the command line names: --postgres HOST:PORT, else the --large file. Nothing, and a
// word on stderr, when the SQLite file is not there yet.
inline std::optional<BenchTarget> benchTargetArgument(const QCommandLineParser& parser,
                                                      const QCommandLineOption& largeOption,
                                                      const QCommandLineOption& serverOption) {
    BenchTarget target{parser.value(largeOption), parser.value(serverOption)};
    if (!target.postgres() && !largeDatabaseToRead(parser, largeOption))
        return std::nullopt;
    return target;
}

// The command line of a benchmark that takes only --large and --postgres.
inline std::optional<BenchTarget> benchTargetArgument(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption largeOption = largeDatabaseOption();
    const QCommandLineOption serverOption = postgresOption();
    parser.addOption(largeOption);
    parser.addOption(serverOption);
    parser.process(app);
    return benchTargetArgument(parser, largeOption, serverOption);
}
