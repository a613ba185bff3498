#pragma once

#include "domain/QualificationFilter.h"
#include "domain/QualificationOptions.h"
#include "domain/QualificationState.h"
#include "engine/ResultStore.h"
#include "engine/RowStatements.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <memory>
#include <vector>

class SqlDialect;

// The qualification rule, written once as SQL and worked out by the database for every
// employee and every course their current position requires:
//  - an employee holds a course when a trainee row of theirs belongs to an event of that course
//    whose status is one of the completed statuses, or that has an actual end date and is not
//    called off; with a pass mark required, the row's final score must reach it;
//  - the qualification dates from the event's actual end date (its scheduled end, actual start
//    or scheduled start when that is missing), the latest such event counting;
//  - it is valid for the course's Recertification days when above 0, else without end; the
//    due date is the last day it is valid;
//  - Current: held and valid beyond the expiring horizon (today + N days); Planned: not current
//    but a planned-status event of the course has the employee as trainee; Missing: never held;
//    Expired: due date before today; Expiring: due from today up to the horizon.
// Employees whose hire ended before today are left out.
class QualificationQuery {
public:
    QualificationQuery(const SqlDialect& dialect, QualificationOptions options);

    enum class Order { ByEmployee, Any };
    // Where the latest completions come from: worked out from every trainee row (the rule as
    // written above, and the reference for the kept state), or read from the state the database
    // keeps (KeptQualifications); Best reads the kept state when it is kept for these options.
    enum class Source { Best, Computed, Kept };
    // Rows of employee × required course in the given states (every state when empty), by
    // employee name, employee number and course code, or in any order (a grid sorts them itself,
    // and sorting half a million rows is a good part of the work); horizonDays: N of "expiring".
    BoundStatement statement(const QualificationFilter& filter, const QDate& today, int horizonDays,
                             const std::vector<QualificationState>& states = {},
                             Order order = Order::ByEmployee, Source source = Source::Computed) const;
    // How many such rows there are.
    BoundStatement countStatement(const QualificationFilter& filter, const QDate& today, int horizonDays,
                                  const std::vector<QualificationState>& states = {},
                                  Source source = Source::Computed) const;
    // The result's columns: EmployeeNo, FullName, DepartmentCode, DepartmentName, GroupCode,
    // PositionID, PositionName, CourseCode, CourseName, RecertificationDays, LastCompleted,
    // DueDate, PlannedDate and State (a state's name).
    static std::vector<ResultStore::Column> columns();

    std::shared_ptr<ResultStore> rows(const QSqlDatabase& db, const QualificationFilter& filter,
                                      const QDate& today, int horizonDays,
                                      const std::vector<QualificationState>& states = {},
                                      Order order = Order::ByEmployee, Source source = Source::Best) const;
    int count(const QSqlDatabase& db, const QualificationFilter& filter, const QDate& today, int horizonDays,
              const std::vector<QualificationState>& states = {}, Source source = Source::Best) const;
    // Best made definite for the database: Kept or Computed.
    Source resolved(const QSqlDatabase& db, Source source) const;

    const QualificationOptions& options() const { return options_; }

private:
    BoundStatement build(const QualificationFilter& filter, const QDate& today, int horizonDays,
                         const std::vector<QualificationState>& states, bool counting, Order order,
                         Source source) const;
    QString column(const QString& alias, const char* name) const;
    QString table(const char* name) const;
    // "column IN (?, ?)" over the list, its values bound; a condition never true for no values.
    QString inList(const QString& column, const QStringList& list, QVariantList& values) const;
    QString qualifyingCondition(QVariantList& values) const;
    // "history": per employee and course of "pairs", the latest qualifying date and the first
    // planned start, from every trainee row.
    QString computedHistory(const QualificationFilter& filter, QVariantList& values) const;
    // The conditions on the employees ("e", with their position "p"), their values bound.
    QStringList employeeConditions(const QualificationFilter& filter, const QDate& today,
                                   QVariantList& values) const;
    // "Employee e LEFT JOIN EmployeePositionTree p ..."
    QString employees() const;

    const SqlDialect& dialect_;
    QualificationOptions options_;
};
