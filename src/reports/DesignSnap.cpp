/*
 * Snaps a dragged or resized box, in x and y separately. For each direction, shiftFor first looks
 * for the smallest shift within tolerance that puts one of the box's coordinates onto an edge of
 * another box; only when there is none does it round the first coordinate to the grid. Once the
 * box has moved, guides are collected for each of its coordinates that now exactly equals some
 * other edge. moved shifts the whole box and keeps its size; resized snaps only the dragged edges,
 * then stops them from crossing.
 */
#include "reports/DesignSnap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace DesignSnap {

namespace {

// The edges of the others along one direction: left and right, or top and bottom.
std::vector<int> edgesAlong(const Rules& rules, Qt::Orientation guideOrientation) {
    // Vertical guides run along x, so they gather left and right edges; horizontal ones gather top
    // and bottom. Duplicates are kept.
    std::vector<int> edges;
    for (const TemplateBox& other : rules.others) {
        if (guideOrientation == Qt::Vertical) {
            edges.push_back(other.left);
            edges.push_back(other.right());
        } else {
            edges.push_back(other.top);
            edges.push_back(other.bottom());
        }
    }
    return edges;
}

// The shift that brings one of `own` onto one of `edges`, the smallest within the tolerance.
std::optional<int> edgeShift(const std::vector<int>& own, const std::vector<int>& edges, int tolerance) {
    // The strict < keeps the first candidate at a given distance. With own {100, 300}, edges {95,
    // 305} and tolerance 10, shifts -5 and +5 tie, and -5 wins. With tolerance 0 only an exact
    // match (shift 0) qualifies, and that still blocks the grid snap.
    std::optional<int> best;
    for (int mine : own)
        for (int edge : edges) {
            const int shift = edge - mine;
            if (std::abs(shift) <= tolerance && (!best || std::abs(shift) < std::abs(*best)))
                best = shift;
        }
    return best;
}

int gridShift(int position, int grid) {
    if (grid <= 0)
        return 0;
    // Ties round away from zero: 150 on a 100 grid becomes 200 (shift +50), and -150 becomes -200.
    // The long long product stays in range before the difference is taken.
    const long long snapped = std::llround(double(position) / grid) * grid;
    return int(snapped - position);
}

// The shift for the given coordinates of the box along one direction: onto another's edge,
// else the first coordinate onto the grid.
int shiftFor(const std::vector<int>& own, const Rules& rules, Qt::Orientation guideOrientation) {
    if (own.empty())
        return 0;
    // An edge match beats the grid. On a move only left or top is rounded to the grid, and right
    // or bottom follows by the box's size.
    if (const auto shift = edgeShift(own, edgesAlong(rules, guideOrientation), rules.tolerance))
        return *shift;
    return gridShift(own.front(), rules.grid);
}

// Only exact equality makes a guide, so a box snapped to the grid still shows a guide if it lands
// exactly on another box's edge.
void addGuides(Result& result, Qt::Orientation orientation, const std::vector<int>& own, const Rules& rules) {
    const std::vector<int> edges = edgesAlong(rules, orientation);
    std::vector<int> shared;
    for (int mine : own)
        if (std::find(edges.begin(), edges.end(), mine) != edges.end())
            shared.push_back(mine);
    std::sort(shared.begin(), shared.end());
    // Sorting and removing duplicates gives each position once, in ascending order, as Result
    // promises; vertical guides come first because addAllGuides adds them first.
    shared.erase(std::unique(shared.begin(), shared.end()), shared.end());
    for (int position : shared)
        result.guides.push_back({orientation, position});
}

void addAllGuides(Result& result, const std::vector<int>& ownX, const std::vector<int>& ownY,
                  const Rules& rules) {
    addGuides(result, Qt::Vertical, ownX, rules);
    addGuides(result, Qt::Horizontal, ownY, rules);
}

} // namespace

Result moved(const TemplateBox& box, const Rules& rules) {
    Result result{box, {}};
    // x and y snap separately; guides are then taken from where the box came to rest, not where it
    // was dragged to.
    result.box.left += shiftFor({box.left, box.right()}, rules, Qt::Vertical);
    result.box.top += shiftFor({box.top, box.bottom()}, rules, Qt::Horizontal);
    addAllGuides(result, {result.box.left, result.box.right()}, {result.box.top, result.box.bottom()}, rules);
    return result;
}

Result resized(const TemplateBox& box, Qt::Edges edges, const Rules& rules) {
    int left = box.left;
    int right = box.right();
    int top = box.top;
    int bottom = box.bottom();
    // Each dragged edge snaps on its own, as a one-coordinate list, so it can catch an edge or the
    // grid without regard to its opposite edge.
    const auto snapEdge = [&rules](int& edge, Qt::Orientation orientation) {
        edge += shiftFor({edge}, rules, orientation);
    };
    if (edges & Qt::LeftEdge)
        snapEdge(left, Qt::Vertical);
    if (edges & Qt::RightEdge)
        snapEdge(right, Qt::Vertical);
    if (edges & Qt::TopEdge)
        snapEdge(top, Qt::Horizontal);
    if (edges & Qt::BottomEdge)
        snapEdge(bottom, Qt::Horizontal);
    // An edge never passes the one opposite.
    if (edges & Qt::LeftEdge)
        left = std::min(left, right);
    else
        right = std::max(right, left);
    // When both opposite edges are dragged, the left or top one gives way: top 510 and bottom 500
    // give top 500 and height 0, just as in x.
    if (edges & Qt::TopEdge)
        top = std::min(top, bottom);
    else
        bottom = std::max(bottom, top);
    // Guides only for the edges that moved, where they came to rest.
    std::vector<int> movingX;
    std::vector<int> movingY;
    if (edges & Qt::LeftEdge)
        movingX.push_back(left);
    if (edges & Qt::RightEdge)
        movingX.push_back(right);
    if (edges & Qt::TopEdge)
        movingY.push_back(top);
    if (edges & Qt::BottomEdge)
        movingY.push_back(bottom);
    // The box is rebuilt from the clamped edges, so its width and height are never negative.
    Result result{{left, top, right - left, bottom - top}, {}};
    addAllGuides(result, movingX, movingY, rules);
    return result;
}

} // namespace DesignSnap
