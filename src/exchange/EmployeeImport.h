#pragma once

#include "exchange/FieldMatching.h"

#include <vector>

// The employee fields an import fills, under the names the person knows from the employee page,
// in the page's order; the key is required.
std::vector<ImportField> employeeImportFields();
