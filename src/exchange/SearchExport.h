#pragma once

#include "domain/SearchStatements.h"
#include "exchange/ExportTable.h"

#include <vector>

// The columns a search page's export offers: every field of its working query, in the query's
// order, titled with its display name.
std::vector<ExportColumn> searchExportColumns(SearchStatements::Page page);
