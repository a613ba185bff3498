#pragma once

#include "domain/Appointment.h"
#include "engine/SqlDialect.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

class DataSet;
class UserPrompt;

// What an event's invitation is made of, as the event page shows it (typed changes included).
struct EventDetails {
    QString eventNo, courseCode, courseName, title, explanation, instructorName;
    QDateTime scheduledStart, scheduledEnd; // invalid when empty
    QString startTime, endTime;             // "9:00 AM", "14:00", or anything typed

    static EventDetails fromCurrentRow(const DataSet& event);
};

// "Create Appointment": the event as a calendar file for its trainees. Tells the user through
// the prompt why nothing was written.
class EventAppointment {
public:
    EventAppointment(const QSqlDatabase& db, const SqlDialect& dialect, UserPrompt& prompt);

    // The appointment with its sequence number raised; nothing (after a message) for an event
    // without a scheduled start date, or without an event number.
    std::optional<Appointment> prepare(const EventDetails& event);

    // Prepares and saves into `folder`; the file's path, or empty when nothing was written.
    QString write(const EventDetails& event, const QString& folder);

    // The event's trainees with the names and addresses of their employee records, in the
    // order of the trainee list.
    std::vector<Attendee> trainees(const QString& eventNo) const;

private:
    QSqlDatabase db_;
    const SqlDialect& dialect_;
    UserPrompt& prompt_;
};
