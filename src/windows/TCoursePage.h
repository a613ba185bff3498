#pragma once

#include "windows/RecordPage.h"

class TTrainingDataModule;

// "Training Courses": one course with its goals, action steps and resources.
class TCoursePage : public RecordPage {
    Q_OBJECT
public:
    TCoursePage(TTrainingDataModule* module, QWidget* parent = nullptr);
    void connectActions(Pickers* pickers) override;

private:
    TTrainingDataModule* module_;
};
