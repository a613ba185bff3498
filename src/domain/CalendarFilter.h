#pragma once

#include <QString>
#include <QVariant>

// What the calendar is narrowed to; an empty member narrows nothing.
struct CalendarFilter {
    QVariant classroomId; // TrainingClndResources.ResourceID
    QString instructorCode;
    QString courseCode;
    QString eventTypeCode;
    QString departmentCode; // events with at least one trainee of this department
    QString status;         // as stored, in the current language
};
