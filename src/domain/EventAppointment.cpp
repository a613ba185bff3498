/*
 * Builds a calendar appointment for an event and saves it as a file. fromCurrentRow copies the
 * event's texts and dates. prepare checks the event number and start date, then gathers the
 * organizer, a uid built from the event number and the database id, the next sequence number and
 * the trainee attendees. write saves the result and reports a failed save through the prompt.
 */
#include "domain/EventAppointment.h"

#include "domain/AppointmentFile.h"
#include "domain/AppointmentOrganizer.h"
#include "domain/AppointmentSequence.h"
#include "domain/DatabaseIdentity.h"
#include "engine/DataSet.h"
#include "engine/Sql.h"
#include "engine/UserPrompt.h"

#include <QCoreApplication>
#include <QDir>

EventDetails EventDetails::fromCurrentRow(const DataSet& event) {
    auto text = [&event](const char* column) { return event.text(QLatin1String(column)); };
    auto date = [&event](const char* column) { return event.value(QLatin1String(column)).toDateTime(); };
    return {text("EventNo"),     text("CourseCode"),     text("CourseName"),         text("EventTitle"),
            text("Explanation"), text("InstructorName"), date("ScheduledStartDate"), date("ScheduledEndDate"),
            text("StartTime"),   text("EndTime")};
}

EventAppointment::EventAppointment(const QSqlDatabase& db, const SqlDialect& dialect, UserPrompt& prompt)
    : db_(db), dialect_(dialect), prompt_(prompt) {}

std::optional<Appointment> EventAppointment::prepare(const EventDetails& event) {
    if (event.eventNo.isEmpty())
        return std::nullopt;
    if (!event.scheduledStart.isValid()) {
        prompt_.warning(
            QCoreApplication::translate("EventAppointment",
                                        "The event %1 has no scheduled start date. Enter the date the event "
                                        "starts, then create the appointment again.")
                .arg(event.eventNo.trimmed()));
        return std::nullopt;
    }
    Appointment appointment;
    appointment.organizer = AppointmentOrganizer(prompt_).address();
    // Using the database's id makes the same event get the same uid from every workstation of that
    // database.
    appointment.uid = AppointmentWriter::uidFor(event.eventNo, DatabaseIdentity::of(db_, dialect_));
    // The stored sequence is raised here, so it has already gone up even when write then fails to
    // save the file.
    appointment.sequence = AppointmentSequence(db_, dialect_).next(event.eventNo);
    appointment.summary = AppointmentWriter::summary(event.courseCode, event.courseName, event.title);
    appointment.description = event.explanation;
    appointment.location = event.instructorName;
    AppointmentWriter::schedule(appointment, event.scheduledStart, event.scheduledEnd, event.startTime,
                                event.endTime);
    appointment.highImportance = true;
    appointment.attendees = trainees(event.eventNo);
    return appointment;
}

QString EventAppointment::write(const EventDetails& event, const QString& folder) {
    const std::optional<Appointment> appointment = prepare(event);
    if (!appointment)
        return {};
    const AppointmentFile::Result saved = AppointmentFile::save(*appointment, event.eventNo, folder);
    if (!saved.ok()) {
        prompt_.warning(
            QCoreApplication::translate("EventAppointment", "The appointment could not be saved as\n%1\n%2")
                .arg(QDir::toNativeSeparators(saved.path), saved.error));
        return {};
    }
    return saved.path;
}

std::vector<Attendee> EventAppointment::trainees(const QString& eventNo) const {
    auto q = [this](const char* name) { return dialect_.quote(QLatin1String(name)); };
    // Each trainee row is inner-joined to its employee through the Trainee column, so a trainee
    // with no employee record is left out.
    const QString statement =
        QStringLiteral("SELECT e.%1, e.%2 FROM %3 t JOIN %4 e ON e.%5 = t.%6 WHERE t.%7 = ? ORDER BY t.%6")
            .arg(q("FullName"), q("EMail"), dialect_.table(QStringLiteral("TrainingEventTrainee")),
                 dialect_.table(QStringLiteral("Employee")), q("EmployeeNo"), q("Trainee"), q("EventNo"));
    QSqlQuery query = Sql::prepare(db_, statement);
    query.setForwardOnly(true);
    query.addBindValue(eventNo);
    Sql::exec(query);
    std::vector<Attendee> found;
    while (query.next())
        found.push_back({query.value(0).toString().trimmed(), query.value(1).toString()});
    return found;
}
