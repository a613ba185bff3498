/*
 * Builds one SQL statement that judges each required course of each selected employee as current,
 * planned, missing, expired or expiring, and runs it for rows or for a count. The statement chains
 * common table expressions: pairs lists employee and required course, history gives each pair's
 * latest qualifying completion and first planned start, dated adds the due date, and judged adds
 * the state. History either comes from the kept state table or is computed from trainee and event
 * rows. resolved picks the kept table only when it follows the current options. Bound values are
 * gathered in one list, in the order their placeholders appear in the text.
 */
#include "domain/QualificationQuery.h"

#include "domain/KeptQualifications.h"
#include "domain/StatementRows.h"
#include "engine/DayArithmetic.h"
#include "engine/SemiJoin.h"
#include "engine/Sql.h"

QualificationQuery::QualificationQuery(const SqlDialect& dialect, QualificationOptions options)
    : dialect_(dialect), options_(std::move(options)) {}

QString QualificationQuery::column(const QString& alias, const char* name) const {
    return alias + QLatin1Char('.') + dialect_.quote(QString::fromLatin1(name));
}

QString QualificationQuery::table(const char* name) const {
    return dialect_.table(QString::fromLatin1(name));
}

// Adds one placeholder and one bound value per entry. An empty list gives a condition that is
// never true, so with no completed statuses, for example, no event counts by status.
QString QualificationQuery::inList(const QString& column, const QStringList& list,
                                   QVariantList& values) const {
    if (list.isEmpty())
        return QStringLiteral("1 = 0");
    QStringList marks;
    for (const QString& value : list) {
        marks << QStringLiteral("?");
        values << value;
    }
    return QStringLiteral("%1 IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
}

// An event qualifies when its status is a completed one, or when it has an actual end date and its
// status is unset or not a canceled one. With no canceled statuses the canceled test is 1 = 0, so
// every event with an actual end date qualifies. With the pass mark required, a trainee row with a
// null score never qualifies, since the comparison is unknown.
QString QualificationQuery::qualifyingCondition(QVariantList& values) const {
    const QString status = column(QStringLiteral("ev"), "Status");
    // One list after the other: their values are bound in the order of the text.
    const QString completed = inList(status, options_.completedStatuses, values);
    const QString canceled = inList(status, options_.canceledStatuses, values);
    QString condition = QStringLiteral("(%1 OR (%2 IS NOT NULL AND (%3 IS NULL OR NOT %4)))")
                            .arg(completed, column(QStringLiteral("ev"), "ActualEndDate"), status, canceled);
    if (options_.passMarkRequired) {
        condition += QStringLiteral(" AND %1 >= ?").arg(column(QStringLiteral("t"), "FinalScore"));
        values << options_.passMark;
    }
    return condition;
}

// The first condition is always added, so the list is never empty and the WHERE that build joins
// it to is never bare. It keeps employees with no hire end date, or one on or after today,
// compared by day.
QStringList QualificationQuery::employeeConditions(const QualificationFilter& filter, const QDate& today,
                                                   QVariantList& values) const {
    QStringList where;
    const QString hireEnd = column(QStringLiteral("e"), "HireEndDate");
    where << QStringLiteral("(%1 IS NULL OR %2 >= ?)").arg(hireEnd, DayArithmetic::dayOf(dialect_, hireEnd));
    values << today;
    if (!filter.departments.isEmpty())
        where << inList(column(QStringLiteral("e"), "DepartmentCode"), filter.departments, values);
    if (!filter.positionCode.isEmpty()) {
        where << column(QStringLiteral("p"), "PositionCode") + QStringLiteral(" = ?");
        values << filter.positionCode;
    }
    if (!filter.groupCode.isEmpty()) {
        where << column(QStringLiteral("e"), "GroupCode") + QStringLiteral(" = ?");
        values << filter.groupCode;
    }
    if (!filter.employeeNos.isEmpty())
        where << inList(column(QStringLiteral("e"), "EmployeeNo"), filter.employeeNos, values);
    return where;
}

QString QualificationQuery::employees() const {
    return QStringLiteral("%1 e LEFT JOIN %2 p ON %3 = %4")
        .arg(table("Employee"), table("EmployeePositionTree"), column(QStringLiteral("p"), "ID"),
             column(QStringLiteral("e"), "CurrentPositionID"));
}

QString QualificationQuery::computedHistory(const QualificationFilter& filter, QVariantList& values) const {
    const QString ev = QStringLiteral("ev");
    const QString t = QStringLiteral("t");
    // The trainee rows of those pairs only, per course and employee: the latest qualifying date
    // and the first planned event. Grouped by course first, so the trainee rows are read along
    // the events of each course rather than all over the table.
    QString history =
        QStringLiteral(
            "SELECT %1 AS Trainee, %2 AS CourseCode, MAX(CASE WHEN %3 THEN COALESCE(%4, %5, %6, %7) END) "
            "AS LastCompleted, ")
            .arg(column(t, "Trainee"), column(ev, "CourseCode"), qualifyingCondition(values),
                 column(ev, "ActualEndDate"), column(ev, "ScheduledEndDate"), column(ev, "ActualStartDate"),
                 column(ev, "ScheduledStartDate"));
    // SemiJoin::over supplies a join text and a condition that keep the trainee rows to those
    // whose employee and course form a pair. The condition may be empty, as the check below
    // allows.
    const SemiJoin::Parts required = SemiJoin::over(dialect_, QStringLiteral("pairs"), QStringLiteral("q"),
                                                    QStringLiteral("q.EmployeeNo = %1 AND q.CourseCode = %2")
                                                        .arg(column(t, "Trainee"), column(ev, "CourseCode")));
    history += QStringLiteral("MIN(CASE WHEN %1 THEN %2 END) AS PlannedDate FROM %3 t JOIN %4 ev ON %5 = %6")
                   .arg(inList(column(ev, "Status"), options_.plannedStatuses, values),
                        column(ev, "ScheduledStartDate"), table("TrainingEventTrainee"),
                        table("TrainingEvent"), column(ev, "EventNo"), column(t, "EventNo")) +
               required.join;
    QStringList historyWhere;
    if (filter.narrows()) // a few employees: their rows through the trainee index
        historyWhere << QStringLiteral("%1 IN (SELECT EmployeeNo FROM pairs)").arg(column(t, "Trainee"));
    if (!required.condition.isEmpty())
        historyWhere << required.condition;
    if (!historyWhere.isEmpty())
        history += QStringLiteral(" WHERE ") + historyWhere.join(QStringLiteral(" AND "));
    history += QStringLiteral(" GROUP BY %1, %2").arg(column(ev, "CourseCode"), column(t, "Trainee"));

    return history;
}

BoundStatement QualificationQuery::build(const QualificationFilter& filter, const QDate& today,
                                         int horizonDays, const std::vector<QualificationState>& states,
                                         bool counting, Order order, Source source) const {
    QVariantList values;
    const QString e = QStringLiteral("e");

    // Employee × required course, worked out once and looked up by the history below. A position
    // may list a course twice; it is required once.
    QString pairs =
        QStringLiteral(
            "SELECT %1 AS EmployeeNo, %2 AS FullName, %3 AS DepartmentCode, %4 AS DepartmentName, "
            "%5 AS GroupCode, %6 AS PositionID, %7 AS PositionName, %8 AS CourseCode, %9 AS CourseName, "
            "%10 AS RecertificationDays")
            .arg(column(e, "EmployeeNo"), column(e, "FullName"), column(e, "DepartmentCode"),
                 column(QStringLiteral("d"), "DepartmentName"), column(e, "GroupCode"),
                 column(e, "CurrentPositionID"), column(QStringLiteral("p"), "PositionName"),
                 column(QStringLiteral("r"), "CourseCode"), column(QStringLiteral("c"), "CourseName"),
                 column(QStringLiteral("c"), "Recertification"));
    // The inner join on the requirements drops employees whose current position lists no course.
    // The join on the course drops requirements that name a course missing from the course table.
    pairs +=
        QStringLiteral(" FROM %1 JOIN (SELECT DISTINCT %2, %3 FROM %4) r ON %5 = %6 JOIN %7 c ON %8 = %9")
            .arg(employees(), dialect_.quote(QStringLiteral("ID")),
                 dialect_.quote(QStringLiteral("CourseCode")), table("TrainingPositionTrainingRequirements"),
                 column(QStringLiteral("r"), "ID"), column(e, "CurrentPositionID"), table("TrainingCourse"),
                 column(QStringLiteral("c"), "CourseCode"), column(QStringLiteral("r"), "CourseCode"));
    // The department is left-joined, so an employee with an unknown department keeps its rows,
    // with a null department name.
    pairs += QStringLiteral(" LEFT JOIN %1 d ON %2 = %3 WHERE ")
                 .arg(table("Department"), column(QStringLiteral("d"), "DepartmentNo"),
                      column(e, "DepartmentCode")) +
             employeeConditions(filter, today, values).join(QStringLiteral(" AND "));

    QString history;
    // The kept table uses EmployeeNo, which is renamed Trainee so both sources give history the
    // same columns. The kept rows are not filtered here; the left join from pairs below keeps only
    // the selected pairs.
    if (source == Source::Kept)
        history =
            QStringLiteral("SELECT %1 AS Trainee, %2 AS CourseCode, %3 AS LastCompleted, %4 AS PlannedDate "
                           "FROM %5")
                .arg(dialect_.quote(QStringLiteral("EmployeeNo")),
                     dialect_.quote(QStringLiteral("CourseCode")),
                     dialect_.quote(QStringLiteral("LastCompleted")),
                     dialect_.quote(QStringLiteral("PlannedDate")),
                     dialect_.table(KeptQualifications::Table));
    else
        history = computedHistory(filter, values);

    // A course with no positive recertification period gets no due date, so a completion of it
    // stays current for good. Otherwise the due date is the completion day plus that many days:
    // completed on day 0 with 365 days, it falls due on day 365.
    const QString dueDate =
        QStringLiteral("CASE WHEN pairs.RecertificationDays > 0 THEN %1 END")
            .arg(DayArithmetic::addDays(dialect_,
                                        DayArithmetic::dayOf(dialect_, QStringLiteral("h.LastCompleted")),
                                        QStringLiteral("pairs.RecertificationDays")));
    // The cases are checked in order. A completion not due before the horizon ends is current.
    // Otherwise a planned event wins, no completion is missing, a due date already past is
    // expired, and the rest, due between today and the horizon's end, is expiring. With a 60-day
    // horizon and no plan, a due date 30 days ahead gives expiring and one 10 days ago gives
    // expired.
    const QString state =
        QStringLiteral("CASE WHEN LastCompleted IS NOT NULL AND (DueDate IS NULL OR DueDate > ?) "
                       "THEN '%1' WHEN PlannedDate IS NOT NULL THEN '%2' "
                       "WHEN LastCompleted IS NULL THEN '%3' WHEN DueDate < ? THEN '%4' "
                       "ELSE '%5' END")
            .arg(QualificationStates::name(QualificationState::Current),
                 QualificationStates::name(QualificationState::Planned),
                 QualificationStates::name(QualificationState::Missing),
                 QualificationStates::name(QualificationState::Expired),
                 QualificationStates::name(QualificationState::Expiring));
    // These bind the state expression's two placeholders in its order: the horizon's end first,
    // then today. They come after the pair and history values because the state comes later in the
    // text.
    values << today.addDays(horizonDays) << today;

    QString text =
        QStringLiteral(
            "WITH pairs %1 (%2), history AS (%3), dated AS (SELECT pairs.*, h.LastCompleted AS "
            "LastCompleted, h.PlannedDate AS PlannedDate, %4 AS DueDate FROM pairs LEFT JOIN history h "
            "ON h.Trainee = pairs.EmployeeNo AND h.CourseCode = pairs.CourseCode), "
            "judged AS (SELECT dated.*, %5 AS State FROM dated) ")
            .arg(DayArithmetic::materializedCte(dialect_), pairs, history, dueDate, state);
    // The count shares every clause with the listing, so both agree on which rows exist.
    if (counting)
        text += QStringLiteral("SELECT COUNT(*) FROM judged");
    else
        text += QStringLiteral("SELECT EmployeeNo, FullName, DepartmentCode, DepartmentName, GroupCode, "
                               "PositionID, PositionName, CourseCode, CourseName, RecertificationDays, "
                               "LastCompleted, DueDate, PlannedDate, State FROM judged");
    // An empty state list filters nothing; otherwise only rows in the named states remain, with
    // their names bound last.
    if (!states.empty()) {
        QStringList names;
        for (QualificationState s : states)
            names << QualificationStates::name(s);
        text += QStringLiteral(" WHERE ") + inList(QStringLiteral("State"), names, values);
    }
    // The count and Order::Any get no ORDER BY, which leaves the order to the database.
    if (!counting && order == Order::ByEmployee)
        text += QStringLiteral(" ORDER BY FullName, EmployeeNo, CourseCode");
    return {text, values};
}

BoundStatement QualificationQuery::statement(const QualificationFilter& filter, const QDate& today,
                                             int horizonDays, const std::vector<QualificationState>& states,
                                             Order order, Source source) const {
    // Anything but Kept, Best included, is built from the trainee rows; rows and count resolve
    // Best against the database before calling this.
    return build(filter, today, horizonDays, states, false, order,
                 source == Source::Kept ? source : Source::Computed);
}

BoundStatement QualificationQuery::countStatement(const QualificationFilter& filter, const QDate& today,
                                                  int horizonDays,
                                                  const std::vector<QualificationState>& states,
                                                  Source source) const {
    return build(filter, today, horizonDays, states, true, Order::Any,
                 source == Source::Kept ? source : Source::Computed);
}

std::vector<ResultStore::Column> QualificationQuery::columns() {
    using K = ResultStore::Kind;
    // The names and their order must match the listing's select list in build, and the kinds must
    // match its values.
    return {
        {QStringLiteral("EmployeeNo"), K::Text},        {QStringLiteral("FullName"), K::Text},
        {QStringLiteral("DepartmentCode"), K::Text},    {QStringLiteral("DepartmentName"), K::Text},
        {QStringLiteral("GroupCode"), K::Text},         {QStringLiteral("PositionID"), K::Integer},
        {QStringLiteral("PositionName"), K::Text},      {QStringLiteral("CourseCode"), K::Text},
        {QStringLiteral("CourseName"), K::Text},        {QStringLiteral("RecertificationDays"), K::Integer},
        {QStringLiteral("LastCompleted"), K::DateTime}, {QStringLiteral("DueDate"), K::DateTime},
        {QStringLiteral("PlannedDate"), K::DateTime},   {QStringLiteral("State"), K::Text}};
}

std::shared_ptr<ResultStore> QualificationQuery::rows(const QSqlDatabase& db,
                                                      const QualificationFilter& filter, const QDate& today,
                                                      int horizonDays,
                                                      const std::vector<QualificationState>& states,
                                                      Order order, Source source) const {
    return readStatementRows(db, statement(filter, today, horizonDays, states, order, resolved(db, source)),
                             columns());
}

int QualificationQuery::count(const QSqlDatabase& db, const QualificationFilter& filter, const QDate& today,
                              int horizonDays, const std::vector<QualificationState>& states,
                              Source source) const {
    const BoundStatement counting = countStatement(filter, today, horizonDays, states, resolved(db, source));
    QSqlQuery query = Sql::prepare(db, counting.text);
    for (const QVariant& value : counting.values)
        query.addBindValue(value);
    Sql::exec(query);
    // A query that returns no row counts as 0.
    return query.next() ? query.value(0).toInt() : 0;
}

QualificationQuery::Source QualificationQuery::resolved(const QSqlDatabase& db, Source source) const {
    if (source != Source::Best)
        return source;
    // The kept state serves only when it was filled for exactly these options; otherwise the
    // trainee rows are read each time.
    return KeptQualifications(db, dialect_).keepsFor(options_) ? Source::Kept : Source::Computed;
}
