#pragma once

#include "engine/UserPrompt.h"

#include <QStringList>
#include <deque>
#include <optional>

// Answers the data layer's questions from a script and records everything it was shown,
// as "message: ...", "warning: ...", "confirm: ..." and "ask: ..." lines.
class ScriptedPrompt : public UserPrompt {
public:
    void message(const QString& text) override { shown << QStringLiteral("message: ") + text; }
    void warning(const QString& text) override { shown << QStringLiteral("warning: ") + text; }
    bool confirm(const QString& text) override {
        shown << QStringLiteral("confirm: ") + text;
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<QString> askText(const QString& question, const QString& suggestion = {}) override {
        Q_UNUSED(suggestion);
        shown << QStringLiteral("ask: ") + question;
        if (textAnswers.empty())
            return std::nullopt;
        const std::optional<QString> answer = textAnswers.front();
        textAnswers.pop_front();
        return answer;
    }

    QStringList shown;
    std::deque<bool> answers;                       // Yes when empty
    std::deque<std::optional<QString>> textAnswers; // Cancel when empty
};
