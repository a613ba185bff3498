/*
 * Course page: a RecordPage bound to the module's course data set. It has a field group, then tabs
 * for training goals, action step panels, a resource grid and explanations. The constructor builds
 * the add and remove buttons through addDetailPanels and addDetailGrid. connectActions() then
 * finds them by object name, so it works only after the constructor has run and only while those
 * names match. Add on either tab creates a detail row under the current course.
 */
#include "windows/TCoursePage.h"

#include "domain/TTrainingDataModule.h"
#include "lookups/Pickers.h"
#include "windows/Choices.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QToolButton>

using K = FieldFormat::Kind;
using E = RecordPage::Editor;
using P = RecordPage::Pick;

TCoursePage::TCoursePage(TTrainingDataModule* module, QWidget* parent)
    : RecordPage(QStringLiteral("CoursePage"), tr("Training Courses"), module->CourseTable, parent),
      module_(module) {
    QGroupBox* course = addGroup(QStringLiteral("CourseGroup"), QStringLiteral("Courses"));
    // The Type row shows CourseTypeDescription, uses the TrainingType picker and names
    // CourseTypeCode as its last entry. Duration and Recertification carry the unit texts "hours"
    // and "Days".
    addFields(course, {
                          {"CourseCode", "Course Code", "CourseCode"},
                          {"CourseName", "Course Name", "CourseName"},
                          {"Type", "Type", "CourseTypeDescription", K::Text, false, P::TrainingType, E::Line,
                           nullptr, "CourseTypeCode"},
                          {"RefStandards", "Ref.Standards", "RefStandard"},
                          {"Duration", "Duration", "Duration", K::Number, true, P::None, E::Line, "hours"},
                          {"Recertification", "Recertification", "Recertification", K::Integer, true, P::None,
                           E::Line, "Days"},
                      });
    QTabWidget* tabs = addTabs(QStringLiteral("CourseTabs"));
    addMemoTab(tabs, {"TrainingGoals", "Training Goals", "TrainingGoals", K::Memo, true, P::None, E::Memo});

    auto* steps = new QWidget(tabs);
    steps->setObjectName(QStringLiteral("ActionStepsTab"));
    addDetailPanels(steps, QStringLiteral("ActionSteps"), module->ActionStepsTable, QStringLiteral("No"),
                    QStringLiteral("ActionSteps"), 4);
    tabs->addTab(steps, tr("Action Steps"));

    auto* resources = new QWidget(tabs);
    resources->setObjectName(QStringLiteral("ResourcesTab"));
    // Code and Name both name ResourceCode in their third entry, while Cost and Unit leave it
    // empty.
    DataGrid* resourceGrid = addDetailGrid(
        resources, QStringLiteral("Resources"), module->CourseResourceTable,
        {{QStringLiteral("Code"), QStringLiteral("ResourceCode"), QStringLiteral("ResourceCode")},
         {QStringLiteral("Name"), QStringLiteral("ResourceName"), QStringLiteral("ResourceCode")},
         {QStringLiteral("Cost"), QStringLiteral("UnitCost"), QString(), K::Money},
         {QStringLiteral("Quantity"), QStringLiteral("Quantity"), QStringLiteral("Quantity"), K::Integer},
         {QStringLiteral("Unit"), QStringLiteral("Unit"), QString()}});
    // Column 1, the Name column, takes its choices from the TrainingResource table's ResourceCode
    // and ResourceName.
    resourceGrid->setChoices(1, Choices::fromTable(module, QStringLiteral("TrainingResource"),
                                                   QStringLiteral("ResourceCode"),
                                                   QStringLiteral("ResourceName")));
    tabs->addTab(resources, QStringLiteral("Resources"));
    addMemoTab(tabs, {"Explanations", "Explanations", "Explanations", K::Memo, true, P::None, E::Memo});

    addPageButtons({PageButton::List, PageButton::Print, PageButton::Help});
}

// The base connections are made first, then this page's own. List picks a course with an empty
// starting text.
void TCoursePage::connectActions(Pickers* pickers) {
    RecordPage::connectActions(pickers);
    connectList([pickers] { return QVariant(pickers->PickCourse(QString())); });
    DataSet* course = module_->CourseTable;
    // A new step is left open for its number and text.
    connectAdd(
        findChild<QToolButton*>(QStringLiteral("ActionStepsAddButton")), course, module_->ActionStepsTable,
        [](DataSet&) {}, true);
    connectRemove(findChild<QToolButton*>(QStringLiteral("ActionStepsRemoveButton")),
                  module_->ActionStepsTable);
    // Each new resource row gets its ResourceCode from the resource picker.
    connectAdd(findChild<QToolButton*>(QStringLiteral("ResourcesAddButton")), course,
               module_->CourseResourceTable, [pickers](DataSet& row) {
                   row.assignValue(QStringLiteral("ResourceCode"), pickers->PickResource());
               });
    connectRemove(findChild<QToolButton*>(QStringLiteral("ResourcesRemoveButton")),
                  module_->CourseResourceTable);
}
