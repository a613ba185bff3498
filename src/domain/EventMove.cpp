/*
 * Shifts one event's scheduled start, and its end when it has one, by a number of days through the
 * module's event data set, after the user confirms. Zero days, an event without a start or a
 * refused question return Declined with nothing edited. An event that cannot be located is
 * reported to the user and returns Gone. A failure while setting or posting cancels the edit and
 * rethrows.
 */
#include "domain/EventMove.h"

#include "domain/TTrainingDataModule.h"
#include "engine/UserPrompt.h"
#include "i18n/RegionalDates.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

namespace {

// Formats only the day, in the locale's short date format, for the question text.
QString dayText(const QVariant& value) {
    return QLocale().toString(value.toDateTime().date(), RegionalDates::shortDateFormat());
}

} // namespace

EventMove::Outcome EventMove::moveBy(TTrainingDataModule& dm, const QString& eventNo, int days) {
    DataSet& events = *dm.EventTable;
    if (days == 0)
        return Outcome::Declined;
    if (!events.locate(eventNo)) {
        dm.prompt().message(
            QCoreApplication::translate("EventMove", "The event %1 is no longer in the database.")
                .arg(eventNo));
        return Outcome::Gone;
    }
    const QVariant start = events.value(QStringLiteral("ScheduledStartDate"));
    const QVariant end = events.value(QStringLiteral("ScheduledEndDate"));
    if (start.isNull())
        return Outcome::Declined;
    // The time of day is kept. For example, 3 May 09:00 moved by -2 days becomes 1 May 09:00.
    const QDateTime newStart = start.toDateTime().addDays(days);
    const QString question =
        QCoreApplication::translate("EventMove", "Move the event %1 \"%2\" from %3 to %4?")
            .arg(eventNo, events.text(QStringLiteral("EventTitle")), dayText(start), dayText(newStart));
    if (!dm.prompt().confirm(question))
        return Outcome::Declined;
    events.edit(); // the edit right is tested here
    try {
        events.setValue(QStringLiteral("ScheduledStartDate"), newStart);
        // A missing end stays missing, so the event still lasts only its first day.
        if (!end.isNull())
            events.setValue(QStringLiteral("ScheduledEndDate"), end.toDateTime().addDays(days));
        events.post();
    } catch (...) {
        // Nothing half-moved stays on screen: the event reads as it is stored.
        events.cancel();
        throw;
    }
    return Outcome::Moved;
}
