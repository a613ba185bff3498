// The training matrix of one department and the recertification due list on the large sample
// data, read the way the pages read them, next to the database's own command-line program
// running the same SQL to /dev/null. Each figure is read from the kept qualification state and
// from every trainee row (the reference); prints rows, the program's time, the command line's
// time and their ratio, and the kept time as a share of the computed one. A database without the
// kept state gets it filled first, as an upgrade does, and the time that took is printed.
//
//   build/bench/bench_qualifications [--large FILE | --postgres HOST:PORT]
//
// Without --large, bench/data/large.db is used. With --postgres, the server's database
// skillory_large is used (bench_datamodule --postgres fills it); psql is the reference there.
#include "BenchFigure.h"
#include "BenchPostgres.h"
#include "BenchSqlite.h"
#include "domain/DatabaseProperties.h"
#include "domain/KeptQualifications.h"
#include "domain/QualificationQuery.h"
#include "domain/TrainingMatrix.h"
#include "engine/Sql.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

namespace {

QTextStream out(stdout);

// The statement with its values as SQL literals, for the command-line programs, which cannot
// bind. Our statements hold no question mark inside a literal.
QString withLiterals(const BoundStatement& statement) {
    QString text;
    qsizetype value = 0;
    for (const QChar c : statement.text) {
        if (c != QLatin1Char('?')) {
            text += c;
            continue;
        }
        const QVariant v = statement.values.value(value++);
        if (v.typeId() == QMetaType::QDate)
            text += QStringLiteral("'%1'").arg(v.toDate().toString(Qt::ISODate));
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double)
            text += v.toString();
        else
            text += QStringLiteral("'%1'").arg(v.toString().replace(QLatin1Char('\''), QStringLiteral("''")));
    }
    return text;
}

double commandLineMs(const QString& sqliteFile, const QString& hostPort, const QString& sql) {
    QProcess program;
    program.setStandardOutputFile(QProcess::nullDevice());
    QStringList arguments;
    QString input;
    if (!hostPort.isEmpty()) {
        const QStringList parts = hostPort.split(QLatin1Char(':'));
        arguments << QStringLiteral("-X") << QStringLiteral("-q") << QStringLiteral("-h") << parts.value(0)
                  << QStringLiteral("-p") << parts.value(1) << QStringLiteral("-U")
                  << QStringLiteral("postgres") << QStringLiteral("-d") << benchPostgresLargeDatabase;
        input = sql + QStringLiteral(";\n");
    } else {
        arguments << QStringLiteral(":memory:");
        input = QStringLiteral("ATTACH DATABASE '%1' AS dbo;\n%2;\n").arg(sqliteFile, sql);
    }
    QElapsedTimer timer;
    timer.start();
    program.start(hostPort.isEmpty() ? QStringLiteral("sqlite3") : QStringLiteral("psql"), arguments);
    if (!program.waitForStarted())
        return -1;
    program.write(input.toUtf8());
    program.closeWriteChannel();
    program.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e6;
}

// The backend measured and its command-line program, for the figures.
QString backend = QStringLiteral("SQLite");
QString commandLine = QStringLiteral("sqlite3");

void line(const QString& what, int rows, double ms, double referenceMs) {
    reportFigure(QStringLiteral("qualifications"), what, backend, ms, referenceMs, commandLine,
                 QStringLiteral("%1 rows").arg(rows));
}

