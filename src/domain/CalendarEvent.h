#pragma once

#include "domain/EventStatus.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// One training event as the calendar shows it: its days, its times when they can be read,
// and the names it is known by.
struct CalendarEvent {
    QString eventNo;
    QString title;
    QString status; // as stored
    EventStatus::Kind statusKind = EventStatus::Kind::Other;
    QDate firstDay;
    QDate lastDay; // never before firstDay
    std::optional<QTime> startTime;
    std::optional<QTime> endTime;
    QString classroom;  // the classroom's caption
    QString instructor; // the instructor's name, or the code when no name is found
    QString courseCode;

    // Without a readable start time the event fills its days.
    bool isWholeDay() const { return !startTime.has_value(); }
    bool covers(const QDate& day) const { return day >= firstDay && day <= lastDay; }
    int dayCount() const { return int(firstDay.daysTo(lastDay)) + 1; }
};
