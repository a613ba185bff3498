/*
 * Calls a writer's per-row callback for every row of an export table in order, and checks progress
 * through progressAfter after each row. It stops early when progress declines.
 */
#include "exchange/ExportRows.h"

#include "exchange/RowProgress.h"

#include <QCoreApplication>

namespace ExportRows {

bool forEach(const ExportTable& table, const ExportRowProgress& progress,
             const std::function<void(int row)>& writeRow) {
    const int count = table.rowCount();
    for (int row = 0; row < count; ++row) {
        writeRow(row);
        // The check comes after each row, so the row written just before a stop is already in the
        // output.
        if (!progressAfter(progress, row + 1, count))
            return false;
    }
    // An empty table is reported done once too.
    return count > 0 || !progress || progress(0, 0);
}

QString stoppedText() {
    return QCoreApplication::translate("ExportRows", "The export was stopped.");
}

} // namespace ExportRows
