/*
 * Builds the training event page and handles its actions. The page has the event fields, tabs for
 * trainees, explanations, trainer's comment and resources, then status, dates and costs, a
 * booking-conflict mark and a Create Appointment button. The constructor fills the classroom and
 * time choices and connects EventTable's row-change and write signals to updateConflictMark, which
 * asks BookingConflictRules about the stored event. connectActions runs after construction and
 * wires the list picker, the add and remove buttons of both grids, and the two buttons first
 * registered with comesLater. createResources copies the course's resources once the fields
 * commit, and createAppointment writes an appointment file and hands it to the opener.
 */
#include "windows/TEventPage.h"

#include "domain/AppointmentFile.h"
#include "domain/BookingConflictRules.h"
#include "domain/BookingConflicts.h"
#include "domain/CourseResourceCopy.h"
#include "domain/EventAppointment.h"
#include "domain/TTrainingDataModule.h"
#include "domain/TraineeRow.h"
#include "engine/DatabaseError.h"
#include "engine/UserPrompt.h"
#include "i18n/MsgLangRes.h"
#include "lookups/Pickers.h"
#include "widgets/ActionGuard.h"
#include "windows/Choices.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using K = FieldFormat::Kind;
using E = RecordPage::Editor;
using P = RecordPage::Pick;

