#include "TRequestPage.h"

#include "data/TTrainingDataModule.h"

#include <QGroupBox>
#include <QVBoxLayout>

using K = FieldFormat::Kind;
using E = RecordPage::Editor;

// Builds the training-request page over the module's RequestTable. It holds a Request group with
// the employee, course, schedule, cost and notes fields, then an Approvals group, with a stretch
// beneath them and the list, print, help and about buttons.
TRequestPage::TRequestPage(TTrainingDataModule* module, QWidget* parent)
    : RecordPage(QStringLiteral("RequestPage"), QStringLiteral("Training Requests"), module->RequestTable, parent) {
    QGroupBox* request = addGroup(QStringLiteral("RequestGroup"), QStringLiteral("Request"));
    addFields(request, {
        {"RequestNo", "Request No", "RequestID", K::Integer, false},
        {"EmployeeNo", "Employee No", "EmployeeNo", K::Text, true, true},
        {"EmployeeName", "Employee Name", "EmployeeName", K::Text, false},
        {"RequestDate", "Request Date", "RequestDate", K::Date, true, true},
        {"CourseCode", "Course Code", "CourseCode", K::Text, true, true},
        {"CourseName", "Course Name", "CourseName", K::Text, false},
        {"TrainingType", "Training Type", "TrainingTypeName", K::Text, false, true},
        {"Instructor", "Instructor", "InstructorName", K::Text, false, true},
        {"Location", "Location of Training", "Location"},
        {"CourseStartDate", "Course Start Date", "ScheduledStartDate", K::Date, true, true},
        {"CourseEndDate", "Course End Date", "ScheduledEndDate", K::Date, true, true},
        {"Cost", "Cost", "BudgetCost", K::Money},
        {"CourseNotes", "Course Notes", "CourseNotes", K::Memo, true, false, E::Memo},
    });
    // Two approvals, each followed by its own date field.
    QGroupBox* approvals = addGroup(QStringLiteral("ApprovalsGroup"), QStringLiteral("Approvals"));
    addFields(approvals, {
        {"Approval1", "1.Approval", "Approval1", K::Text, true, true},
        {"Approval1Date", "Date", "Approval1Date", K::Date, true, true},
        {"Approval2", "2.Approval", "Approval2", K::Text, true, true},
        {"Approval2Date", "Date", "Approval2Date", K::Date, true, true},
    });
    // The stretch takes the spare height so both groups stay at the top of the page.
    content()->addStretch(1);

    addPageButtons({PageButton::List, PageButton::Print, PageButton::Help, PageButton::About});
}
