#pragma once

#include "engine/UserPrompt.h"

#include <QPointer>
#include <QWidget>

// The data layer's questions and messages as message boxes over the active window.
class MessageBoxPrompt : public UserPrompt {
public:
    explicit MessageBoxPrompt(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const QString& text) override;
    void warning(const QString& text) override;
    bool confirm(const QString& text) override;
    std::optional<QString> askText(const QString& question, const QString& suggestion = {}) override;

private:
    QWidget* owner() const;

    QPointer<QWidget> parent_;
};
