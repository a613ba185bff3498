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
#include "BenchTarget.h"
#include "domain/DatabaseProperties.h"
#include "domain/KeptQualifications.h"
#include "domain/QualificationQuery.h"
#include "domain/TrainingMatrix.h"
#include "engine/Sql.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

QTextStream out(stdout);

// Where the figures are taken, and the reference program there.
BenchTarget target;

void line(const QString& what, int rows, double ms, double referenceMs) {
    reportFigure(QStringLiteral("qualifications"), what, target.backendName(), ms, referenceMs,
                 target.referenceProgram(), QStringLiteral("%1 rows").arg(rows));
}

// One figure read from the kept state and from every trainee row (the reference), each next to
// the command line running the same SQL, and the kept time as a share of the computed one.
template <typename Read, typename Statement>
void compare(const QString& what, const Read& read, const Statement& statement) {
    using Source = QualificationQuery::Source;
    int keptRows = 0, computedRows = 0;
    const double keptMs = bestMs([&] { keptRows = read(Source::Kept); });
    line(what + QStringLiteral(", kept"), keptRows, keptMs,
         target.commandLineMs(target.withLiterals(statement(Source::Kept))));
    const double computedMs = bestMs([&] { computedRows = read(Source::Computed); });
    const double computedCommandMs = target.commandLineMs(target.withLiterals(statement(Source::Computed)));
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
    const std::optional<BenchTarget> chosen = benchTargetArgument(app);
    if (!chosen)
        return 1;
    target = *chosen;
    const SqlDialect& dialect = target.dialect();
    const QSqlDatabase db = target.open(QStringLiteral("bench"));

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
    out << "Qualifications on " << (target.postgres() ? target.hostPort : target.sqliteFile) << ", as of "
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
        });
    out << QStringLiteral("(the matrix holds %1 cells)").arg(cells) << Qt::endl;

    // The due list page lets its grid sort, so its rows come in any order.
    const auto any = QualificationQuery::Order::Any;
    compare(
        QStringLiteral("due list of %1").arg(department),
        [&](Source source) {
            return query.rows(db, oneDepartment, today, 60, gaps, any, source)->rowCount();
        },
        [&](Source source) { return query.statement(oneDepartment, today, 60, gaps, any, source); });
    compare(
        QStringLiteral("whole due list"),
        [&](Source source) { return query.rows(db, {}, today, 60, gaps, any, source)->rowCount(); },
        [&](Source source) { return query.statement({}, today, 60, gaps, any, source); });
    const std::vector<QualificationState> expiring = {QualificationState::Expiring};
    compare(
        QStringLiteral("expiring count (reminder)"),
        [&](Source source) { return query.count(db, {}, today, 60, expiring, source); },
        [&](Source source) { return query.countStatement({}, today, 60, expiring, source); });
    return 0;
}