// One figure read from the kept state and from every trainee row (the reference), each next to
// the command line running the same SQL, and the kept time as a share of the computed one.
template <typename Read, typename Statement>
void compare(const QString& what, const Read& read, const Statement& statement, const QString& file,
             const QString& hostPort) {
    using Source = QualificationQuery::Source;
    int keptRows = 0, computedRows = 0;
    const double keptMs = bestMs([&] { keptRows = read(Source::Kept); });
    line(what + QStringLiteral(", kept"), keptRows, keptMs,
         commandLineMs(file, hostPort, withLiterals(statement(Source::Kept))));
    const double computedMs = bestMs([&] { computedRows = read(Source::Computed); });
    const double computedCommandMs = commandLineMs(file, hostPort, withLiterals(statement(Source::Computed)));
    line(what + QStringLiteral(", computed"), computedRows, computedMs, computedCommandMs);
    out << QStringLiteral("%1  kept / computed %2, kept / computed on the command line %3%4")
               .arg(QString(), -44)
               .arg(computedMs > 0 ? keptMs / computedMs : 0, 0, 'f', 2)
               .arg(computedCommandMs > 0 ? keptMs / computedCommandMs : 0, 0, 'f', 2)
               .arg(keptRows == computedRows ? QString() : QStringLiteral("  ROWS DIFFER"))
        << Qt::endl;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption largeOption = largeDatabaseOption();
    const QCommandLineOption pgOption = postgresOption();
    parser.addOption(largeOption);
    parser.addOption(pgOption);
    parser.process(app);
    const QString hostPort = parser.value(pgOption);
    if (!hostPort.isEmpty()) {
        backend = QStringLiteral("PostgreSQL");
        commandLine = QStringLiteral("psql");
    }
    QString file;
    if (hostPort.isEmpty()) {
        const auto large = largeDatabaseToRead(parser, largeOption);
        if (!large)
            return 1;
        file = *large;
    }
    const SqlDialect& dialect = SqlDialect::of(hostPort.isEmpty() ? Backend::Sqlite : Backend::PostgreSql);
    const QSqlDatabase db =
        hostPort.isEmpty() ? openBenchSqlite(QStringLiteral("bench"), file)
                           : openBenchPostgres(QStringLiteral("bench"), hostPort, benchPostgresLargeDatabase);

    // The department with the most employees, and a day inside the sample data's years.
    const QString department =
        Sql::scalar(db, QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 ORDER BY COUNT(*) DESC, %1")
                            .arg(dialect.quote(QStringLiteral("DepartmentCode")),
                                 dialect.table(QStringLiteral("Employee"))))
            .toString();
    const QDate today(2026, 1, 1);
    const QualificationOptions options = QualificationOptions::load(DatabaseProperties(db, dialect));
    const QualificationQuery query(dialect, options);
    const std::vector<QualificationState> gaps = {QualificationState::Expiring, QualificationState::Expired,
                                                  QualificationState::Missing, QualificationState::Planned};
    out << "Qualifications on " << (hostPort.isEmpty() ? file : hostPort) << ", as of "
        << today.toString(Qt::ISODate) << ", best of " << BenchRuns << " runs" << Qt::endl;

    // A database from before the kept state gets it here, as the upgrade gives it.
    QElapsedTimer fill;
    fill.start();
    const bool filled = KeptQualifications(db, dialect).keep(options);
    out << (filled ? QStringLiteral("kept state filled in %1 ms").arg(fill.nsecsElapsed() / 1e6, 0, 'f', 0)
                   : QStringLiteral("kept state there already"))
        << Qt::endl;

    using Source = QualificationQuery::Source;
    QualificationFilter oneDepartment;
    oneDepartment.departments = QStringList{department};
    int cells = 0;
    compare(
        QStringLiteral("matrix of %1").arg(department),
        [&](Source source) {
            const auto pairs =
                query.rows(db, oneDepartment, today, 60, {}, QualificationQuery::Order::ByEmployee, source);
            cells = pairs->rowCount();
            return TrainingMatrix::fromRows(*pairs).toStore()->rowCount();
        },
        [&](Source source) {
            return query.statement(oneDepartment, today, 60, {}, QualificationQuery::Order::ByEmployee,
                                   source);
        },
        file, hostPort);
    out << QStringLiteral("(the matrix holds %1 cells)").arg(cells) << Qt::endl;

    // The due list page lets its grid sort, so its rows come in any order.
    const auto any = QualificationQuery::Order::Any;
    compare(
        QStringLiteral("due list of %1").arg(department),
        [&](Source source) {
            return query.rows(db, oneDepartment, today, 60, gaps, any, source)->rowCount();
        },
        [&](Source source) { return query.statement(oneDepartment, today, 60, gaps, any, source); }, file,
        hostPort);
    compare(
        QStringLiteral("whole due list"),
        [&](Source source) { return query.rows(db, {}, today, 60, gaps, any, source)->rowCount(); },
        [&](Source source) { return query.statement({}, today, 60, gaps, any, source); }, file, hostPort);
    const std::vector<QualificationState> expiring = {QualificationState::Expiring};
    compare(
        QStringLiteral("expiring count (reminder)"),
        [&](Source source) { return query.count(db, {}, today, 60, expiring, source); },
        [&](Source source) { return query.countStatement({}, today, 60, expiring, source); }, file, hostPort);
    return 0;
}
