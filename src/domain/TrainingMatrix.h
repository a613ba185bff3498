#pragma once

#include "domain/QualificationState.h"
#include "engine/ResultStore.h"

#include <QVariant>
#include <memory>
#include <vector>

// Employees × the courses their positions require, made from the rows of a qualification query
// (ordered by employee): one line per employee, one column per course that any of them needs,
// a cell per required course, and how many of each line and column are held today.
class TrainingMatrix {
public:
    struct Cell {
        QualificationState state = QualificationState::Missing;
        QVariant lastCompleted;
        QVariant dueDate;
        QVariant plannedDate;
    };
    struct Course {
        QString code;
        QString name;
        int required = 0;
        int compliant = 0;
    };
    struct Employee {
        QString no;
        QString name;
        QString departmentCode;
        QString departmentName;
        QString positionName;
        QString groupCode;
        int required = 0;
        int compliant = 0;
    };
    // The fixed columns of the store, before the courses'; the totals follow the courses.
    static const QStringList LeadingColumns;
    static const QString CompliantColumn;
    static const QString RequiredColumn;
    static const QString PercentColumn;

    static TrainingMatrix fromRows(const ResultStore& rows);

    const std::vector<Course>& courses() const { return courses_; }
    const std::vector<Employee>& employees() const { return employees_; }
    // The cell of an employee and a course; null when the employee's position does not require it.
    const Cell* cell(int employee, int course) const;
    // Whole per cent of required that is compliant; 100 when nothing is required.
    static int percent(int compliant, int required);

    // One row per employee, in the matrix's order: the leading columns, each course's letter
    // (column named by the course code), then compliant, required and per cent.
    std::shared_ptr<ResultStore> toStore() const;
    std::vector<ResultStore::Column> storeColumns() const;
    // The store column of a course, and the course of a store column (-1 when none).
    int storeColumnOfCourse(int course) const { return int(LeadingColumns.size()) + course; }
    int courseOfStoreColumn(int storeColumn) const;

private:
    std::vector<Course> courses_;
    std::vector<Employee> employees_;
    std::vector<std::vector<int>> cellOf_; // [employee][course] -> index in cells_, -1 when not required
    std::vector<Cell> cells_;
};
