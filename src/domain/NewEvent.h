#pragma once

#include <QDate>

class TTrainingDataModule;

namespace NewEvent {
// Starts a new event scheduled on `day` in the module's event data set, as the page's Insert
// would: a pending edit there is stored first when changed (left when not), and the insert
// right and the new-record rules apply. Throws Abort, DatabaseError or ValueError.
void start(TTrainingDataModule& dm, const QDate& day);
} // namespace NewEvent