TEventPage::TEventPage(TTrainingDataModule* module, QWidget* parent)
    : RecordPage(QStringLiteral("EventPage"), tr("Training Events"), module->EventTable, parent),
      module_(module) {
    QGroupBox* event = addGroup(QStringLiteral("EventGroup"), QStringLiteral("Event"));
    // The group gets its own vertical layout so the tabs and the bottom row can be added to it
    // below the fields.
    auto* layout = new QVBoxLayout(event);
    addFields(event, {
                         {"EventNo", "Event No", "EventNo"},
                         {"EventType", "Event Type", "EventTypeName", K::Text, false, P::EventType, E::Line,
                          nullptr, "EventTypeCode"},
                         {"RefAudit", "Ref.Audit", "RefAudit"},
                         {"RefStandards", "Ref.Standards", "RefStandard"},
                         {"EventName", "Event Name", "EventTitle"},
                         {"Classroom", "Classroom", "ClassroomID", K::Integer, true, P::None, E::Keyed},
                         {"CourseCode", "Course Code", "CourseCode", K::Text, true, P::Course},
                         {"CourseName", "Course Name", "CourseName", K::Text, false},
                         {"Category", "Category", "Category"},
                         {"Instructor", "Instructor", "InstructorName", K::Text, false, P::Instructor,
                          E::Line, nullptr, "InstructorCode"},
                         {"ScheduledStartDate", "Scheduled Start Date", "ScheduledStartDate", K::Date, true,
                          P::Date},
                         {"ScheduledEndDate", "Course End Date", "ScheduledEndDate", K::Date, true, P::Date},
                         {"StartTime", "Start Time", "StartTime", K::Text, true, P::None, E::List},
                         {"EndTime", "End Time", "EndTime", K::Text, true, P::None, E::List},
                     });
    // One list of times serves both StartTime and EndTime.
    const ChoiceList times = Choices::texts(Choices::eventTimes());
    setChoices(QStringLiteral("StartTime"), times);
    setChoices(QStringLiteral("EndTime"), times);

    QTabWidget* tabs = addTabs(QStringLiteral("EventTabs"), layout);
    auto* trainees = new QWidget(tabs);
    trainees->setObjectName(QStringLiteral("TraineesTab"));
    // The column order sets the indices passed to setChoices below: name 0, the three scores 1 to
    // 3, final 4, position 5 and department 6.
    DataGrid* traineeGrid = addDetailGrid(
        trainees, QStringLiteral("Trainees"), module->EventTraineeTable,
        {{QStringLiteral(" Name"), QStringLiteral("TraineeName"), QStringLiteral("Trainee")},
         {QStringLiteral("1.Score"), QStringLiteral("Score1"), QStringLiteral("Score1"), K::Number},
         {QStringLiteral("2.Score"), QStringLiteral("Score2"), QStringLiteral("Score2"), K::Number},
         {QStringLiteral("3.Score"), QStringLiteral("Score3"), QStringLiteral("Score3"), K::Number},
         {QStringLiteral("Final"), QStringLiteral("FinalScore"), QStringLiteral("FinalScore"), K::Number},
         {QStringLiteral("Position"), QStringLiteral("PositionName"), QStringLiteral("PositionID")},
         {QStringLiteral("Department"), QStringLiteral("DepartmentName"), QStringLiteral("DepartmentCode")}});
    // Column 0 stores the Trainee value and chooses among Employee rows by EmployeeNo, showing
    // FullName. Columns 5 and 6 do the same for positions and departments, so each index must
    // follow the column list above.
    traineeGrid->setChoices(0, Choices::fromTable(module, QStringLiteral("Employee"),
                                                  QStringLiteral("EmployeeNo"), QStringLiteral("FullName")));
    traineeGrid->setChoices(5, Choices::fromTable(module, QStringLiteral("EmployeePositionTree"),
                                                  QStringLiteral("ID"), QStringLiteral("PositionName")));
    traineeGrid->setChoices(6, Choices::fromTable(module, QStringLiteral("Department"),
                                                  QStringLiteral("DepartmentNo"),
                                                  QStringLiteral("DepartmentName")));
    tabs->addTab(trainees, QStringLiteral("Trainees"));
    addMemoTab(tabs, {"Explanations", "Explanations", "Explanation", K::Memo, true, P::None, E::Memo});
    addMemoTab(tabs,
               {"TrainersComment", "Trainer's comment", "TrainersComment", K::Memo, true, P::None, E::Memo});

    auto* resources = new QWidget(tabs);
    resources->setObjectName(QStringLiteral("ResourcesTab"));
    // The button is created here, but it gets its click handler only in connectActions, which
    // calls takeOver on it first.
    QToolButton* createResources = makeButton(QStringLiteral("CreateResourcesButton"), tr("Create resources"),
                                              QStyle::SP_FileDialogContentsView, resources);
    comesLater(createResources, tr("Copying the course's resources"));
    DataGrid* resourceGrid = addDetailGrid(
        resources, QStringLiteral("Resources"), module->EventResourceTable,
        {{QStringLiteral("Code"), QStringLiteral("ResourceCode"), QStringLiteral("ResourceCode")},
         {tr("Resource Name"), QStringLiteral("ResourceName"), QStringLiteral("ResourceCode")},
         {QStringLiteral("Cost"), QStringLiteral("Cost"), QStringLiteral("Cost"), K::Money},
         {QStringLiteral("Quantity"), QStringLiteral("Quantity"), QStringLiteral("Quantity"), K::Number},
         {QStringLiteral("Unit"), QStringLiteral("Unit"), QString()}},
        {createResources});
    // Column 1, Resource Name, is bound to ResourceCode like column 0 and takes its text from the
    // TrainingResource table.
    resourceGrid->setChoices(1, Choices::fromTable(module, QStringLiteral("TrainingResource"),
                                                   QStringLiteral("ResourceCode"),
                                                   QStringLiteral("ResourceName")));
    tabs->addTab(resources, QStringLiteral("Supplies/Resources"));

    // Status, actual dates and costs go into the same group. This second addFields call comes
    // after the tabs were placed in the group's layout, and Status offers the four texts set just
    // below.
    addFields(event, {
                         {"Status", "Status", "Status", K::Text, true, P::None, E::List},
                         {"ActualStartDate", "Actual Start Date", "ActualStartDate", K::Date, true, P::Date},
                         {"ActualEndDate", "Course End Date", "ActualEndDate", K::Date, true, P::Date},
                         {"BudgetCost", "Budged Cost", "BudgetCost", K::Money},
                         {"ActualCost", "Actual Cost", "ActualCost", K::Money},
                     });
    setChoices(QStringLiteral("Status"),
               Choices::texts({QStringLiteral("Planned"), QStringLiteral("Delayed"),
                               QStringLiteral("Completed"), QStringLiteral("Canceled")}));
    auto* appointment = new QPushButton(tr("Create Appointment"), event);
    appointment->setObjectName(QStringLiteral("CreateAppointmentButton"));
    comesLater(appointment, tr("Sending the appointment"));
    // The mark starts hidden; only updateConflictMark shows it and sets its tooltip.
    conflictMark_ = new QLabel(event);
    conflictMark_->setObjectName(QStringLiteral("ConflictMark"));
    conflictMark_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(20, 20));
    conflictMark_->setAccessibleName(tr("Booking conflict"));
    conflictMark_->hide();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(conflictMark_);
    bottom->addStretch(1);
    bottom->addWidget(appointment);
    layout->addLayout(bottom);

    addPageButtons({PageButton::List, PageButton::Print, PageButton::Help});
    // Fills the classroom list now. loadClassrooms is public, so it can be called again to refill
    // the list.
    loadClassrooms();
    // A row change or a write can change the conflicts, so both signals refresh the mark. The
    // direct call sets the mark for the row that is current at construction.
    connect(module->EventTable, &DataSet::currentRowChanged, this, &TEventPage::updateConflictMark);
    connect(module->EventTable, &DataSet::dataWritten, this, &TEventPage::updateConflictMark);
    updateConflictMark();
}

