/*
 * Builds and runs the calendar's query. statement() assembles the SQL text and its positional
 * values from a day range and a filter. events() prepares that text, binds the values in the same
 * order and turns each row into a CalendarEvent. Each filter value is appended together with its
 * condition, so the values always line up with the ? placeholders: the two range values come
 * first, then the filter values in the order they were added. Dates go through the catalogue's
 * column definitions, and times go through EventTimeText.
 */
#include "domain/EventCalendarQuery.h"

#include "domain/EventTimeText.h"
#include "engine/ColumnValues.h"
#include "engine/Sql.h"
#include "engine/TableCatalogue.h"

#include <QDateTime>
#include <algorithm>

namespace {

// Converts the stored value through the column's database conversion and keeps only the calendar
// day, so any time of day is dropped.
QDate dayOf(const ColumnDef& column, const QVariant& raw) {
    return ColumnValues::fromDatabase(column, raw).toDateTime().date();
}

} // namespace

BoundStatement EventCalendarQuery::statement(const QDate& first, const QDate& last,
                                             const CalendarFilter& filter) {
    QStringList lines{
        QStringLiteral("SELECT e.EventNo, e.EventTitle, e.Status, e.ScheduledStartDate, e.ScheduledEndDate,"),
        QStringLiteral(
            " e.StartTime, e.EndTime, c.Caption, i.InstructorName, e.InstructorCode, e.CourseCode"),
        QStringLiteral("FROM dbo.TrainingEvent e"),
        QStringLiteral("LEFT OUTER JOIN dbo.TrainingClndResources c ON c.ResourceID = e.ClassroomID"),
        QStringLiteral("LEFT OUTER JOIN dbo.TrainingInstructor i ON i.InstructorCode = e.InstructorCode"),
        // Starts before the day after the range and ends on or after its first day; an event
        // without an end lasts its first day.
        QStringLiteral("WHERE e.ScheduledStartDate < ?"),
        QStringLiteral(" AND COALESCE(e.ScheduledEndDate, e.ScheduledStartDate) >= ?")};
    // The end bound is midnight of the day after last, so a start at any time on last still
    // counts. For example, first = 3 May and last = 9 May bind 10 May 00:00 and then 3 May 00:00,
    // in the order of the two placeholders above.
    QVariantList values{QDateTime(last.addDays(1), QTime(0, 0)), QDateTime(first, QTime(0, 0))};
    // Adds a condition only for a filter field that is set; a null or empty-text value leaves that
    // column unfiltered. The column name is spliced into the text, so it must come from the fixed
    // literals below.
    const auto equals = [&](const char* column, const QVariant& value) {
        if (value.isNull() || value.toString().isEmpty())
            return;
        lines << QStringLiteral(" AND e.%1 = ?").arg(QLatin1String(column));
        values << value;
    };
    equals("ClassroomID", filter.classroomId);
    equals("InstructorCode", filter.instructorCode);
    equals("CourseCode", filter.courseCode);
    equals("EventTypeCode", filter.eventTypeCode);
    equals("Status", filter.status);
    if (!filter.departmentCode.isEmpty()) {
        // COALESCE keeps the embedded database on the event's trainees (the EventNo index):
        // led by the department's index it would walk every trainee of the department per event.
        lines << QStringLiteral(" AND EXISTS (SELECT 1 FROM dbo.TrainingEventTrainee t"
                                " WHERE t.EventNo = e.EventNo AND COALESCE(t.DepartmentCode, '') = ?)");
        values << filter.departmentCode;
    }
    // EventNo breaks ties between events that start on the same day, so their order is stable.
    lines << QStringLiteral("ORDER BY e.ScheduledStartDate, e.EventNo");
    return {lines.join(QLatin1Char('\n')), values};
}

std::vector<CalendarEvent> EventCalendarQuery::events(const QDate& first, const QDate& last,
                                                      const CalendarFilter& filter) const {
    const BoundStatement bound = statement(first, last, filter);
    QSqlQuery query = Sql::prepare(db_, bound.text, true);
    // Binds positionally, in the order statement() appended the values.
    for (const QVariant& value : bound.values)
        query.addBindValue(value);
    Sql::exec(query);
    const TableDef& table = TableCatalogue::get(QStringLiteral("TrainingEvent"));
    // This definition converts both the start and the end date below.
    const ColumnDef& startColumn = *table.column(QStringLiteral("ScheduledStartDate"));
    std::vector<CalendarEvent> events;
    while (query.next()) {
        CalendarEvent e;
        e.eventNo = query.value(0).toString();
        e.title = query.value(1).toString();
        e.status = query.value(2).toString();
        e.statusKind = EventStatus::kindOf(e.status, messages_);
        e.firstDay = dayOf(startColumn, query.value(3));
        // A missing end date gives a one-day event. An end earlier than the start is raised to the
        // start, so lastDay is never before firstDay.
        const QDate end = query.value(4).isNull() ? e.firstDay : dayOf(startColumn, query.value(4));
        e.lastDay = std::max(end, e.firstDay);
        e.startTime = EventTimeText::read(query.value(5).toString());
        // An end time is read only when a start time could be read, so an event has either both
        // times or just a start, never only an end.
        e.endTime = e.startTime ? EventTimeText::read(query.value(6).toString()) : std::nullopt;
        e.classroom = query.value(7).toString();
        // When the join found no instructor row, the name is null and the instructor code is shown
        // instead.
        e.instructor = query.value(8).isNull() ? query.value(9).toString() : query.value(8).toString();
        e.courseCode = query.value(10).toString();
        events.push_back(std::move(e));
    }
    return events;
}
