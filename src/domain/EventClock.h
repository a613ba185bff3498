#pragma once

#include <QString>
#include <QTime>
#include <optional>

// The start and end times of an event are free text ("9:00", "09:00", "9.30", "2 PM",
// "2:30 pm", "14h15"). Reads them tolerantly; what cannot be read is no time at all, and the
// event then counts as lasting whole days.
namespace EventClock {
std::optional<QTime> parse(const QString& text);
} // namespace EventClock
