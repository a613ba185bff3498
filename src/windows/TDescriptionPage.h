#pragma once

#include "windows/RecordPage.h"

class TTrainingDataModule;

// The plain pages of the descriptive tables: one group of fields over one data set.
class TDescriptionPage : public RecordPage {
    Q_OBJECT
public:
    enum class Kind { Classrooms, Instructors, Resources, TrainingTypes, EventTypes, Departments };

    TDescriptionPage(Kind kind, TTrainingDataModule* module, QWidget* parent = nullptr);
    void connectActions(Pickers* pickers) override;

private:
    Kind kind_;
};

// "Positions": a position with the courses it requires.
class TPositionPage : public RecordPage {
    Q_OBJECT
public:
    TPositionPage(TTrainingDataModule* module, QWidget* parent = nullptr);
    void connectActions(Pickers* pickers) override;

private:
    TTrainingDataModule* module_;
};
