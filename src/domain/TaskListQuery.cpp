/*
 * Builds and runs the SQL behind the task list. selection() gives each kind's "table alias WHERE
 * condition" with positional bound values. countStatement() wraps every such part in a COUNT
 * subquery so that one round trip counts them all, and rows() reuses the same part with joins, an
 * ORDER BY and a row limit to list records. Expiring qualifications never go through selection():
 * counts() and rows() hand that kind to ExpiringQualifications with the departments set on the
 * object. Event statuses are compared as the texts that messages_ gives for them.
 */
#include "domain/TaskListQuery.h"

#include "domain/EventStatus.h"
#include "domain/ExpiringQualifications.h"
#include "engine/ColumnValues.h"
#include "engine/Sql.h"
#include "engine/TableCatalogue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>
#include <stdexcept>

namespace {

using TaskKind::Kind;
using Status = EventStatus::Kind;

// Both prefixes end in "WHERE " so that a kind's condition can be appended directly, and the
// aliases r and e are what every condition and the column lists in rows() refer to.
const QString Requests = QStringLiteral("dbo.TrainingRequest r WHERE ");
const QString Events = QStringLiteral("dbo.TrainingEvent e WHERE ");
// Text columns count as empty when NULL or blank alike.
const QString Approved1 = QStringLiteral("r.Approval1 IS NOT NULL AND r.Approval1 <> ''");
const QString Approved2 = QStringLiteral("r.Approval2 IS NOT NULL AND r.Approval2 <> ''");
// A half-open start-date window that also leaves canceled events out; it ends with AND so that
// each upcoming kind appends its own test for the missing part.
const QString Upcoming = QStringLiteral("e.ScheduledStartDate >= ? AND e.ScheduledStartDate < ?"
                                        " AND (e.Status IS NULL OR e.Status <> ?) AND ");

QDateTime midnight(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

// Reads a raw date value the way a DateTime column is converted from the database, then keeps only
// the day.
QDate dayOf(const QVariant& raw) {
    static const ColumnDef column{QStringLiteral("Day"), ColumnType::DateTime, 0, false};
    return ColumnValues::fromDatabase(column, raw).toDateTime().date();
}

// Values are bound positionally, so statement.values must follow the order of the ? marks in its
// text.
QSqlQuery run(const QSqlDatabase& db, const BoundStatement& statement) {
    QSqlQuery query = Sql::prepare(db, statement.text, true);
    for (const QVariant& value : statement.values)
        query.addBindValue(value);
    Sql::exec(query);
    return query;
}

} // namespace

BoundStatement TaskListQuery::selection(Kind kind, const QDate& today) const {
    // Status marks are bound as the text that messages_ gives for each status, not as the enum
    // value.
    const auto status = [this](Status s) { return QVariant(EventStatus::text(s, messages_)); };
    // These are bound in the order of Upcoming's marks; with today 1 March the window runs from 1
    // March 00:00 up to but excluding 15 March 00:00, fourteen days counting today.
    const QVariantList upcoming{midnight(today), midnight(today.addDays(TaskKind::UpcomingDays)),
                                status(Status::Canceled)};
    switch (kind) {
    case Kind::RequestsAwaitingFirstApproval:
        return {Requests + QStringLiteral("(r.Approval1 IS NULL OR r.Approval1 = '')"), {}};
    case Kind::RequestsAwaitingSecondApproval:
        return {Requests + Approved1 + QStringLiteral(" AND (r.Approval2 IS NULL OR r.Approval2 = '')"), {}};
    case Kind::ApprovedRequestsWithoutEvent:
        // A request still due (its course start not long past, or not set) whose employee is a
        // trainee of no event of its course that still takes place. The start date leads, on its
        // index: looking for events of every request ever approved would take seconds.
        return {Requests +
                    QStringLiteral("(r.ScheduledStartDate >= ? OR r.ScheduledStartDate IS NULL) AND ") +
                    Approved1 + QStringLiteral(" AND ") + Approved2 +
                    QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM dbo.TrainingEventTrainee t"
                                   " INNER JOIN dbo.TrainingEvent e ON e.EventNo = t.EventNo"
                                   " WHERE t.Trainee = r.EmployeeNo AND e.CourseCode = r.CourseCode"
                                   " AND (e.Status IS NULL OR e.Status <> ?))"),
                {midnight(today.addDays(-TaskKind::ApprovedOverdueDays)), status(Status::Canceled)}};
    case Kind::DelayedEvents:
        return {Events + QStringLiteral("e.Status = ?"), {status(Status::Delayed)}};
    case Kind::EventsPastEndNotCompleted:
        // A canceled event needs nobody's attention any more.
        return {Events + QStringLiteral("COALESCE(e.ScheduledEndDate, e.ScheduledStartDate) < ?"
                                        " AND (e.Status IS NULL OR e.Status NOT IN (?, ?))"),
                {midnight(today), status(Status::Completed), status(Status::Canceled)}};
    // An event counts once however many of its trainees lack a final score, since EXISTS only
    // tests for one.
    case Kind::CompletedEventsWithoutFinalScores:
        return {Events + QStringLiteral("e.Status = ? AND EXISTS (SELECT 1 FROM dbo.TrainingEventTrainee t"
                                        " WHERE t.EventNo = e.EventNo AND t.FinalScore IS NULL)"),
                {status(Status::Completed)}};
    case Kind::UpcomingEventsWithoutTrainees:
        return {Events + Upcoming +
                    QStringLiteral("NOT EXISTS (SELECT 1 FROM dbo.TrainingEventTrainee t"
                                   " WHERE t.EventNo = e.EventNo)"),
                upcoming};
    case Kind::UpcomingEventsWithoutInstructor:
        return {Events + Upcoming + QStringLiteral("(e.InstructorCode IS NULL OR e.InstructorCode = '')"),
                upcoming};
    case Kind::UpcomingEventsWithoutClassroom:
        return {Events + Upcoming + QStringLiteral("e.ClassroomID IS NULL"), upcoming};
    case Kind::ExpiringQualifications:
        break;
    }
    // This is reached only for ExpiringQualifications; counts(), countStatement() and rows() all
    // route that kind elsewhere before calling selection().
    throw std::logic_error("this task kind is not counted by the task list's own queries");
}

