#pragma once

#include "engine/UserPrompt.h"

// The data layer's questions answered by nobody: benchmarks run without a person.
class SilentPrompt : public UserPrompt {
public:
    void message(const QString&) override {}
    void warning(const QString&) override {}
    bool confirm(const QString&) override { return false; }
    std::optional<QString> askText(const QString&, const QString&) override { return std::nullopt; }
};
