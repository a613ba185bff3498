#pragma once

#include "exchange/TableWriter.h"

// Tells progress after every 256 rows and after the last one; false when it says stop.
inline bool tellRowsDone(const ExportRowProgress& progress, int done, int count) {
    if (!progress || (done % 256 != 0 && done != count))
        return true;
    return progress(done, count);
}
