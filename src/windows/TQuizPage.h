#pragma once

#include "windows/RecordPage.h"

class TTrainingDataModule;

// "Quiz Descriptions": one quiz, its questions and the current question's answer choices.
class TQuizPage : public RecordPage {
    Q_OBJECT
public:
    TQuizPage(TTrainingDataModule* module, QWidget* parent = nullptr);
    void connectActions(Pickers* pickers) override;

private:
    TTrainingDataModule* module_;
};
