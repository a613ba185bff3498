// The Calendar and Tasks panels on the large sample database: a month of events read and laid
// out as the month view lays them, and every task count, each next to the same statement run
// raw through QtSql and through the sqlite3 command-line program. Prints, per figure, the best
// of three runs and the ratios.
//
//   build/bench/bench_calendar [--large FILE]
#include "BenchFigure.h"
#include "BenchSqlite.h"
#include "domain/EventCalendarQuery.h"
#include "domain/TaskListQuery.h"
#include "i18n/BuiltInMessages.h"
#include "widgets/CalendarSheet.h"

#include <QApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

namespace {

QTextStream out(stdout);

// The statement with its values written in, for the command-line program.
QString literalSql(const BoundStatement& statement) {
    // Each question mark takes the next bound value in order. Date-times are written as ISO text
    // with milliseconds, Int values go in bare, and every other value is quoted. For example,
    // "ScheduledStartDate >= ? AND n = ?" bound to midnight of 2025-01-01 and the Int 5 becomes
    // "ScheduledStartDate >= '2025-01-01T00:00:00.000' AND n = 5".
    QString sql;
    int next = 0;
    for (QChar c : statement.text) {
        if (c != QLatin1Char('?')) {
            sql += c;
            continue;
        }
        // QList::value returns an empty QVariant once the values run out, so a surplus placeholder
        // becomes ''.
        const QVariant value = statement.values.value(next++);
        const QString text = value.typeId() == QMetaType::QDateTime
                                 ? value.toDateTime().toString(Qt::ISODateWithMs)
                                 : value.toString();
        // Only QMetaType::Int is left unquoted, so LongLong or Double values reach sqlite3 as
        // quoted text.
        sql += value.typeId() == QMetaType::Int ? text : QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    return sql;
}

// The plain QtSql path for the same statement: it prepares the statement, binds the values in
// order, and returns how many rows came back.
int rawRows(const QSqlDatabase& db, const BoundStatement& statement) {
    QSqlQuery query(db);
    // Forward-only, so QtSql does not keep rows for scrolling back, which would add cost the
    // reference does not pay.
    query.setForwardOnly(true);
    query.prepare(statement.text);
    for (const QVariant& value : statement.values)
        query.addBindValue(value);
    query.exec();
    int rows = 0;
    const int columns = query.record().count();
    while (query.next()) {
        // Every column of every row is fetched, so the raw figure pays for the values as the
        // panel's reading does, not just for stepping.
        for (int i = 0; i < columns; ++i)
            query.value(i);
        ++rows;
    }
    return rows;
}

// Only the embedded database: the calendar's statements are the same on a server.
const QString backend = QStringLiteral("SQLite");

// sqlite3's time is the figure's reference and ratio; the raw QtSql time and its ratio go into the
// note.
void line(const QString& what, double ours, double raw, double cli, const QString& extra) {
    reportFigure(QStringLiteral("calendar"), what, backend, ours, cli, QStringLiteral("sqlite3"),
                 QStringLiteral("%1; raw QtSql %2 ms, ratio %3")
                     .arg(extra)
                     .arg(raw, 0, 'f', 1)
                     .arg(ours / raw, 0, 'f', 2));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::optional<QString> large = largeDatabaseArgument(app);
    if (!large)
        return 1;
    const QSqlDatabase db = openBenchSqlite(QStringLiteral("bench-calendar"), *large);
    const SqlDialect& dialect = SqlDialect::of(Backend::Sqlite);
    const MsgLangRes messages = BuiltInMessages::mainWindow();

    QSqlQuery span(db);
    span.exec(QStringLiteral(
        "SELECT MIN(ScheduledStartDate), MAX(ScheduledStartDate), COUNT(*) FROM dbo.TrainingEvent"));
    span.next();
    // The dates are stored as text, so they are parsed as ISO with milliseconds before only the
    // day is kept.
    const QDate oldest = QDateTime::fromString(span.value(0).toString(), Qt::ISODateWithMs).date();
    const QDate newest = QDateTime::fromString(span.value(1).toString(), Qt::ISODateWithMs).date();
    out << "events: " << span.value(2).toInt() << ", " << oldest.toString(Qt::ISODate) << " to "
        << newest.toString(Qt::ISODate) << Qt::endl;

    const EventCalendarQuery calendar(db, dialect, messages);
    // The day halfway across the span: for oldest 2020-01-01 and newest 2020-01-31, daysTo is 30,
    // half is 15, and middle is 2020-01-16.
    const QDate middle = oldest.addDays(oldest.daysTo(newest) / 2);
    // Three months are measured: one near the oldest events, one in the middle, and one near the
    // newest, 20 days in from each end.
    for (const QDate& anchor : {oldest.addDays(20), middle, newest.addDays(-20)}) {
        const QDate first = CalendarSheet::firstDay(CalendarSheet::Mode::Month, anchor, Qt::Monday);
        const QDate last = CalendarSheet::lastDay(CalendarSheet::Mode::Month, anchor, Qt::Monday);
        size_t events = 0;
        // The timed work includes both the read and building the CalendarSheet from its events, so
        // the layout is inside "ours".
        const double ours = bestMs([&] {
            std::vector<CalendarEvent> read = calendar.events(first, last, {});
            const CalendarSheet sheet(CalendarSheet::Mode::Month, anchor, Qt::Monday, read,
                                      QRect(0, 0, 900, 600), 18);
            events = read.size();
        });
        // The statement is built again outside the timing, so raw QtSql and sqlite3 run exactly
        // the text the calendar query uses.
        const BoundStatement statement = EventCalendarQuery::statement(first, last, {});
        const double raw = bestMs([&] { rawRows(db, statement); });
        const double cli = bestMs([&] { sqlite3CommandMs(*large, literalSql(statement)); });
        line(QStringLiteral("month view %1").arg(anchor.toString(QStringLiteral("yyyy-MM"))), ours, raw, cli,
             QStringLiteral("%1 events, read and laid out").arg(events));
        // D01 is kept only when dbo.Department returns no row; otherwise the first row SQLite
        // yields is used, with no order given.
        CalendarFilter filter;
        filter.departmentCode = QStringLiteral("D01");
        QSqlQuery department(db);
        department.exec(QStringLiteral("SELECT DepartmentNo FROM dbo.Department LIMIT 1"));
        if (department.next())
            filter.departmentCode = department.value(0).toString();
        const BoundStatement filtered = EventCalendarQuery::statement(first, last, filter);
        // events is reused here, so the note below shows the narrowed count.
        const double oursFiltered = bestMs([&] { events = calendar.events(first, last, filter).size(); });
        line(QStringLiteral("month view %1 narrowed to department %2")
                 .arg(anchor.toString(QStringLiteral("yyyy-MM")), filter.departmentCode),
             oursFiltered, bestMs([&] { rawRows(db, filtered); }),
             bestMs([&] { sqlite3CommandMs(*large, literalSql(filtered)); }),
             QStringLiteral("%1 events").arg(events));
    }

    // The counts as the panel reads them for a user who looks after no department: every kind
    // but the expiring qualifications, in one statement.
    TaskListQuery tasks(db, dialect, messages);
    // The day is fixed relative to the data, so repeated runs on the same file count against the
    // same date.
    const QDate today = newest.addDays(-60);
    std::vector<TaskKind::Kind> counted = TaskKind::listable();
    // std::erase removes every occurrence, leaving the kinds that go into one combined count
    // statement.
    std::erase(counted, TaskKind::Kind::ExpiringQualifications);
    std::vector<int> counts;
    const double ours = bestMs([&] { counts = tasks.counts(counted, today); });
    const BoundStatement statement = tasks.countStatement(counted, today);
    QStringList figures;
    // The counts are listed in the order of counted, one per kind.
    for (size_t i = 0; i < counts.size(); ++i)
        figures << QString::number(counts[i]);
    line(QStringLiteral("task counts (%1 kinds) at %2").arg(counts.size()).arg(today.toString(Qt::ISODate)),
         ours, bestMs([&] { rawRows(db, statement); }),
         bestMs([&] { sqlite3CommandMs(*large, literalSql(statement)); }),
         QStringLiteral("counts %1").arg(figures.join(QLatin1Char(' '))));
    for (TaskKind::Kind kind : counted) {
        // Each kind is also counted alone; with a reference of -1, no ratio is printed.
        const double one = bestMs([&] { tasks.counts({kind}, today); });
        reportFigure(QStringLiteral("calendar"), QStringLiteral("task count: %1").arg(TaskKind::title(kind)),
                     backend, one, -1, {});
    }
    // A user who looks after a department also gets its expiring qualifications counted.
    QSqlQuery firstDepartment(db);
    // Ordered by number, so the department is the same on every run, unlike the LIMIT 1 lookup
    // above.
    firstDepartment.exec(QStringLiteral("SELECT DepartmentNo FROM dbo.Department ORDER BY DepartmentNo"));
    if (firstDepartment.next()) {
        const QString lookedAfter = firstDepartment.value(0).toString();
        // The departments must be set before counting, for the expiring qualifications to have a
        // department to count in.
        tasks.setQualificationDepartments({lookedAfter});
        int expiring = 0;
        const double one =
            bestMs([&] { expiring = tasks.counts({TaskKind::Kind::ExpiringQualifications}, today).front(); });
        reportFigure(
            QStringLiteral("calendar"),
            QStringLiteral("task count: %1").arg(TaskKind::title(TaskKind::Kind::ExpiringQualifications)),
            backend, one, -1, {}, QStringLiteral("%1 in department %2").arg(expiring).arg(lookedAfter));
    }
    // Only the first 200 rows of CompletedEventsWithoutFinalScores are read, measured without a
    // reference.
    const double rows =
        bestMs([&] { tasks.rows(TaskKind::Kind::CompletedEventsWithoutFinalScores, today, 200); });
    reportFigure(QStringLiteral("calendar"), QStringLiteral("first 200 task rows of the largest kind"),
                 backend, rows, -1, {});
    return 0;
}
