#pragma once

#include "domain/Appointment.h"

#include <QString>

// Hands an appointment to the desktop's calendar client: the invitation is written to a file
// and the file opened, since there is no mail client to automate.
class AppointmentOpener {
public:
    // Writes "<event no>.ics" into `folder` (empty: the documents folder, else the temp folder)
    // and returns its path, or an empty string when the file could not be written.
    static QString save(const Appointment& appointment, const QString& folder = {});

    // Opens the file with the desktop's handler for .ics files. When this fails the caller
    // tells the user where the file lies, so it can be opened by hand.
    static bool open(const QString& path);

    static QString defaultFolder();
};
