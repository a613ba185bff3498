#pragma once

#include "domain/SignedInUser.h"
#include "domain/TTrainingDataModule.h"
#include "i18n/MsgLangRes.h"
#include "settings/TrainingDatabase.h"
#include "widgets/MessageBoxPrompt.h"

#include <memory>

// The program's entry: the login window, then, only after a successful login, the data
// layer's connection and the main window, then the event loop.
class StartUpSequence {
public:
    int run();

private:
    bool createDataLayer(const QString& settingsPath);

    SignedInUser signedInUser_;
    // The main window's message table, which serves the whole program.
    MsgLangRes messages_;
    MessageBoxPrompt prompt_;
    std::unique_ptr<TrainingDatabase> dataLayerConnection_;
    std::unique_ptr<TTrainingDataModule> dataModule_;
};
