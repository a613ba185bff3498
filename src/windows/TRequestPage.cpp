/*
 * Builds the "Training Requests" record page over the request table: a request group, an approvals
 * group with two approvers and their dates, a trailing stretch and four page buttons.
 * connectActions() keeps the base wiring and gives the List button a request picker that moves the
 * data set to the chosen request.
 */
#include "windows/TRequestPage.h"

#include "domain/TTrainingDataModule.h"
#include "lookups/Pickers.h"

#include <QGroupBox>
#include <QVBoxLayout>

using K = FieldFormat::Kind;
using E = RecordPage::Editor;
using P = RecordPage::Pick;

TRequestPage::TRequestPage(TTrainingDataModule* module, QWidget* parent)
    : RecordPage(QStringLiteral("RequestPage"), tr("Training Requests"), module->RequestTable, parent),
      module_(module) {
    QGroupBox* request = addGroup(QStringLiteral("RequestGroup"), QStringLiteral("Request"));
    // Labels and fields can differ: "Request No" is RequestID, "Course Start Date" is
    // ScheduledStartDate and "Cost" is BudgetCost.
    addFields(request,
              {
                  {"RequestNo", "Request No", "RequestID", K::Integer, false},
                  {"EmployeeNo", "Employee No", "EmployeeNo", K::Text, true, P::Employee},
                  {"EmployeeName", "Employee Name", "EmployeeName", K::Text, false},
                  {"RequestDate", "Request Date", "RequestDate", K::Date, true, P::Date},
                  {"CourseCode", "Course Code", "CourseCode", K::Text, true, P::Course},
                  {"CourseName", "Course Name", "CourseName", K::Text, false},
                  {"TrainingType", "Training Type", "TrainingTypeName", K::Text, false, P::TrainingType,
                   E::Line, nullptr, "TrainingTypeCode"},
                  {"Instructor", "Instructor", "InstructorName", K::Text, false, P::Instructor, E::Line,
                   nullptr, "Instructor"},
                  {"Location", "Location of Training", "Location"},
                  {"CourseStartDate", "Course Start Date", "ScheduledStartDate", K::Date, true, P::Date},
                  {"CourseEndDate", "Course End Date", "ScheduledEndDate", K::Date, true, P::Date},
                  {"Cost", "Cost", "BudgetCost", K::Money},
                  {"CourseNotes", "Course Notes", "CourseNotes", K::Memo, true, P::None, E::Memo},
              });
    QGroupBox* approvals = addGroup(QStringLiteral("ApprovalsGroup"), QStringLiteral("Approvals"));
    addFields(approvals, {
                             {"Approval1", "1.Approval", "Approval1", K::Text, true, P::User},
                             {"Approval1Date", "Date", "Approval1Date", K::Date, true, P::Date},
                             {"Approval2", "2.Approval", "Approval2", K::Text, true, P::User},
                             {"Approval2Date", "Date", "Approval2Date", K::Date, true, P::Date},
                         });
    // The stretch keeps both groups at the top when the page is taller than its fields.
    content()->addStretch(1);

    // Unlike the quiz page, this page also offers About.
    addPageButtons({PageButton::List, PageButton::Print, PageButton::Help, PageButton::About});
}

void TRequestPage::connectActions(Pickers* pickers) {
    RecordPage::connectActions(pickers);
    // Only a current request number opens the list; any error of the action passes silently.
    connectPageButton(PageButton::List, [this, pickers] {
        const QVariant current = dataSet()->value(QStringLiteral("RequestID"));
        // With no current request, for example an empty table, the List button does nothing.
        if (current.isNull())
            return;
        try {
            // A pick of 0 means nothing was chosen and the data set stays where it is; a pick of
            // 17 locates request 17.
            if (const int id = pickers->PickRequest(current.toInt()))
                dataSet()->locate(id);
        } catch (const std::exception&) {
        }
    });
}
