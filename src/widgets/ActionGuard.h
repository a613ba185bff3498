#pragma once

#include <functional>

class QWidget;

// Runs an action a person started (a button, a key, a typed character). Every failure stops
// here, so no exception ever reaches Qt's event loop: a refusal ends quietly (its message was
// shown), a database or value error shows its text. True when the action went through.
namespace ActionGuard {
bool run(QWidget* parent, const std::function<void()>& action);
}
