#pragma once

#include <QString>
#include <array>
#include <cstdint>

// What a load run does: how many clients, how much each one does, and the seed that makes
// their sequences repeatable.
struct LoadPlan {
    QString settingsPath; // localsettings.dat naming the database every client opens
    int clients = 8;
    int operations = 1000; // per client
    int seconds = 120;     // a client stops early when the run has taken this long
    std::uint64_t seed = 1;
    int thinkMs = 1; // between reading a row and storing it, as a user types
};

// The kinds of operation a client mixes, with how often each is drawn.
enum class OperationKind {
    EditEvent,
    InsertEvent,
    AddTrainee,
    DeleteEvent,
    EditCourse,
    InsertCourse,
    DeleteCourse,
    Search,
    ChangeRight,
    InsertUser,
    DeleteUser,
};
inline constexpr int OperationKindCount = 11;

struct OperationWeight {
    OperationKind kind;
    const char* name;
    int weight;
};

inline constexpr std::array<OperationWeight, OperationKindCount> operationWeights{{
    {OperationKind::EditEvent, "edit event", 20},
    {OperationKind::InsertEvent, "insert event", 8},
    {OperationKind::AddTrainee, "add trainee", 10},
    {OperationKind::DeleteEvent, "delete event", 5},
    {OperationKind::EditCourse, "edit course", 12},
    {OperationKind::InsertCourse, "insert course", 5},
    {OperationKind::DeleteCourse, "delete course", 3},
    {OperationKind::Search, "search", 15},
    {OperationKind::ChangeRight, "change right", 15},
    {OperationKind::InsertUser, "insert user", 4},
    {OperationKind::DeleteUser, "delete user", 3},
}};

inline const char* operationName(OperationKind kind) {
    return operationWeights[std::size_t(kind)].name;
}

// How an operation ended. Reads end Read; a change ends Committed or refused, for one of the
// two reasons the program refuses a change, or Other, which no run may have.
enum class Outcome { Committed, Read, Skipped, RefusedConcurrent, RefusedRights, Other };
inline constexpr int OutcomeCount = 6;

inline const char* outcomeName(Outcome outcome) {
    static const char* const names[OutcomeCount] = {"committed",          "read",           "skipped",
                                                    "refused-concurrent", "refused-rights", "other"};
    return names[int(outcome)];
}
