#pragma once

#include "widgets/ResultGrid.h"

#include <memory>
#include <vector>

class QWidget;

// Print and Export of a page that shows rows of its own in a result grid (costs, conflicts,
// history): the grid as it stands in the report preview, the rows through the export wizard
// with the grid's column titles.
namespace ResultActions {
void print(const ResultGrid& grid, const QString& title, QWidget* parent);
void exportRows(std::shared_ptr<const ResultStore> rows, const std::vector<ResultGrid::Column>& columns,
                const QString& title, const QString& userName, QWidget* parent);
} // namespace ResultActions
