#pragma once

#include <QString>

class UserPrompt;

// Who the invitations name as their organizer: the e-mail address of the person at this
// workstation, kept in their personal settings. Asked for once when it is missing.
class AppointmentOrganizer {
public:
    explicit AppointmentOrganizer(UserPrompt& prompt);

    // "Name <address>" or an address; empty when the person gave none. An empty answer is
    // kept (the question does not come again), a cancelled question is asked next time.
    QString address();

private:
    UserPrompt& prompt_;
};
