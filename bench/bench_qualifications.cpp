// The training matrix of one department and the recertification due list on the large sample
// data, read the way the pages read them, next to the database's own command-line program
// running the same SQL to /dev/null. Prints rows, the program's time, the command line's time
// and their ratio.
//
//   build/bench/bench_qualifications [--large FILE | --postgres HOST:PORT]
//
// Without --large, bench/data/large.db is used. With --postgres, the server's database
// skillory_large is used (bench_datamodule --postgres fills it); psql is the reference there.
#include "BenchFigure.h"
#include "BenchPostgres.h"
#include "BenchSqlite.h"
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
    const QualificationQuery query(dialect, QualificationOptions());
    const std::vector<QualificationState> gaps = {QualificationState::Expiring, QualificationState::Expired,
                                                  QualificationState::Missing, QualificationState::Planned};
    out << "Qualifications on " << (hostPort.isEmpty() ? file : hostPort) << ", as of "
        << today.toString(Qt::ISODate) << ", best of " << BenchRuns << " runs" << Qt::endl;

    QualificationFilter oneDepartment;
    oneDepartment.departments = QStringList{department};
    int rows = 0, cells = 0;
    const double matrixMs = bestMs([&] {
        const auto pairs = query.rows(db, oneDepartment, today, 60);
        const TrainingMatrix matrix = TrainingMatrix::fromRows(*pairs);
        rows = matrix.toStore()->rowCount();
        cells = pairs->rowCount();
    });
    line(QStringLiteral("matrix of %1 (%2 cells)").arg(department).arg(cells), rows, matrixMs,
         commandLineMs(file, hostPort, withLiterals(query.statement(oneDepartment, today, 60))));

    // The due list page lets its grid sort, so its rows come in any order.
    const auto any = QualificationQuery::Order::Any;
    const double departmentDueMs =
        bestMs([&] { rows = query.rows(db, oneDepartment, today, 60, gaps, any)->rowCount(); });
    line(QStringLiteral("due list of %1").arg(department), rows, departmentDueMs,
         commandLineMs(file, hostPort, withLiterals(query.statement(oneDepartment, today, 60, gaps, any))));
    const double dueMs = bestMs([&] { rows = query.rows(db, {}, today, 60, gaps, any)->rowCount(); });
    line(QStringLiteral("whole due list"), rows, dueMs,
         commandLineMs(file, hostPort, withLiterals(query.statement({}, today, 60, gaps, any))));

    int expiring = 0;
    const double countMs =
        bestMs([&] { expiring = query.count(db, {}, today, 60, {QualificationState::Expiring}); });
    line(QStringLiteral("expiring count (reminder)"), expiring, countMs,
         commandLineMs(file, hostPort,
                       withLiterals(query.countStatement({}, today, 60, {QualificationState::Expiring}))));
    return 0;
}
