/*
 * Maps each task kind to the record its rows open, the group it is listed under, its shown title
 * and the screen whose right governs it, and filters the listable kinds by the signed-in user's
 * rights. record() is the hub: group() and screenKey() both derive from it, so moving a kind to
 * another record also moves its group and its screen. visibleTo() walks listable() in order, so
 * the kinds it keeps stay in the task list's order.
 */
#include "domain/TaskKind.h"

#include "domain/ScreenKeys.h"
#include "domain/SignedInUser.h"
#include "i18n/MsgLangRes.h"
#include <QCoreApplication>

namespace TaskKind {

// Only the three request kinds and the expiring qualifications are named here; every other kind
// falls to default and leads to an event, so a new event kind needs no case of its own.
Record record(Kind kind) {
    switch (kind) {
    case Kind::RequestsAwaitingFirstApproval:
    case Kind::RequestsAwaitingSecondApproval:
    case Kind::ApprovedRequestsWithoutEvent:
        return Record::Request;
    case Kind::ExpiringQualifications:
        return Record::Employee;
    default:
        return Record::Event;
    }
}

// Employee is the only record left after Request and Event, so it ends up in the Qualifications
// group.
Group group(Kind kind) {
    switch (record(kind)) {
    case Record::Request:
        return Group::Requests;
    case Record::Event:
        return Group::Events;
    case Record::Employee:
        break;
    }
    return Group::Qualifications;
}

QString title(Kind kind) {
    switch (kind) {
    case Kind::RequestsAwaitingFirstApproval:
        return QCoreApplication::translate("TaskKind", "Requests awaiting the first approval");
    case Kind::RequestsAwaitingSecondApproval:
        return QCoreApplication::translate("TaskKind", "Requests awaiting the second approval");
    case Kind::ApprovedRequestsWithoutEvent:
        return QCoreApplication::translate("TaskKind", "Approved requests due without an event");
    case Kind::DelayedEvents:
        return QCoreApplication::translate("TaskKind", "Delayed events");
    case Kind::EventsPastEndNotCompleted:
        return QCoreApplication::translate("TaskKind", "Events past their end, not completed");
    case Kind::CompletedEventsWithoutFinalScores:
        return QCoreApplication::translate("TaskKind",
                                           "Completed events with trainees without a final score");
    // The three upcoming kinds put UpcomingDays into their titles; with 14 this reads "Events in
    // the next 14 days without trainees".
    case Kind::UpcomingEventsWithoutTrainees:
        return QCoreApplication::translate("TaskKind", "Events in the next %1 days without trainees")
            .arg(UpcomingDays);
    case Kind::UpcomingEventsWithoutInstructor:
        return QCoreApplication::translate("TaskKind", "Events in the next %1 days without an instructor")
            .arg(UpcomingDays);
    case Kind::UpcomingEventsWithoutClassroom:
        return QCoreApplication::translate("TaskKind", "Events in the next %1 days without a classroom")
            .arg(UpcomingDays);
    case Kind::ExpiringQualifications:
        return QCoreApplication::translate("TaskKind", "Qualifications expiring soon");
    }
    return {};
}

QString groupTitle(Group group) {
    switch (group) {
    case Group::Requests:
        return QCoreApplication::translate("TaskKind", "Training requests");
    case Group::Events:
        return QCoreApplication::translate("TaskKind", "Training events");
    case Group::Qualifications:
        return QStringLiteral("Qualifications");
    }
    return {};
}

QString screenKey(Kind kind) {
    // The expiring qualifications belong with the training matrix, seen with the Courses right.
    if (kind == Kind::ExpiringQualifications)
        return ScreenKeys::Courses;
    // Kinds of one record share one screen key, so a single right shows or hides all three request
    // kinds at once.
    switch (record(kind)) {
    case Record::Request:
        return ScreenKeys::TrainingRequests;
    case Record::Event:
        return ScreenKeys::TrainingEvents;
    case Record::Employee:
        break;
    }
    return ScreenKeys::Employee;
}

std::vector<Kind> listable() {
    return {Kind::RequestsAwaitingFirstApproval,  Kind::RequestsAwaitingSecondApproval,
            Kind::ApprovedRequestsWithoutEvent,   Kind::DelayedEvents,
            Kind::EventsPastEndNotCompleted,      Kind::CompletedEventsWithoutFinalScores,
            Kind::UpcomingEventsWithoutTrainees,  Kind::UpcomingEventsWithoutInstructor,
            Kind::UpcomingEventsWithoutClassroom, Kind::ExpiringQualifications};
}

// A kind is dropped only when the user's right for its screen equals the None level's text in the
// current messages; any other right text keeps it.
std::vector<Kind> visibleTo(const SignedInUser& user, const MsgLangRes& messages) {
    const QString none = messages.text(LevelKeys::None);
    std::vector<Kind> kinds;
    for (Kind kind : listable())
        if (user.right(screenKey(kind)) != none)
            kinds.push_back(kind);
    return kinds;
}

} // namespace TaskKind