// The mark shows while the stored event is in conflict with another; while it is edited the
// check that runs when it is stored speaks instead.
void TEventPage::updateConflictMark() {
    // Conflicts are checked only while the events table is in Browse state and has rows. With no
    // rows, or in any other state, the list stays empty, so the mark hides and its tooltip is
    // cleared.
    DataSet* events = module_->EventTable;
    std::vector<BookingConflict> conflicts;
    if (events->state() == DataSet::State::Browse && !events->isEmpty()) {
        try {
            // Booking::fromDataSet reads the current event row, and the checker built for this
            // module returns the bookings that clash with it.
            conflicts = BookingConflictRules::checker(*module_).conflictsOf(Booking::fromDataSet(*events));
        } catch (const DatabaseError&) {
            // Only a mark: the page works on without it.
        }
    }
    // When there are conflicts, the tooltip reads "Booked twice:" followed by the text
    // BookingConflicts::describe makes of them.
    conflictMark_->setVisible(!conflicts.empty());
    conflictMark_->setToolTip(
        conflicts.empty() ? QString() : tr("Booked twice:\n") + BookingConflicts::describe(conflicts));
}

void TEventPage::loadClassrooms() {
    ActionGuard::run(this, [this] {
        // The trailing () calls the loader at once, so the drop-down holds the rows as read at
        // this call. The grid columns in the constructor are handed the loader itself.
        setChoices(QStringLiteral("Classroom"),
                   Choices::fromTable(module_, QStringLiteral("TrainingClndResources"),
                                      QStringLiteral("ResourceID"), QStringLiteral("Caption"))());
    });
}

void TEventPage::connectActions(Pickers* pickers) {
    RecordPage::connectActions(pickers);
    // The lambda captures this, so the current EventNo is read when List fires.
    connectList(
        [this, pickers] { return QVariant(pickers->PickEvent(dataSet()->text(QStringLiteral("EventNo")))); });
    DataSet* event = module_->EventTable;
    connectAdd(findChild<QToolButton*>(QStringLiteral("TraineesAddButton")), event,
               module_->EventTraineeTable, [this, pickers](DataSet& row) {
                   // TraineeRow::assignEmployee fills the new trainee row from the employee
                   // picked, using the module.
                   TraineeRow::assignEmployee(*module_, row, pickers->PickEmployee(QString()));
               });
    connectRemove(findChild<QToolButton*>(QStringLiteral("TraineesRemoveButton")),
                  module_->EventTraineeTable);
    connectAdd(findChild<QToolButton*>(QStringLiteral("ResourcesAddButton")), event,
               module_->EventResourceTable, [pickers](DataSet& row) {
                   // A new resource row takes its ResourceCode from the resource picker.
                   row.assignValue(QStringLiteral("ResourceCode"), pickers->PickResource());
               });
    connectRemove(findChild<QToolButton*>(QStringLiteral("ResourcesRemoveButton")),
                  module_->EventResourceTable);

    // Both buttons were registered with comesLater in the constructor. Each one is taken over
    // before its handler is connected.
    auto* create = findChild<QToolButton*>(QStringLiteral("CreateResourcesButton"));
    takeOver(create);
    connect(create, &QToolButton::clicked, this, &TEventPage::createResources);
    auto* appointment = findChild<QPushButton*>(QStringLiteral("CreateAppointmentButton"));
    takeOver(appointment);
    connect(appointment, &QPushButton::clicked, this, &TEventPage::createAppointment);
}

void TEventPage::createResources() {
    // The copy runs only after commitFields returns true.
    if (commitFields())
        ActionGuard::run(this, [this] { CourseResourceCopy::copyToEvent(*module_); });
}

void TEventPage::createAppointment() {
    DataSet* event = module_->EventTable;
    ActionGuard::run(this, [&] {
        // With no event row, no appointment is written and no message is shown.
        if (event->isEmpty())
            return;
        EventAppointment appointment(module_->database(), module_->dialect(), module_->prompt());
        // An empty appointmentFolder_ means the default folder from AppointmentFile.
        const QString folder =
            appointmentFolder_.isEmpty() ? AppointmentFile::defaultFolder() : appointmentFolder_;
        // An empty path from write means no file was written, so the opener is not tried.
        // Otherwise opener_ gets the file; this is the desktop handler unless setAppointmentOpener
        // replaced it. If opening fails, the user is told where the file was saved, with native
        // separators, so C:/Temp/event shows as C:\Temp\event on Windows.
        const QString path = appointment.write(EventDetails::fromCurrentRow(*event), folder);
        if (!path.isEmpty() && !opener_->open(path))
            module_->prompt().message(
                tr("No calendar program could open the invitation. It was saved as\n%1\n"
                   "Open it with your calendar or mail program to send it.")
                    .arg(QDir::toNativeSeparators(path)));
    });
}
