#pragma once

#include "domain/SignedInUser.h"
#include "domain/TTrainingDataModule.h"
#include "i18n/LanguageSession.h"
#include "i18n/MsgLangRes.h"
#include "settings/TrainingDatabase.h"
#include "widgets/MessageBoxPrompt.h"

#include <memory>

// The program's entry: the login window, then, only after a successful login, the data
// layer's connection and the main window, then the event loop.
class StartUpSequence {
public:
    int run();
    // The name the program goes by. No display name: the desktop would add it to every
    // caption ("Zorvek Skillory 3.5 — Skillory"); message boxes take the application name.
    static void nameApplication();

private:
    bool createDataLayer(const QString& settingsPath);

    SignedInUser signedInUser_;
    // The main window's message table, which serves the whole program.
    MsgLangRes messages_;
    MessageBoxPrompt prompt_;
    std::unique_ptr<TrainingDatabase> dataLayerConnection_;
    std::unique_ptr<TTrainingDataModule> dataModule_;
    std::unique_ptr<LanguageSession> languageSession_;
};
