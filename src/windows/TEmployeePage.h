#pragma once

#include "windows/RecordPage.h"

class TTrainingDataModule;

// "Employee Information": one employee with the position history.
class TEmployeePage : public RecordPage {
    Q_OBJECT
public:
    TEmployeePage(TTrainingDataModule* module, QWidget* parent = nullptr);
    void connectActions(Pickers* pickers) override;

private:
    TTrainingDataModule* module_;
};
