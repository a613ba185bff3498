/*
 * Builds the training-course record page over the module's CourseTable, in the order the parts
 * appear on screen. It adds a Courses group of fields, then a tab widget with training goals,
 * action steps, resources and explanations, and finally the list, print and help buttons. Each
 * field entry names a column of the course record. The two detail grids each read their own table
 * of the module.
 */
#include "TCoursePage.h"

#include "Choices.h"
#include "data/TTrainingDataModule.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTabWidget>

using K = FieldFormat::Kind;
using E = RecordPage::Editor;

TCoursePage::TCoursePage(TTrainingDataModule* module, QWidget* parent)
    : RecordPage(QStringLiteral("CoursePage"), QStringLiteral("Training Courses"), module->CourseTable, parent) {
    QGroupBox* course = addGroup(QStringLiteral("CourseGroup"), QStringLiteral("Courses"));
    addFields(course, {
        {"CourseCode", "Course Code", "CourseCode"},
        {"CourseName", "Course Name", "CourseName"},
        {"Type", "Type", "CourseTypeDescription", K::Text, false, true},
        {"RefStandards", "Ref.Standards", "RefStandard"},
        {"Duration", "Duration", "Duration", K::Number, true, false, E::Line, "hours"},
        {"Recertification", "Recertification", "Recertification", K::Integer, true, false, E::Line, "Days"},
    });
    QTabWidget* tabs = addTabs(QStringLiteral("CourseTabs"));
    addMemoTab(tabs, {"TrainingGoals", "Training Goals", "TrainingGoals", K::Memo, true, false, E::Memo});

    auto* steps = new QWidget(tabs);
    steps->setObjectName(QStringLiteral("ActionStepsTab"));
    // Two columns: the step number as an integer and the step text as a memo, read from the
    // module's ActionStepsTable.
    DataGrid* stepGrid = addDetailGrid(steps, QStringLiteral("ActionSteps"), module->ActionStepsTable,
                                       {{QStringLiteral("No"), QStringLiteral("No"), QStringLiteral("No"), K::Integer},
                                        {QStringLiteral("Action Steps"), QStringLiteral("ActionSteps"), QStringLiteral("ActionSteps"), K::Memo}});
    // A step's text runs over several lines, as in a list of panels.
    stepGrid->setWordWrap(true);
    // Rows are three text lines high plus 8 pixels; with a font 16 pixels high, each row is 3 × 16
    // + 8 = 56 pixels.
    stepGrid->verticalHeader()->setDefaultSectionSize(stepGrid->fontMetrics().height() * 3 + 8);
    tabs->addTab(steps, QStringLiteral("Action Steps"));

    auto* resources = new QWidget(tabs);
    resources->setObjectName(QStringLiteral("ResourcesTab"));
    // The Code and Name columns both carry ResourceCode as their third entry, while Cost and Unit
    // carry an empty string there.
    DataGrid* resourceGrid = addDetailGrid(resources, QStringLiteral("Resources"), module->CourseResourceTable,
                                           {{QStringLiteral("Code"), QStringLiteral("ResourceCode"), QStringLiteral("ResourceCode")},
                                            {QStringLiteral("Name"), QStringLiteral("ResourceName"), QStringLiteral("ResourceCode")},
                                            {QStringLiteral("Cost"), QStringLiteral("UnitCost"), QString(), K::Money},
                                            {QStringLiteral("Quantity"), QStringLiteral("Quantity"), QStringLiteral("Quantity"), K::Integer},
                                            {QStringLiteral("Unit"), QStringLiteral("Unit"), QString()}});
    // Index 1 is the second column, Name. Its choices come from the TrainingResource table's
    // ResourceCode and ResourceName columns, and fromTable's result is handed over without being
    // called.
    resourceGrid->setChoices(1, Choices::fromTable(module, QStringLiteral("TrainingResource"), QStringLiteral("ResourceCode"), QStringLiteral("ResourceName")));
    tabs->addTab(resources, QStringLiteral("Resources"));
    addMemoTab(tabs, {"Explanations", "Explanations", "Explanations", K::Memo, true, false, E::Memo});

    addPageButtons({PageButton::List, PageButton::Print, PageButton::Help});
}
