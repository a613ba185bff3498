#pragma once

#include "domain/CalendarEvent.h"
#include "domain/CalendarFilter.h"
#include "engine/RowStatements.h"
#include "engine/SqlDialect.h"

#include <QSqlDatabase>
#include <vector>

class MsgLangRes;

// The training events that fall on a range of days, for the calendar: every event whose
// scheduled days meet the range, with its classroom and instructor names, read in one
// forward-only query on the date indexes.
class EventCalendarQuery {
public:
    EventCalendarQuery(const QSqlDatabase& db, const SqlDialect& dialect, const MsgLangRes& messages)
        : db_(db), dialect_(dialect), messages_(messages) {}

    // Events meeting [first, last], ordered by first day and number. Throws DatabaseError.
    std::vector<CalendarEvent> events(const QDate& first, const QDate& last,
                                      const CalendarFilter& filter) const;

    // The statement events() runs (benchmarks compare it with reading the same rows raw).
    static BoundStatement statement(const QDate& first, const QDate& last, const CalendarFilter& filter);

private:
    QSqlDatabase db_;
    const SqlDialect& dialect_;
    const MsgLangRes& messages_;
};
