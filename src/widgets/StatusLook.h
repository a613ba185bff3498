#pragma once

#include "domain/EventStatus.h"

#include <QColor>
#include <QString>

// How an event's status looks in the calendar: a colour from a palette that stays apart for
// the common kinds of colour blindness, and a mark, so that no status is told by colour alone.
namespace StatusLook {

QColor colour(EventStatus::Kind kind);
// The pale fill of a tile of that status.
QColor fill(EventStatus::Kind kind);
QString mark(EventStatus::Kind kind);

} // namespace StatusLook
