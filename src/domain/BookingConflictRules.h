#pragma once

class BookingConflicts;
class TTrainingDataModule;

// Before an event is stored (from its page, the calendar or anywhere else that posts the
// module's event data set), its classroom and instructor are checked against the other events:
// a conflict is shown and the person stores anyway or goes back to the event.
namespace BookingConflictRules {
void attach(TTrainingDataModule& dm);
// The conflict check with the status words of the module's language.
BookingConflicts checker(const TTrainingDataModule& dm);
} // namespace BookingConflictRules
