/*
 * Builds the record pages for six plain lookup tables from one static table of specs, plus a
 * separate page for positions and the courses each one requires. specOf picks a spec by the page's
 * Kind. The TDescriptionPage constructor reaches its data set through a pointer to a
 * TTrainingDataModule member, then builds one field group and adds List and Help buttons.
 * connectActions runs after construction and wires the List button to the Pickers method for that
 * Kind, except for classrooms. TPositionPage adds a grid of required courses under its fields and
 * wires that grid's add and remove buttons.
 */
#include "windows/TDescriptionPage.h"

#include "domain/TTrainingDataModule.h"
#include "lookups/Pickers.h"
#include "windows/Choices.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using K = FieldFormat::Kind;
using E = RecordPage::Editor;
using P = RecordPage::Pick;

namespace {

struct PageSpec {
    const char* name;
    const char* title;
    const char* group;
    // This is a pointer to a DataSet* member of TTrainingDataModule, not a data set, so the one
    // static table serves whichever module the constructor is given. It is read with
    // module->*dataSet.
    DataSet* TTrainingDataModule::*dataSet;
    std::vector<RecordPage::Field> fields;
};

// Looks up a spec by int(kind), so the array order must match the order of the Kind enumerators:
// Kind::Resources is 2 and picks the third entry, "ResourcePage". kind must be one of the six
// enumerators. The array is built on the first call and the returned reference stays valid for the
// rest of the program.
const PageSpec& specOf(TDescriptionPage::Kind kind) {
    // Entries that give only name, label and column leave the remaining Field members at their
    // defaults.
    static const PageSpec specs[] = {
        {"ClassroomPage",
         "Classrooms",
         "Classrooms",
         &TTrainingDataModule::ClassroomTable,
         {{"ClassroomID", "Classroom ID", "ResourceID", K::Integer, false},
          {"ClassroomName", "Classroom Name", "Caption"}}},
        {"InstructorPage",
         "Instructors",
         "Instructor",
         &TTrainingDataModule::InstructorTable,
         {{"InstructorCode", "Instructor Code", "InstructorCode"},
          {"InstructorName", "Instructor Name", "InstructorName"},
          {"Notes", "Notes", "Notes", K::Memo, true, P::None, E::Memo}}},
        {"ResourcePage",
         "Resources",
         "Resource",
         &TTrainingDataModule::ResourcesTable,
         {{"ResourceCode", "Resource Code", "ResourceCode"},
          {"ResourceName", "Resource Name", "ResourceName"},
          {"Explanation", "Explanation", "Explanation", K::Memo, true, P::None, E::Memo},
          {"Cost", "Cost", "Cost", K::Money},
          {"Unit", "Unit", "Unit"}}},
        {"TrainingTypePage",
         "Training Types",
         "Training Types",
         &TTrainingDataModule::TrainingTypesTable,
         {{"TypeCode", "Type Code", "TypeCode"},
          {"TypeDescription", "Type Description", "TypeDescription"},
          {"Notes", "Notes", "Notes", K::Memo, true, P::None, E::Memo}}},
        {"EventTypePage",
         "Event Types",
         "Event Types",
         &TTrainingDataModule::EventTypesTable,
         {{"TypeCode", "Type Code", "TypeCode"},
          {"TypeDescription", "Type Description", "TypeDescription"},
          {"Notes", "Notes", "Notes", K::Memo, true, P::None, E::Memo}}},
        {"DepartmentPage",
         "Departments",
         "Department",
         &TTrainingDataModule::DepartmentTable,
         {{"DepartmentNo", "Department No", "DepartmentNo"},
          {"DepartmentName", "Department Name", "DepartmentName"},
          {"Explanations", "Explanations", "Explanations", K::Memo, true, P::None, E::Memo}}},
    };
    return specs[int(kind)];
}

} // namespace

// The base class is built before the body runs, so the spec is looked up for each base argument
// and again below. Every lookup returns the same static entry. module is dereferenced here and
// must not be null.
TDescriptionPage::TDescriptionPage(Kind kind, TTrainingDataModule* module, QWidget* parent)
    : RecordPage(QString::fromLatin1(specOf(kind).name), QString::fromLatin1(specOf(kind).title),
                 module->*(specOf(kind).dataSet), parent),
      kind_(kind) {
    const PageSpec& spec = specOf(kind);
    // The group's object name is the page name with "Page" replaced, so "ClassroomPage" becomes
    // "ClassroomGroup". Its caption is the spec's group text.
    QGroupBox* group =
        addGroup(QString::fromLatin1(spec.name).replace(QLatin1String("Page"), QLatin1String("Group")),
                 QString::fromLatin1(spec.group));
    addFields(group, spec.fields, 1);
    // The stretch after the group takes the spare height, which keeps the fields at the top.
    content()->addStretch(1);
    addPageButtons({PageButton::List, PageButton::Help});
    // This matches connectActions, which returns before connectList for classrooms, so the hidden
    // button is never wired.
    if (kind == Kind::Classrooms) {
        // Classrooms have no lookup list: the button stays, hidden and disabled.
        pageButton(PageButton::List)->setVisible(false);
        pageButton(PageButton::List)->setEnabled(false);
    }
}

