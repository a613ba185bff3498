#pragma once

#include "reports/ReportTemplate.h"

#include <vector>

// Lining up a selection. Edges go to the outermost edge of the selection (Left: the leftmost
// left edge); centres go to the centre of the box around the whole selection. Sizes are taken
// from the first box: the object selected first is the one the others follow.
namespace DesignArrange {

enum class Alignment {
    Left,
    Right,
    Top,
    Bottom,
    HorizontalCentres, // centres on one vertical line
    VerticalCentres,   // centres on one horizontal line
};

enum class Size { Width, Height, Both };

std::vector<TemplateBox> aligned(const std::vector<TemplateBox>& boxes, Alignment alignment);
std::vector<TemplateBox> sameSize(const std::vector<TemplateBox>& boxes, Size size);

// The smallest box holding all of them; an empty box for none.
TemplateBox united(const std::vector<TemplateBox>& boxes);

} // namespace DesignArrange
