/*
 * Fills a new trainee row with the employee and copies that employee's department and current
 * position into it.
 */
#include "domain/TraineeRow.h"

#include "domain/TTrainingDataModule.h"

void TraineeRow::assignEmployee(TTrainingDataModule& dm, DataSet& row, const QString& employeeNo) {
    row.assignValue(QStringLiteral("Trainee"), employeeNo);
    LookupTable* employees = dm.EmployeeLookupTable;
    // Drops cached lookup values so that the copies come from stored data.
    employees->invalidate();
    row.assignValue(QStringLiteral("DepartmentCode"),
                    employees->value(employeeNo, QStringLiteral("DepartmentCode")));
    row.assignValue(QStringLiteral("PositionID"),
                    employees->value(employeeNo, QStringLiteral("CurrentPositionID")));
}
