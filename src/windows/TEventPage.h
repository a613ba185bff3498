#pragma once

#include "widgets/DesktopAppointmentOpener.h"
#include "windows/RecordPage.h"

class QLabel;
class TTrainingDataModule;

// "Training Events": one event with its trainees and its supplies and resources.
class TEventPage : public RecordPage {
    Q_OBJECT
public:
    TEventPage(TTrainingDataModule* module, QWidget* parent = nullptr);
    // Refills the classroom drop-down from the classrooms table.
    void loadClassrooms();
    void connectActions(Pickers* pickers) override;
    // Shows the warning mark while the current event books a classroom or instructor twice.
    void updateConflictMark();
    QLabel* conflictMark() const { return conflictMark_; }
    // Where "Create Appointment" hands its file (the desktop's handler unless set) and into
    // which folder it writes it (the documents folder unless set).
    void setAppointmentOpener(AppointmentOpener* opener) { opener_ = opener ? opener : &desktopOpener_; }
    void setAppointmentFolder(const QString& folder) { appointmentFolder_ = folder; }

private:
    void createResources();
    void createAppointment();

    TTrainingDataModule* module_;
    DesktopAppointmentOpener desktopOpener_;
    AppointmentOpener* opener_ = &desktopOpener_;
    QString appointmentFolder_;
    QLabel* conflictMark_ = nullptr;
};
