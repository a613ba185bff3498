#pragma once

#include "domain/QualificationFilter.h"
#include "domain/TrainingMatrix.h"
#include "exchange/SavedChoices.h"
#include "windows/TQualificationPage.h"

class QCheckBox;

// The training matrix: the chosen employees (by department, position, group) down, the courses
// their positions require across, each cell a letter and a colour for its state with the dates
// in its tooltip; per cent held per employee in the last columns and per course in the column
// titles. A double-click on a course's cell opens the course, anywhere else the employee.
// "Only the selected employees" narrows the next Show to the rows selected now; the boxes and
// that choice are kept per user as saved selections.
class TTrainingMatrixPage : public TQualificationPage {
    Q_OBJECT
public:
    TTrainingMatrixPage(TTrainingDataModule* module, Pickers* pickers, const SignedInUser& user,
                        QWidget* parent = nullptr);

    QLineEdit* positionBox() const { return positionBox_; }
    QLineEdit* groupBox() const { return groupBox_; }
    QLabel* legendLabel() const { return legend_; }
    QCheckBox* onlySelectedBox() const { return onlySelected_; }
    // What the boxes and the employee choice say, and the other way round.
    QualificationFilter currentFilter() const;
    void applyFilter(const QualificationFilter& filter);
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
    void followOnlySelected(bool only);

    QLabel* legend_ = nullptr;
    QCheckBox* onlySelected_ = nullptr;
    QStringList employees_; // the employees "Only the selected employees" holds to
    SavedChoices<QualificationFilter> selections_;
    TrainingMatrix matrix_;
};
