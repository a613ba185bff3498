#pragma once

#include "reports/TablePages.h"

class ResultGrid;

// The result grid as it stands on screen, as a table to print: its shown columns in their order
// and widths, and every line it shows in its order, group lines with their value and count and
// the rows of the groups that are open.
namespace GridPrintout {
PrintedTable tableOf(const ResultGrid& grid);
}
