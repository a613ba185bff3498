#pragma once

#include "domain/Appointment.h"

#include <QString>

// Writes an appointment as "<encoded event no>.ics" into a folder.
class AppointmentFile {
public:
    struct Result {
        QString path;  // where the file is, or was to be
        QString error; // empty when it was written
        bool ok() const { return error.isEmpty(); }
    };

    // The documents folder, else the temp folder.
    static QString defaultFolder();
    static QString pathFor(const QString& eventNo, const QString& folder);

    // The whole file or nothing: an earlier file of the event stays until the new one is complete.
    static Result save(const Appointment& appointment, const QString& eventNo, const QString& folder);
};
