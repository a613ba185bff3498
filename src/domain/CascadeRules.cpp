/*
 * Registers, for each master table in the list below, a delete step that removes that master's
 * detail rows and first records them in the change history. Each statement is built once, with the
 * dialect's quoting. The lambda reads the master's column only when the delete runs, so the key
 * used is that of the row being deleted.
 */
#include "domain/CascadeRules.h"

#include "domain/ChangeHistory.h"
#include "domain/TTrainingDataModule.h"
#include "engine/StatementQuery.h"

void CascadeRules::attach(TTrainingDataModule& dm) {
    struct Step {
        DataSet* master;
        const char* table;
        const char* column;
        const char* masterColumn;
    };
    // Each step pairs a master data set with a detail table, the detail column to compare and the
    // master column whose value it must equal; adding a detail table means adding one line here.
    const Step steps[] = {
        {dm.EventTable, "TrainingEventTrainee", "EventNo", "EventNo"},
        {dm.EventTable, "TrainingEventResource", "EventNo", "EventNo"},
        {dm.CourseTable, "TrainingCourseResource", "CourseCode", "CourseCode"},
        {dm.EmployeeTable, "EmployeeEducation", "EmployeeNo", "EmployeeNo"},
        {dm.EmployeeTable, "EmployeeExperiance", "EmployeeNo", "EmployeeNo"},
        {dm.EmployeeTable, "EmployeeFlexible", "EmployeeNo", "EmployeeNo"},
        // A position takes its training requirements with it; they mean nothing without it.
        {dm.PositionsTable, "TrainingPositionTrainingRequirements", "ID", "ID"},
    };
    const SqlDialect& dialect = dm.dialect();
    for (const Step& step : steps) {
        const QString statement = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                      .arg(dialect.table(QString::fromLatin1(step.table)),
                                           dialect.quote(QString::fromLatin1(step.column)));
        const QString masterColumn = QString::fromLatin1(step.masterColumn);
        const QString table = QString::fromLatin1(step.table);
        const QString column = QString::fromLatin1(step.column);
        // The history is read before the DELETE runs: in the other order the rows would already be
        // gone and nothing would be recorded. dm is captured by reference and must outlive the
        // master data sets; the texts are captured by copy.
        step.master->addDeleteStep([&dm, statement, masterColumn, table, column](DataSet& master) {
            dm.changeHistory().recordDeletesWhere(table, column, master.value(masterColumn));
            dm.statementQuery().exec(statement, {master.value(masterColumn)});
        });
    }
}
