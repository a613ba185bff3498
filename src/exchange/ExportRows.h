#pragma once

#include "exchange/ExportTable.h"
#include "exchange/TableWriter.h"

#include <QString>
#include <functional>

// The row loop every writer shares: each row in the table's order, progress told every few
// hundred rows and once after the last (an empty table included).
namespace ExportRows {

// False as soon as progress says stop; the rows written so far stay written.
bool forEach(const ExportTable& table, const ExportRowProgress& progress,
             const std::function<void(int row)>& writeRow);

// The reason a writer gives when progress stopped it.
QString stoppedText();

} // namespace ExportRows
