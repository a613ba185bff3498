#pragma once

#include "engine/UserPrompt.h"

class DataSet;

// Where a window asks and tells the person about its data set: through the data set's prompt,
// as the data layer's own rules do, so that tests meet every message in one place. Message
// boxes over the active window when the data set has none.
UserPrompt& promptFor(const DataSet* dataSet);