// Each kind becomes one scalar subquery column, and its values are appended in the same order so
// that the positional marks line up; two kinds give "SELECT (SELECT COUNT(*) FROM ...), (SELECT
// COUNT(*) FROM ...)", which is read back as one row of two columns.
BoundStatement TaskListQuery::countStatement(const std::vector<Kind>& kinds, const QDate& today) const {
    QStringList parts;
    QVariantList values;
    for (Kind kind : kinds) {
        if (kind == Kind::ExpiringQualifications)
            continue; // counted by the qualification rule
        const BoundStatement part = selection(kind, today);
        parts << QStringLiteral("(SELECT COUNT(*) FROM %1)").arg(part.text);
        values << part.values;
    }
    return {QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")), values};
}

// For kinds [first approval, expiring, delayed], one statement runs for [first approval, delayed],
// and the result is filled as [column 0, qualification count, column 1].
std::vector<int> TaskListQuery::counts(const std::vector<Kind>& kinds, const QDate& today) const {
    // The expiring qualifications are the qualification rule's own count; the others are counted
    // together in one statement.
    std::vector<Kind> counted;
    std::copy_if(kinds.begin(), kinds.end(), std::back_inserter(counted),
                 [](Kind kind) { return kind != Kind::ExpiringQualifications; });
    std::vector<int> countedValues;
    // When only expiring qualifications are asked for, no count statement is built or run.
    if (!counted.empty()) {
        QSqlQuery query = run(db_, countStatement(counted, today));
        if (!query.next())
            throw DatabaseError(
                QCoreApplication::translate("TaskListQuery", "The task counts could not be read."));
        for (int i = 0; i < int(counted.size()); ++i)
            countedValues.push_back(query.value(i).toInt());
    }
    std::vector<int> counts;
    // next steps through countedValues only for non-expiring kinds; copy_if kept their order, so
    // each kind takes the column of its own subquery.
    auto next = countedValues.begin();
    // Each ExpiringQualifications entry runs its own count with the departments set by
    // setQualificationDepartments().
    for (Kind kind : kinds)
        counts.push_back(kind == Kind::ExpiringQualifications
                             ? ExpiringQualifications(db_, dialect_).count(departments_, today)
                             : *next++);
    return counts;
}

// Reads every expiring row, then sorts and trims in memory; the limit applies only after the
// soonest-due sort, so the rows kept are the earliest due.
std::vector<TaskRow> TaskListQuery::expiringRows(const QDate& today, int limit) const {
    const std::shared_ptr<ResultStore> store =
        ExpiringQualifications(db_, dialect_).rows(departments_, today);
    // Columns are looked up by name, so the order in which ExpiringQualifications returns them
    // does not matter.
    const auto column = [&](const char* name) { return store->columnIndex(QString::fromLatin1(name)); };
    std::vector<TaskRow> rows;
    for (int row = 0; row < store->rowCount(); ++row)
        rows.push_back(
            {store->value(row, column("EmployeeNo")),
             store->value(row, column("DueDate")).toDateTime().date(),
             QStringLiteral("%1 %2: %3 %4")
                 .arg(store->text(row, column("EmployeeNo")), store->text(row, column("FullName")),
                      store->text(row, column("CourseCode")), store->text(row, column("CourseName")))
                 .simplified()});
    // The soonest due first, as every task lists its oldest first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TaskRow& a, const TaskRow& b) { return a.date < b.date; });
    if (int(rows.size()) > limit)
        rows.resize(limit);
    return rows;
}

std::vector<TaskRow> TaskListQuery::rows(Kind kind, const QDate& today, int limit) const {
    if (kind == Kind::ExpiringQualifications)
        return expiringRows(today, limit);
    BoundStatement part = selection(kind, today);
    // Request kinds list request columns joined to employee and course names; every other kind
    // that reaches here is an event kind.
    const bool request = TaskKind::record(kind) == TaskKind::Record::Request;
    QString statement;
    if (request) {
        QString rest = part.text;
        // Left outer joins are spliced in at " WHERE " so that a request whose employee or course
        // row is absent is still listed, with blank names.
        rest.replace(QStringLiteral(" WHERE "),
                     QStringLiteral(" LEFT OUTER JOIN dbo.Employee p ON p.EmployeeNo = r.EmployeeNo"
                                    " LEFT OUTER JOIN dbo.TrainingCourse co ON co.CourseCode = r.CourseCode"
                                    " WHERE "));
        // Ordering by date and then by key puts the oldest first and breaks ties the same way each
        // time, so the limit always takes the same first rows.
        statement = dialect_.selectFirst(
            QStringLiteral(
                "r.RequestID, r.RequestDate, r.EmployeeNo, p.FullName, r.CourseCode, co.CourseName"),
            rest + QStringLiteral(" ORDER BY r.RequestDate, r.RequestID"), limit);
    } else {
        statement = dialect_.selectFirst(
            QStringLiteral("e.EventNo, e.ScheduledStartDate, e.EventTitle, e.Status"),
            part.text + QStringLiteral(" ORDER BY e.ScheduledStartDate, e.EventNo"), limit);
    }
    QSqlQuery query = run(db_, {statement, part.values});
    std::vector<TaskRow> rows;
    while (query.next()) {
        // A null date column gives an invalid QDate instead of going through dayOf().
        TaskRow row{query.value(0), query.value(1).isNull() ? QDate() : dayOf(query.value(1)), {}};
        // simplified() collapses the double spaces that null name columns leave behind.
        if (request)
            row.text =
                QCoreApplication::translate("TaskListQuery", "Request %1: %2 %3, %4 %5")
                    .arg(query.value(0).toString(), query.value(2).toString(), query.value(3).toString(),
                         query.value(4).toString(), query.value(5).toString())
                    .simplified();
        else
            row.text =
                QStringLiteral("%1 %2 (%3)")
                    .arg(query.value(0).toString(), query.value(2).toString(), query.value(3).toString())
                    .simplified()
                    .remove(QStringLiteral(" ()"));
        rows.push_back(std::move(row));
    }
    return rows;
}
