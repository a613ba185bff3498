#pragma once

#include "widgets/AppointmentOpener.h"

// Opens the file with the desktop's handler for .ics files, since there is no mail client
// to automate.
class DesktopAppointmentOpener : public AppointmentOpener {
public:
    bool open(const QString& path) override;
};
