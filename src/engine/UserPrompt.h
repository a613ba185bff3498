#pragma once

#include <QString>
#include <optional>

// How the data layer speaks to the person at the workstation without knowing about widgets:
// the program plugs in message boxes, tests a scripted prompt that answers and records.
class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    // A plain message with an OK button.
    virtual void message(const QString& text) = 0;
    // A warning with an OK button.
    virtual void warning(const QString& text) = 0;
    // A warning question with Yes and No; true only for Yes.
    virtual bool confirm(const QString& text) = 0;
    // A question answered with a line of text; nothing when the person cancels.
    virtual std::optional<QString> askText(const QString& question, const QString& suggestion = {}) = 0;
};
