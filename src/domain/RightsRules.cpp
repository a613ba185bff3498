/*
 * Hooks access-rights tests into the data module's tables before they change. Each guarded data
 * set gets before-insert, before-edit and before-delete rules that test the right of the screen
 * key it is paired with. Several tables share one screen's key, so one right governs that screen's
 * master and detail tables together. The four employee detail tables also post an employee still
 * in insert state before their own insert goes on.
 */
#include "domain/RightsRules.h"

#include "domain/ScreenKeys.h"
#include "domain/TTrainingDataModule.h"
#include "engine/Abort.h"
#include "engine/DatabaseError.h"
#include "engine/UserPrompt.h"
#include "engine/ValueError.h"

namespace {
using Point = DataSet::RulePoint;

// Does nothing unless the employee is being inserted; a post that fails with a database or value
// error is shown as a warning and turned into Abort, so the detail insert stops rather than going
// on without a stored employee.
void storeEmployeeFirst(TTrainingDataModule& dm) {
    if (dm.EmployeeTable->state() != DataSet::State::Insert)
        return;
    try {
        dm.EmployeeTable->post();
    } catch (const DatabaseError& e) {
        dm.prompt().warning(e.text());
        throw Abort();
    } catch (const ValueError& e) {
        dm.prompt().warning(e.text());
        throw Abort();
    }
}
} // namespace

void RightsRules::attach(TTrainingDataModule& dm) {
    const std::pair<DataSet*, QString> guarded[] = {
        {dm.RequestTable, ScreenKeys::TrainingRequests},
        {dm.EventTable, ScreenKeys::TrainingEvents},
        {dm.EventTraineeTable, ScreenKeys::TrainingEvents},
        {dm.EventResourceTable, ScreenKeys::TrainingEvents},
        {dm.CourseTable, ScreenKeys::Courses},
        {dm.CourseResourceTable, ScreenKeys::Courses},
        {dm.ActionStepsTable, ScreenKeys::Courses},
        {dm.EmployeeTable, ScreenKeys::Employee},
        {dm.EducationTable, ScreenKeys::Employee},
        {dm.ExperienceTable, ScreenKeys::Employee},
        {dm.EmployeePositionTable, ScreenKeys::Employee},
        {dm.EmployeeFlexTable, ScreenKeys::Employee},
        {dm.PositionsTable, ScreenKeys::Descriptions},
        {dm.TrainingRequirementsTable, ScreenKeys::Descriptions},
        {dm.ResourcesTable, ScreenKeys::Descriptions},
        {dm.TrainingTypesTable, ScreenKeys::Descriptions},
        {dm.EventTypesTable, ScreenKeys::Descriptions},
        {dm.InstructorTable, ScreenKeys::Descriptions},
        {dm.DepartmentTable, ScreenKeys::Descriptions},
        {dm.ClassroomTable, ScreenKeys::Descriptions},
        {dm.QuizTable, ScreenKeys::Quiz},
        {dm.QuestionTable, ScreenKeys::Quiz},
        {dm.AnswersTable, ScreenKeys::Quiz},
    };
    // Compared by pointer with each guarded entry to choose the insert rule that stores the
    // employee first.
    const DataSet* employeeDetails[] = {dm.EducationTable, dm.ExperienceTable, dm.EmployeePositionTable,
                                        dm.EmployeeFlexTable};
    const AccessRights& rights = dm.rights();
    for (const auto& [dataSet, screenKey] : guarded) {
        // A copy for the lambdas, which outlive attach and so must not refer into the local array.
        const QString key = screenKey;
        if (std::find(std::begin(employeeDetails), std::end(employeeDetails), dataSet) !=
            std::end(employeeDetails))
            dataSet->addRule(Point::BeforeInsert, [&dm, &rights, key](DataSet&) {
                // The right is tested before the employee is posted, so a refused insert stores
                // nothing.
                rights.RequireInsertRight(key);
                storeEmployeeFirst(dm);
            });
        else
            dataSet->addRule(Point::BeforeInsert,
                             [&rights, key](DataSet&) { rights.RequireInsertRight(key); });
        // Edit and delete get the same screen key as insert; only insert differs for the employee
        // details.
        dataSet->addRule(Point::BeforeEdit, [&rights, key](DataSet&) { rights.RequireEditRight(key); });
        dataSet->addRule(Point::BeforeDelete, [&rights, key](DataSet&) { rights.RequireDeleteRight(key); });
    }
}
