#pragma once

#include "engine/ResultView.h"

#include <QString>
#include <vector>

class ResultModel;

// The active filters of a grid in words, for the line under it: "[Course] = 'Word' and
// [Final] > 50", values written as the grid shows them.
namespace FilterDescription {
QString describe(const ResultModel& model, const std::vector<ResultView::ColumnFilter>& filters);
}
