#pragma once

#include <QString>
#include <vector>

struct SignedInUser;
class MsgLangRes;

// The kinds of work the task list gathers, each a count with the records behind it.
namespace TaskKind {

enum class Kind {
    RequestsAwaitingFirstApproval,
    RequestsAwaitingSecondApproval,
    ApprovedRequestsWithoutEvent,
    DelayedEvents,
    EventsPastEndNotCompleted,
    CompletedEventsWithoutFinalScores,
    UpcomingEventsWithoutTrainees,
    UpcomingEventsWithoutInstructor,
    UpcomingEventsWithoutClassroom,
    // Qualifications that expire within the options' days, in the departments the user looks
    // after (the sign-in reminder's setting); not listed for a user who looks after none.
    ExpiringQualifications,
};

// The record a task's rows lead to.
enum class Record { Request, Event, Employee };

// Which group a kind is listed under.
enum class Group { Requests, Events, Qualifications };

// How many days ahead the "upcoming events" kinds look (today counts as the first).
inline constexpr int UpcomingDays = 14;
// How long an approved request stays listed without an event once its course start has passed;
// older ones are history (the search pages still find them).
inline constexpr int ApprovedOverdueDays = 30;

Record record(Kind kind);
Group group(Kind kind);
QString title(Kind kind);
QString groupTitle(Group group);
// The screen key whose right decides whether a user sees the kind.
QString screenKey(Kind kind);

// Every kind the task list can count, in the order it lists them.
std::vector<Kind> listable();
// The kinds this user's rights let them see: a screen they may not see hides its kinds.
std::vector<Kind> visibleTo(const SignedInUser& user, const MsgLangRes& messages);

} // namespace TaskKind
