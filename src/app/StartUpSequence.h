#pragma once

#include "TrainingDatabase.h"
#include "access/SignedInUser.h"

#include <memory>

// The program's entry: the login window, then, only after a successful login, the data
// layer's connection and the main window, then the event loop.
class StartUpSequence {
public:
    int run();

private:
    SignedInUser signedInUser_;
    std::unique_ptr<TrainingDatabase> dataLayerConnection_;
};
