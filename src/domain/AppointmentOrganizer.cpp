/*
 * Finds the organizer address, first from the personal settings and otherwise by asking through
 * UserPrompt. A stored answer is returned without asking. A cancelled question returns empty and
 * stores nothing. An answer that is not an address is warned about and not stored. Any other
 * answer, including an empty one, is stored and returned.
 */
#include "domain/AppointmentOrganizer.h"

#include "domain/Appointment.h"
#include "engine/UserPrompt.h"
#include "settings/PersonalSettings.h"
#include <QCoreApplication>

namespace {
const QString Section = QStringLiteral("Appointment");
const QString Key = QStringLiteral("Organizer");
} // namespace

AppointmentOrganizer::AppointmentOrganizer(UserPrompt& prompt) : prompt_(prompt) {}

QString AppointmentOrganizer::address() {
    // A stored empty string is still a value, so a person who once left the answer empty is not
    // asked again.
    if (const std::optional<QString> kept = PersonalSettings::value(Section, Key))
        return *kept;
    const std::optional<QString> answer = prompt_.askText(QCoreApplication::translate(
        "AppointmentOrganizer",
        "Calendar invitations name you as their organizer, so that trainees can answer them.\n"
        "Your e-mail address (leave it empty to write calendar entries without invitations "
        "and not be asked again):"));
    // A cancelled question stores nothing, so the next call asks again.
    if (!answer)
        return {};
    const QString organizer = answer->trimmed();
    // The empty answer skips the address check: it is a valid choice and is stored like an
    // address.
    if (!organizer.isEmpty() && AppointmentWriter::plausibleAddress(organizer).isEmpty()) {
        prompt_.warning(
            QStringLiteral("\"%1\" is not an e-mail address. The calendar entry is written without "
                           "invitations; you will be asked again next time.")
                .arg(organizer));
        return {};
    }
    // A failed store only warns; the answer is still used for this call.
    if (!PersonalSettings::setValue(Section, Key, organizer))
        prompt_.warning(QCoreApplication::translate(
                            "AppointmentOrganizer",
                            "Your answer could not be kept in\n%1\nYou will be asked again next time.")
                            .arg(PersonalSettings::path()));
    return organizer;
}
