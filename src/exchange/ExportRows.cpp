#include "exchange/ExportRows.h"

#include <QCoreApplication>

namespace ExportRows {

namespace {
constexpr int rowsBetweenReports = 250;
}

bool forEach(const ExportTable& table, const ExportRowProgress& progress,
             const std::function<void(int row)>& writeRow) {
    const int count = table.rowCount();
    for (int row = 0; row < count; ++row) {
        writeRow(row);
        const int done = row + 1;
        if (progress && done % rowsBetweenReports == 0 && done < count && !progress(done, count))
            return false;
    }
    return !progress || progress(count, count);
}

QString stoppedText() {
    return QCoreApplication::translate("ExportRows", "The export was stopped.");
}

} // namespace ExportRows
