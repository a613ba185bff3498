#pragma once

#include "windows/RecordPage.h"

class TTrainingDataModule;

// "Training Requests": one request with its approvals.
class TRequestPage : public RecordPage {
    Q_OBJECT
public:
    TRequestPage(TTrainingDataModule* module, QWidget* parent = nullptr);
    void connectActions(Pickers* pickers) override;

private:
    TTrainingDataModule* module_;
};
