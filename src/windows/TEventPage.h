#pragma once

#include "windows/RecordPage.h"

class TTrainingDataModule;

// "Training Events": one event with its trainees and its supplies and resources.
class TEventPage : public RecordPage {
    Q_OBJECT
public:
    TEventPage(TTrainingDataModule* module, QWidget* parent = nullptr);
    // Refills the classroom drop-down from the classrooms table.
    void loadClassrooms();
    void connectActions(Pickers* pickers) override;

private:
    void createResources();
    void createAppointment();

    TTrainingDataModule* module_;
};
