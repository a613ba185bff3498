#pragma once

#include "engine/UserPrompt.h"

// A client's user: says yes to every question (deleting, storing despite a booking conflict)
// and remembers the last thing it was told, so a refusal's reason can be told apart.
class LoadPrompt : public UserPrompt {
public:
    void message(const QString& text) override { last_ = text; }
    void warning(const QString& text) override { last_ = text; }
    bool confirm(const QString&) override { return true; }
    std::optional<QString> askText(const QString&, const QString&) override { return std::nullopt; }

    const QString& lastShown() const { return last_; }
    void forget() { last_.clear(); }

private:
    QString last_;
};
