#pragma once
// Right way: a window uses the domain and the engine.
#include "domain/Rule.h"
#include "engine/Store.h"
#include <QWidget>
