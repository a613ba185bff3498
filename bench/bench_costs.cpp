// The costs page's whole-year figures and the price of the change history, on the large sample
// database:
//  - a year's costs per department (shared by head count), per month and the totals, through
//    TrainingCostQuery, against the department query typed into sqlite3 by hand;
//  - storing events (edit, post) through the data layer with the change history on and off.
//
//   build/bench/bench_costs [--large FILE] [--year YYYY] [--posts N]
//
// The large file is only read: the posts run on a copy in a temporary folder.
#include "BenchFigure.h"
#include "BenchSqlite.h"
#include "SilentPrompt.h"
#include "domain/ChangeHistory.h"
#include "domain/ScreenKeys.h"
#include "domain/SignedInUser.h"
#include "domain/TTrainingDataModule.h"
#include "domain/TrainingCostQuery.h"
#include "i18n/BuiltInMessages.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

// Only the embedded database: the statements are the same on a server.
const QString backend = QStringLiteral("SQLite");

SignedInUser administrator() {
    SignedInUser user;
    user.UserName = QStringLiteral("Admin");
    for (const QString& key : ScreenKeys::all())
        user.rights.insert(key, QStringLiteral("Insert/Delete"));
    return user;
}

// What the department figures cost typed by hand: the same sharing, no program around it.
QString rawDepartmentSql(int year) {
    return QStringLiteral(
               "WITH pe AS (SELECT EventNo AS eno, CASE WHEN UPPER(Status) IN ('CANCELED') THEN 0 ELSE "
               "COALESCE(BudgetCost, 0) END * 1.0 AS budget, COALESCE(ActualCost, 0) * 1.0 AS actual FROM "
               "dbo.TrainingEvent WHERE ScheduledStartDate >= '%1-01-01' AND ScheduledStartDate < "
               "'%2-01-01'), "
               "tot AS (SELECT pe.eno AS eno, pe.budget / COUNT(*) AS b, pe.actual / COUNT(*) AS a FROM pe "
               "JOIN "
               "dbo.TrainingEventTrainee t ON t.EventNo = pe.eno GROUP BY pe.eno, pe.budget, pe.actual) "
               "SELECT COALESCE(t.DepartmentCode, ''), SUM(tot.b), SUM(tot.a), COUNT(DISTINCT tot.eno) FROM "
               "tot "
               "JOIN dbo.TrainingEventTrainee t ON t.EventNo = tot.eno GROUP BY COALESCE(t.DepartmentCode, "
               "'') "
               "UNION ALL SELECT NULL, SUM(budget), SUM(actual), COUNT(*) FROM pe WHERE NOT EXISTS "
               "(SELECT 1 FROM dbo.TrainingEventTrainee x WHERE x.EventNo = pe.eno)")
        .arg(year)
        .arg(year + 1);
}

// Milliseconds for `posts` edits of event titles stored one by one.
double postMs(TTrainingDataModule& dm, int posts, const QString& mark) {
    DataSet& events = *dm.EventTable;
    events.first();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < posts && !events.eof(); ++i) {
        events.setValue(QStringLiteral("EventTitle"), QStringLiteral("%1 %2").arg(mark).arg(i));
        events.post();
        events.next();
    }
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption largeOption = largeDatabaseOption();
    const QCommandLineOption yearOption(QStringLiteral("year"), QStringLiteral("The year."),
                                        QStringLiteral("year"), QStringLiteral("2025"));
    const QCommandLineOption postsOption(QStringLiteral("posts"), QStringLiteral("Events stored per figure."),
                                         QStringLiteral("n"), QStringLiteral("300"));
    parser.addOptions({largeOption, yearOption, postsOption});
    parser.process(app);
    const std::optional<QString> file = largeDatabaseToRead(parser, largeOption);
    if (!file)
        return 1;
    const int year = parser.value(yearOption).toInt();
    const int posts = parser.value(postsOption).toInt();

    {
        QSqlDatabase db = openBenchSqlite(QStringLiteral("costs"), *file);
        const TrainingCostQuery query(db, SqlDialect::of(Backend::Sqlite), {QStringLiteral("Canceled")});
        const QDate from(year, 1, 1), to(year, 12, 31);
        size_t departments = 0;
        const double departmentMs = bestMs(
            [&] { departments = query.lines(TrainingCostQuery::Dimension::Department, from, to).size(); });
        const double pageMs = bestMs([&] {
            query.lines(TrainingCostQuery::Dimension::Department, from, to);
            query.lines(TrainingCostQuery::Dimension::Month, from, to);
            query.totals(from, to);
        });
        const double reference = bestMs([&] { sqlite3CommandMs(*file, rawDepartmentSql(year)); });
        reportFigure(QStringLiteral("costs"), QStringLiteral("a year's costs per department"), backend,
                     departmentMs, reference, QStringLiteral("sqlite3 by hand"),
                     QStringLiteral("%1, %2 lines").arg(year).arg(departments));
        reportFigure(QStringLiteral("costs"), QStringLiteral("the Costs page's whole-year figures"), backend,
                     pageMs, reference, QStringLiteral("sqlite3 departments by hand"),
                     QStringLiteral("departments, months, totals"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("costs"));

    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("large.db"));
    if (!QFile::copy(*file, copy))
        qFatal("cannot copy the large database");
    {
        QSqlDatabase db = openBenchSqlite(QStringLiteral("posts"), copy);
        const MsgLangRes messages = BuiltInMessages::mainWindow();
        SilentPrompt prompt;
        const SignedInUser admin = administrator();
        TTrainingDataModule dm(db, SqlDialect::of(Backend::Sqlite), admin, messages, prompt);
        postMs(dm, 20, QStringLiteral("warm")); // the first statements prepared, the file's pages read
        // Taken in turns, the best of each: neither gains from coming second.
        double without = -1, with = -1;
        for (int run = 0; run < BenchRuns; ++run) {
            dm.changeHistory().setEnabled(false);
            const double off = postMs(dm, posts, QStringLiteral("off %1").arg(run));
            dm.changeHistory().setEnabled(true);
            const double on = postMs(dm, posts, QStringLiteral("on %1").arg(run));
            without = without < 0 ? off : std::min(without, off);
            with = with < 0 ? on : std::min(with, on);
        }
        reportFigure(QStringLiteral("costs"), QStringLiteral("%1 event posts with the history on").arg(posts),
                     backend, with, without, QStringLiteral("history off"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("posts"));
    return 0;
}
