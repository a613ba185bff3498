/*
 * Opens a new event row in the module's event data set, scheduled at midnight of the given day.
 */
#include "domain/NewEvent.h"

#include "domain/TTrainingDataModule.h"

#include <QDateTime>

void NewEvent::start(TTrainingDataModule& dm, const QDate& day) {
    DataSet& events = *dm.EventTable;
    if (events.isEditing()) {
        if (events.isModified())
            events.post();
        else
            events.cancel();
    }
    events.insert();
    // Both scheduled dates start at midnight, so the new event spans no time until edited.
    const QDateTime midnight(day, QTime(0, 0));
    events.setValue(QStringLiteral("ScheduledStartDate"), midnight);
    events.setValue(QStringLiteral("ScheduledEndDate"), midnight);
}
