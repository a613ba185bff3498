#pragma once

#include "engine/SqlDialect.h"
#include "load/SharedKeys.h"

#include <QSqlDatabase>
#include <memory>

class MsgLangRes;

// The rows a load run starts from: events with trainees and resources, courses with resources
// and steps, employees, instructors, resources, and staff users with a right on every screen.
// Written in one transaction into a database that holds no training data yet (its tables are
// created when missing). Throws DatabaseError, or std::runtime_error for a database in use.
class LoadSeed {
public:
    static constexpr int Events = 24;
    static constexpr int TraineesPerEvent = 3;
    static constexpr int Courses = 12;
    static constexpr int Employees = 60;
    static constexpr int Instructors = 6;
    static constexpr int Resources = 5;
    static constexpr int Staff = 8;

    static std::unique_ptr<LoadKeys> write(const QSqlDatabase& db, const SqlDialect& dialect,
                                           const MsgLangRes& messages);
};
