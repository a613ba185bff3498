#pragma once

#include "exchange/TableWriter.h"

// Tells progress after every few hundred rows and after the last one; false when it said stop.
// Writers call it after each row they wrote.
inline bool progressAfter(const ExportRowProgress& progress, int rowsDone, int rowCount) {
    constexpr int step = 256;
    return (rowsDone % step != 0 && rowsDone != rowCount) || progress(rowsDone, rowCount);
}
