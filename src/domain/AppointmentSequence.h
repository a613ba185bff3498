#pragma once

#include "engine/SqlDialect.h"

#include <QSqlDatabase>
#include <QString>

// The calendar sequence number per event, kept in the database: a second send of the same
// event, from any workstation, replaces the first in the attendees' calendars instead of
// doubling or being ignored.
class AppointmentSequence {
public:
    AppointmentSequence(const QSqlDatabase& db, const SqlDialect& dialect);

    // 0 for an event never sent, then 1, 2, ...
    int next(const QString& eventNo);

private:
    int raise(const QString& eventNo);

    QSqlDatabase db_;
    const SqlDialect& dialect_;
};
