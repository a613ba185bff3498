#pragma once

#include <QString>

// Hands a written invitation to a calendar client. The program opens it with the desktop's
// handler for .ics files; tests put in their own, so no test ever starts a desktop program.
class AppointmentOpener {
public:
    virtual ~AppointmentOpener() = default;
    // False when nothing could open the file; the caller then says where the file lies.
    virtual bool open(const QString& path) = 0;
};
