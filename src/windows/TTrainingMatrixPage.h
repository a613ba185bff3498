#pragma once

#include "domain/TrainingMatrix.h"
#include "windows/TQualificationPage.h"

// The training matrix: the chosen employees (by department, position, group) down, the courses
// their positions require across, each cell a letter and a colour for its state with the dates
// in its tooltip; per cent held per employee in the last columns and per course in the column
// titles. A double-click on a course's cell opens the course, anywhere else the employee.
class TTrainingMatrixPage : public TQualificationPage {
    Q_OBJECT
public:
    TTrainingMatrixPage(TTrainingDataModule* module, Pickers* pickers, const SignedInUser& user,
                        QWidget* parent = nullptr);

    QLineEdit* positionBox() const { return positionBox_; }
    QLineEdit* groupBox() const { return groupBox_; }
    QLabel* legendLabel() const { return legend_; }
    const TrainingMatrix& matrix() const { return matrix_; }
    // The cell's colour and tooltip (Qt::BackgroundRole, Qt::ToolTipRole) as the grid shows them.
    QVariant cellStyle(int storeRow, int storeColumn, int role) const;
    // Opens the course of the store column, or the employee of the row where it is no course's.
    void openCell(int storeRow, int storeColumn);

protected:
    void addFilters(QHBoxLayout* line) override;
    std::shared_ptr<ResultStore> read() override;

private:
    QLineEdit* positionBox_ = nullptr;
    QLineEdit* groupBox_ = nullptr;
    QLabel* legend_ = nullptr;
    TrainingMatrix matrix_;
};
