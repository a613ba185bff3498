#pragma once

#include "exchange/TableWriter.h"

// Tells progress after every 256 rows and after the last one; false when it says stop.
// Writers call it after each row they wrote.
inline bool progressAfter(const ExportRowProgress& progress, int rowsDone, int rowCount) {
    if (!progress || (rowsDone % 256 != 0 && rowsDone != rowCount))
        return true;
    return progress(rowsDone, rowCount);
}
