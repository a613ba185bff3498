#pragma once

#include <QString>
#include <QTime>
#include <optional>

// The start and end times of an event are free text ("9:00", "09:00", "9.30", "2 PM",
// "2:30 pm", "14h", "1400", "9"). Read tolerantly, the same for the calendar and the booking
// conflicts; anything else is no time.
namespace EventTimeText {
std::optional<QTime> read(const QString& text);
}
