/*
 * Builds an employee-by-course matrix from query rows grouped by employee, then lays it out again
 * as a flat result store. fromRows first gathers every distinct course code into a sorted map, so
 * course indices follow code order. It then walks the rows once, starting a new employee whenever
 * the employee number differs from the previous row's, and counts required and compliant on both
 * the employee and the course. cellOf_ maps employee and course to an index in cells_ or -1;
 * cell() reads that map, and toStore() uses cell() for each course column.
 */
#include "domain/TrainingMatrix.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <cmath>

// The size of this list is the offset between course index and store column, so course k lands in
// store column 6 + k.
const QStringList TrainingMatrix::LeadingColumns = {
    QStringLiteral("EmployeeNo"),     QStringLiteral("FullName"),     QStringLiteral("DepartmentCode"),
    QStringLiteral("DepartmentName"), QStringLiteral("PositionName"), QStringLiteral("GroupCode")};
const QString TrainingMatrix::CompliantColumn = QStringLiteral("Compliant");
const QString TrainingMatrix::RequiredColumn = QStringLiteral("Required");
const QString TrainingMatrix::PercentColumn = QStringLiteral("CompliantPercent");

TrainingMatrix TrainingMatrix::fromRows(const ResultStore& rows) {
    const auto at = [&rows](const char* name) { return rows.columnIndex(QString::fromLatin1(name)); };
    const int employeeNo = at("EmployeeNo"), fullName = at("FullName"), department = at("DepartmentCode"),
              departmentName = at("DepartmentName"), position = at("PositionName"), group = at("GroupCode"),
              courseCode = at("CourseCode"), courseName = at("CourseName"), last = at("LastCompleted"),
              due = at("DueDate"), planned = at("PlannedDate"), stateColumn = at("State");

    TrainingMatrix matrix;
    // Courses in code order, whatever order the rows name them in.
    QMap<QString, QString> courseNames;
    // QMap::insert replaces the name for a code already seen, so the last row's course name for
    // each code wins.
    for (int row = 0; row < rows.rowCount(); ++row)
        courseNames.insert(rows.text(row, courseCode), rows.text(row, courseName));
    QHash<QString, int> courseIndex;
    for (auto it = courseNames.cbegin(); it != courseNames.cend(); ++it) {
        // Indices follow key order: with codes B, A, C the courses become A=0, B=1, C=2.
        courseIndex.insert(it.key(), int(matrix.courses_.size()));
        matrix.courses_.push_back({it.key(), it.value(), 0, 0});
    }

    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString no = rows.text(row, employeeNo);
        // Only consecutive rows are grouped, so an employee number that came back after another
        // one would start a second line.
        if (matrix.employees_.empty() || matrix.employees_.back().no != no) {
            matrix.employees_.push_back({no, rows.text(row, fullName), rows.text(row, department),
                                         rows.text(row, departmentName), rows.text(row, position),
                                         rows.text(row, group), 0, 0});
            // Every course starts at -1 for the new employee, so any course not named in this
            // employee's rows stays without a cell.
            matrix.cellOf_.emplace_back(matrix.courses_.size(), -1);
        }
        Cell cell;
        cell.state =
            QualificationStates::fromName(rows.text(row, stateColumn)).value_or(QualificationState::Missing);
        cell.lastCompleted = rows.value(row, last);
        cell.dueDate = rows.value(row, due);
        cell.plannedDate = rows.value(row, planned);
        const int course = courseIndex.value(rows.text(row, courseCode));
        int& slot = matrix.cellOf_.back()[size_t(course)];
        // A later row for the same employee and course is skipped before the totals, so it neither
        // replaces the cell nor adds to required.
        if (slot >= 0)
            continue; // the same requirement twice counts once
        slot = int(matrix.cells_.size());
        matrix.cells_.push_back(cell);
        const bool held = QualificationStates::isCompliant(cell.state);
        Employee& employee = matrix.employees_.back();
        ++employee.required;
        ++matrix.courses_[size_t(course)].required;
        if (held) {
            ++employee.compliant;
            ++matrix.courses_[size_t(course)].compliant;
        }
    }
    return matrix;
}

// Indices out of range and courses without a cell both give null.
const TrainingMatrix::Cell* TrainingMatrix::cell(int employee, int course) const {
    if (employee < 0 || employee >= int(employees_.size()) || course < 0 || course >= int(courses_.size()))
        return nullptr;
    const int index = cellOf_[size_t(employee)][size_t(course)];
    return index < 0 ? nullptr : &cells_[size_t(index)];
}

// Rounds down, so only a complete set reaches 100: 2 of 3 gives 66.67, floored to 66.
int TrainingMatrix::percent(int compliant, int required) {
    if (required <= 0)
        return 100;
    return int(std::floor(100.0 * compliant / required)); // 99.6 % is not yet all of them
}

std::vector<ResultStore::Column> TrainingMatrix::storeColumns() const {
    std::vector<ResultStore::Column> columns;
    for (const QString& name : LeadingColumns)
        columns.push_back({name, ResultStore::Kind::Text});
    for (const Course& course : courses_)
        columns.push_back({course.code, ResultStore::Kind::Text});
    columns.push_back({CompliantColumn, ResultStore::Kind::Integer});
    columns.push_back({RequiredColumn, ResultStore::Kind::Integer});
    columns.push_back({PercentColumn, ResultStore::Kind::Integer});
    return columns;
}

int TrainingMatrix::courseOfStoreColumn(int storeColumn) const {
    // With six leading columns, store column 8 is course 2; columns 0 to 5, or past the last
    // course, give -1.
    const int course = storeColumn - int(LeadingColumns.size());
    return course >= 0 && course < int(courses_.size()) ? course : -1;
}

// A course the employee has no cell for gets a null QVariant rather than a letter.
std::shared_ptr<ResultStore> TrainingMatrix::toStore() const {
    auto store = std::make_shared<ResultStore>(storeColumns());
    for (size_t e = 0; e < employees_.size(); ++e) {
        const Employee& employee = employees_[e];
        std::vector<QVariant> values = {
            employee.no,           employee.name,     employee.departmentCode, employee.departmentName,
            employee.positionName, employee.groupCode};
        for (size_t c = 0; c < courses_.size(); ++c) {
            const Cell* held = cell(int(e), int(c));
            values.push_back(held ? QVariant(QString(QualificationStates::letter(held->state))) : QVariant());
        }
        values.push_back(employee.compliant);
        values.push_back(employee.required);
        values.push_back(percent(employee.compliant, employee.required));
        store->appendRow(values);
    }
    return store;
}
