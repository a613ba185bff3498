#pragma once

#include <QString>

class DataSet;
class TTrainingDataModule;

namespace TraineeRow {
// Makes the employee the trainee of a trainee row being added. The row brings the department
// and the position the employee has now, as stored, not as they were when first shown.
void assignEmployee(TTrainingDataModule& dm, DataSet& row, const QString& employeeNo);
} // namespace TraineeRow
