#pragma once

#include <cstdint>

// Date-time texts as the databases write them: "YYYY-MM-DD", with " hh:mm", ":ss" and a
// fraction of a second of any length (or "T" before the time); anything else as ISO 8601 the
// slow way. Read without a QString, as a reader meets them once per cell.
namespace DateTimeText {

// The wall-clock milliseconds of the text (ResultStore's DateTime value); false when it is no date.
bool read(const char* text, int size, std::int64_t* wallClockMs);

} // namespace DateTimeText
