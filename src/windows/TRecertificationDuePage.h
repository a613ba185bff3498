#pragma once

#include "domain/BulkTrainingActions.h"
#include "windows/TQualificationPage.h"

class QSpinBox;

// Every employee and required course that is expired, missing or due within the chosen days,
// with the last completion and the due date; sortable and groupable as every result grid.
// From the selected rows: training requests in bulk, or the employees as trainees of an event.
class TRecertificationDuePage : public TQualificationPage {
    Q_OBJECT
public:
    TRecertificationDuePage(TTrainingDataModule* module, Pickers* pickers, const SignedInUser& user,
                            QWidget* parent = nullptr);

    QSpinBox* daysBox() const { return daysBox_; }
    QPushButton* requestButton() const { return requestButton_; }
    QPushButton* enrolButton() const { return enrolButton_; }

    // The selected rows (the current one when none is selected), in the order shown.
    std::vector<BulkTrainingActions::EmployeeCourse> selectedRows() const;
    void requestTraining();
    void enrolInEvent();

protected:
    void addFilters(QHBoxLayout* line) override;
    std::shared_ptr<ResultStore> read() override;

private:
    void report(const QString& action, const BulkTrainingActions::Outcome& outcome,
                const QString& createdWhat);
    bool haveSelection(const std::vector<BulkTrainingActions::EmployeeCourse>& rows);

    QSpinBox* daysBox_ = nullptr;
    QPushButton* requestButton_ = nullptr;
    QPushButton* enrolButton_ = nullptr;
};
