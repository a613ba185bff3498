/*
 * Hooks a booking-conflict check into the event data set before each post. checker builds a
 * BookingConflicts whose canceled words are the English spellings plus the module's own word for
 * Canceled. attach registers the rule. The rule turns the current event row into a Booking, asks
 * for its conflicts and, if there are any, lists them and asks whether to store anyway. A refusal
 * throws Abort, which stops the post.
 */
#include "domain/BookingConflictRules.h"

#include "domain/BookingConflicts.h"
#include "domain/TTrainingDataModule.h"
#include "engine/Abort.h"
#include "engine/UserPrompt.h"
#include "i18n/MsgLangRes.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
// The columns that decide a booking: a post that changed none of them is not checked again.
const char* const BookingColumns[] = {
    "ClassroomID", "InstructorCode", "ScheduledStartDate", "ScheduledEndDate", "StartTime",
    "EndTime",     "Status"};
} // namespace

namespace BookingConflictRules {

BookingConflicts checker(const TTrainingDataModule& dm) {
    QStringList canceled{QStringLiteral("Canceled"), QStringLiteral("Cancelled")};
    const QString word = dm.messages().text(QStringLiteral("StrCanceled"));
    // An empty translation is left out: trimmed statuses are compared with contains(), and an
    // empty entry would make every event without a status count as canceled.
    if (!word.isEmpty())
        canceled << word;
    return BookingConflicts(dm.database(), dm.dialect(), canceled);
}

void attach(TTrainingDataModule& dm) {
    dm.EventTable->addRule(DataSet::RulePoint::BeforePost, [&dm](DataSet& events) {
        // Inserts are always checked. An edit is checked only when it wrote at least one booking
        // column, so changing a title alone does not ask again.
        if (events.state() == DataSet::State::Edit &&
            std::none_of(std::begin(BookingColumns), std::end(BookingColumns),
                         [&](const char* c) { return events.isColumnWritten(QString::fromLatin1(c)); }))
            return;
        // A new checker is built at each post, so it uses the module's language word as it is at
        // that moment.
        const std::vector<BookingConflict> conflicts = checker(dm).conflictsOf(Booking::fromDataSet(events));
        if (conflicts.empty())
            return;
        const QString text =
            QCoreApplication::translate(
                "BookingConflictRules",
                "This event books a classroom or an instructor that another event books at the "
                "same time:\n\n%1\n\nStore the event anyway? (No goes back to the event.)")
                .arg(BookingConflicts::describe(conflicts));
        if (!dm.prompt().confirm(text))
            throw Abort();
    });
}

} // namespace BookingConflictRules