TPositionPage::TPositionPage(TTrainingDataModule* module, QWidget* parent)
    : RecordPage(QStringLiteral("PositionPage"), QStringLiteral("Positions"), module->PositionsTable, parent),
      module_(module) {
    QGroupBox* group = addGroup(QStringLiteral("PositionGroup"), QStringLiteral("Position"));
    addFields(group,
              {
                  {"PositionCode", "Position Code", "PositionCode"},
                  {"UpperPosition", "Upper Position", "UpperPositionName", K::Text, false, P::Position,
                   E::Line, nullptr, "UpperID"},
                  {"PositionName", "Position Name", "PositionName"},
                  {"Notes", "Notes", "Notes", K::Memo, true, P::None, E::Memo},
              },
              1);
    auto* label = new QLabel(tr("Training Requirements of Position"));
    label->setObjectName(QStringLiteral("RequirementsLabel"));
    content()->addWidget(label);
    auto* requirements = new QWidget;
    requirements->setObjectName(QStringLiteral("RequirementsPanel"));
    // Stretch factor 1 gives the requirements panel the spare height below the fields.
    content()->addWidget(requirements, 1);
    DataGrid* grid =
        addDetailGrid(requirements, QStringLiteral("Requirements"), module->TrainingRequirementsTable,
                      {{tr("Course Code"), QStringLiteral("CourseCode"), QStringLiteral("CourseCode")},
                       {tr("Course Name"), QStringLiteral("CourseName"), QStringLiteral("CourseCode")}});
    // Column 1, Course Name, is bound to CourseCode like column 0. It takes its choices from the
    // CourseCode and CourseName columns of TrainingCourse. Choices::fromTable returns a loader,
    // which is handed over here uncalled.
    grid->setChoices(1, Choices::fromTable(module, QStringLiteral("TrainingCourse"),
                                           QStringLiteral("CourseCode"), QStringLiteral("CourseName")));
    addPageButtons({PageButton::List, PageButton::Print, PageButton::Help});
    // Positions print nothing: the button stays, hidden and disabled.
    pageButton(PageButton::Print)->setVisible(false);
    pageButton(PageButton::Print)->setEnabled(false);
}

// Calls the base wiring first, then connects the List button to the Pickers method for this page's
// Kind. pickers is captured by pointer in each lambda, so it must outlive the page's connections.
void TDescriptionPage::connectActions(Pickers* pickers) {
    RecordPage::connectActions(pickers);
    // Every Kind except Classrooms assigns pick below. A new enumerator needs its own case, or
    // pick would reach connectList empty.
    std::function<QVariant()> pick;
    switch (kind_) {
    case Kind::Instructors:
        pick = [pickers] { return QVariant(pickers->PickInstructor()); };
        break;
    case Kind::Resources:
        pick = [pickers] { return QVariant(pickers->PickResource()); };
        break;
    case Kind::TrainingTypes:
        pick = [pickers] { return QVariant(pickers->PickTrainingType()); };
        break;
    case Kind::EventTypes:
        pick = [pickers] { return QVariant(pickers->PickEventType()); };
        break;
    case Kind::Departments:
        pick = [pickers] { return QVariant(pickers->PickDepartment()); };
        break;
    case Kind::Classrooms:
        return; // no list for classrooms
    }
    connectList(pick);
}

void TPositionPage::connectActions(Pickers* pickers) {
    RecordPage::connectActions(pickers);
    connectList([pickers] { return QVariant(pickers->PickPosition()); });
    // The buttons are found by object name, and both names begin with "Requirements", the grid
    // name given in the constructor, so the two must change together. connectAdd gets the
    // positions table and the requirements table, and its lambda fills the new row's CourseCode
    // from the course picker.
    connectAdd(findChild<QToolButton*>(QStringLiteral("RequirementsAddButton")), module_->PositionsTable,
               module_->TrainingRequirementsTable, [pickers](DataSet& row) {
                   row.assignValue(QStringLiteral("CourseCode"), pickers->PickCourse(QString()));
               });
    connectRemove(findChild<QToolButton*>(QStringLiteral("RequirementsRemoveButton")),
                  module_->TrainingRequirementsTable);
}
