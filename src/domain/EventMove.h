#pragma once

#include <QString>

class TTrainingDataModule;

// Moves an event's scheduled days by a number of days the way a user's edit would: through
// the module's event data set, so its rights and record rules (and any check that runs when
// an event is stored) decide. Asks first.
namespace EventMove {

enum class Outcome { Moved, Declined, Gone };

// A pending edit of the event data set is finished first (stored when changed). Throws
// Abort, DatabaseError or ValueError when the move is refused; the event then stays as it was.
Outcome moveBy(TTrainingDataModule& dm, const QString& eventNo, int days);

} // namespace EventMove
