#pragma once

#include "reports/ReportTemplate.h"

#include <Qt>
#include <vector>

// Where a box being dragged or resized comes to rest. Other objects' edges within the
// tolerance win over the grid: lining up with a neighbour is what the person is after when one
// is that close. Each direction snaps on its own. Pure functions: the canvas shows the guides.
namespace DesignSnap {

struct Rules {
    int grid = 0;      // grid step; 0: no grid
    int tolerance = 0; // how near an edge must come to snap to another's
    std::vector<TemplateBox> others;
};

// A line the box now shares with another object: Qt::Vertical at x = position, or
// Qt::Horizontal at y = position.
struct Guide {
    Qt::Orientation orientation = Qt::Vertical;
    int position = 0;

    bool operator==(const Guide&) const = default;
};

struct Result {
    TemplateBox box;
    std::vector<Guide> guides; // vertical ones first, each position once, in ascending order
};

// A box being moved: it keeps its size.
Result moved(const TemplateBox& box, const Rules& rules);

// A box being resized by the given edges: only those move; the others stay where they are.
Result resized(const TemplateBox& box, Qt::Edges edges, const Rules& rules);

} // namespace DesignSnap
