#pragma once

#include "exchange/ExportTable.h"

#include <vector>

// How wide each column's content runs, in characters: the longest line of its title and of the
// texts of its values in the first rows, which stand for the rest. Spreadsheets and documents
// turn these into column widths of their own units.
std::vector<int> contentWidths(const ExportTable& table, int sampledRows = 200);
