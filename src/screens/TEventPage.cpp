/*
 * Builds the training-event page over the module's EventTable. Its Event group holds a first block
 * of fields, then the tab widget, then a second block of fields and a right-aligned appointment
 * button, all in one vertical layout. The trainee and resource grids read their own module tables
 * and take several columns' choices from lookup tables. The constructor ends by loading the
 * classroom choices at once, after every field has been added.
 */
#include "TEventPage.h"

#include "Choices.h"
#include "ActionGuard.h"
#include "data/TTrainingDataModule.h"
#include "i18n/MsgLangRes.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using K = FieldFormat::Kind;
using E = RecordPage::Editor;

TEventPage::TEventPage(TTrainingDataModule* module, QWidget* parent)
    : RecordPage(QStringLiteral("EventPage"), QStringLiteral("Training Events"), module->EventTable, parent),
      module_(module) {
    QGroupBox* event = addGroup(QStringLiteral("EventGroup"), QStringLiteral("Event"));
    // The layout belongs to the Event group; the tabs and the appointment row are added to it
    // below.
    auto* layout = new QVBoxLayout(event);
    addFields(event, {
        {"EventNo", "Event No", "EventNo"},
        {"EventType", "Event Type", "EventTypeName", K::Text, false, true},
        {"RefAudit", "Ref.Audit", "RefAudit"},
        {"RefStandards", "Ref.Standards", "RefStandard"},
        {"EventName", "Event Name", "EventTitle"},
        {"Classroom", "Classroom", "ClassroomID", K::Integer, true, false, E::Keyed},
        {"CourseCode", "Course Code", "CourseCode", K::Text, true, true},
        {"CourseName", "Course Name", "CourseName", K::Text, false},
        {"Category", "Category", "Category"},
        {"Instructor", "Instructor", "InstructorName", K::Text, false, true},
        {"ScheduledStartDate", "Scheduled Start Date", "ScheduledStartDate", K::Date, true, true},
        {"ScheduledEndDate", "Course End Date", "ScheduledEndDate", K::Date, true, true},
        {"StartTime", "Start Time", "StartTime", K::Text, true, false, E::List},
        {"EndTime", "End Time", "EndTime", K::Text, true, false, E::List},
    });
    // One list of time texts is built once and given to both the start and end time fields.
    const ChoiceList times = Choices::texts(Choices::eventTimes());
    setChoices(QStringLiteral("StartTime"), times);
    setChoices(QStringLiteral("EndTime"), times);

    // Passing the group's layout puts the tabs inside the Event group, under the first block of
    // fields.
    QTabWidget* tabs = addTabs(QStringLiteral("EventTabs"), layout);
    auto* trainees = new QWidget(tabs);
    trainees->setObjectName(QStringLiteral("TraineesTab"));
    // Seven columns, indices 0 to 6, which the setChoices calls below address by index.
    DataGrid* traineeGrid = addDetailGrid(trainees, QStringLiteral("Trainees"), module->EventTraineeTable,
                                          {{QStringLiteral(" Name"), QStringLiteral("TraineeName"), QStringLiteral("Trainee")},
                                           {QStringLiteral("1.Score"), QStringLiteral("Score1"), QStringLiteral("Score1"), K::Number},
                                           {QStringLiteral("2.Score"), QStringLiteral("Score2"), QStringLiteral("Score2"), K::Number},
                                           {QStringLiteral("3.Score"), QStringLiteral("Score3"), QStringLiteral("Score3"), K::Number},
                                           {QStringLiteral("Final"), QStringLiteral("FinalScore"), QStringLiteral("FinalScore"), K::Number},
                                           {QStringLiteral("Position"), QStringLiteral("PositionName"), QStringLiteral("PositionID")},
                                           {QStringLiteral("Department"), QStringLiteral("DepartmentName"), QStringLiteral("DepartmentCode")}});
    // Column 0 is the trainee name, 5 the position and 6 the department. Each picks from its own
    // table by key and display column.
    traineeGrid->setChoices(0, Choices::fromTable(module, QStringLiteral("Employee"), QStringLiteral("EmployeeNo"), QStringLiteral("FullName")));
    traineeGrid->setChoices(5, Choices::fromTable(module, QStringLiteral("EmployeePositionTree"), QStringLiteral("ID"), QStringLiteral("PositionName")));
    traineeGrid->setChoices(6, Choices::fromTable(module, QStringLiteral("Department"), QStringLiteral("DepartmentNo"), QStringLiteral("DepartmentName")));
    tabs->addTab(trainees, QStringLiteral("Trainees"));
    addMemoTab(tabs, {"Explanations", "Explanations", "Explanation", K::Memo, true, false, E::Memo});
    addMemoTab(tabs, {"TrainersComment", "Trainer's comment", "TrainersComment", K::Memo, true, false, E::Memo});

    auto* resources = new QWidget(tabs);
    resources->setObjectName(QStringLiteral("ResourcesTab"));
    // The button is created on the resources tab and handed to addDetailGrid as its last argument
    // together with the grid.
    QToolButton* createResources = makeButton(QStringLiteral("CreateResourcesButton"), QStringLiteral("Create resources"),
                                              QStyle::SP_FileDialogContentsView, resources);
    // The button is passed to comesLater with a text naming the work it stands for.
    comesLater(createResources, QStringLiteral("Copying the course's resources"));
    DataGrid* resourceGrid = addDetailGrid(resources, QStringLiteral("Resources"), module->EventResourceTable,
                                           {{QStringLiteral("Code"), QStringLiteral("ResourceCode"), QStringLiteral("ResourceCode")},
                                            {QStringLiteral("Resource Name"), QStringLiteral("ResourceName"), QStringLiteral("ResourceCode")},
                                            {QStringLiteral("Cost"), QStringLiteral("Cost"), QStringLiteral("Cost"), K::Money},
                                            {QStringLiteral("Quantity"), QStringLiteral("Quantity"), QStringLiteral("Quantity"), K::Number},
                                            {QStringLiteral("Unit"), QStringLiteral("Unit"), QString()}},
                                           {createResources});
    resourceGrid->setChoices(1, Choices::fromTable(module, QStringLiteral("TrainingResource"), QStringLiteral("ResourceCode"), QStringLiteral("ResourceName")));
    tabs->addTab(resources, QStringLiteral("Supplies/Resources"));

    // This second block goes into the same Event group, added after the tabs have been built.
    addFields(event, {
        {"Status", "Status", "Status", K::Text, true, false, E::List},
        {"ActualStartDate", "Actual Start Date", "ActualStartDate", K::Date, true, true},
        {"ActualEndDate", "Course End Date", "ActualEndDate", K::Date, true, true},
        {"BudgetCost", "Budged Cost", "BudgetCost", K::Money},
        {"ActualCost", "Actual Cost", "ActualCost", K::Money},
    });
    // Status is a list editor limited to these four texts.
    setChoices(QStringLiteral("Status"), Choices::texts({QStringLiteral("Planned"), QStringLiteral("Delayed"),
                                                         QStringLiteral("Completed"), QStringLiteral("Canceled")}));
    auto* appointment = new QPushButton(QStringLiteral("Create Appointment"), event);
    appointment->setObjectName(QStringLiteral("CreateAppointmentButton"));
    comesLater(appointment, QStringLiteral("Sending the appointment"));
    // The stretch before the button pushes it to the right edge of the row.
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(appointment);
    layout->addLayout(bottom);

    addPageButtons({PageButton::List, PageButton::Print, PageButton::Help});
    // Called last, so the Classroom field added above already exists when its choices are set.
    loadClassrooms();
}

// Unlike the grids, which receive fromTable's result uncalled, this calls it at once with the
// trailing (), so the classroom list is read from TrainingClndResources now. The call runs inside
// ActionGuard::run with this page.
void TEventPage::loadClassrooms() {
    ActionGuard::run(this, [this] {
        setChoices(QStringLiteral("Classroom"),
                   Choices::fromTable(module_, QStringLiteral("TrainingClndResources"), QStringLiteral("ResourceID"),
                                      QStringLiteral("Caption"))());
    });
}
