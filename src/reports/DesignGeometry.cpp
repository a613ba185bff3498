/*
 * Pure helpers for one object's placement: writing a box into any object kind, moving or resizing
 * a box by a drag delta, and turning an arrow key into a nudge offset.
 */
#include "reports/DesignGeometry.h"

#include <algorithm>

namespace DesignGeometry {

void setBounds(TemplateObject& object, TemplateBox box) {
    box.width = std::max(box.width, 0);
    box.height = std::max(box.height, 0);
    std::visit(
        [&box](auto& o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, TemplateLine>) {
                o.left = box.left;
                o.top = box.top;
                // A line keeps only its start and one length, so the other dimension of the box is
                // dropped: a horizontal line given a 100x30 box gets length 100.
                o.length = o.orientation == Qt::Horizontal ? box.width : box.height;
            } else {
                o.box = box;
            }
        },
        object);
}

TemplateBox resized(const TemplateBox& box, Qt::Edges edges, int dx, int dy) {
    int left = box.left;
    int right = box.right();
    int top = box.top;
    int bottom = box.bottom();
    // Each moved edge is clamped at the opposite edge, so the size never goes negative. With left
    // 0, right 100 and dx 150 on LeftEdge, left becomes 100 and the width 0.
    if (edges & Qt::LeftEdge)
        left = std::min(left + dx, right);
    if (edges & Qt::RightEdge)
        right = std::max(right + dx, left);
    if (edges & Qt::TopEdge)
        top = std::min(top + dy, bottom);
    if (edges & Qt::BottomEdge)
        bottom = std::max(bottom + dy, top);
    return {left, top, right - left, bottom - top};
}

TemplateBox moved(const TemplateBox& box, int dx, int dy) {
    return {box.left + dx, box.top + dy, box.width, box.height};
}

// The int key is compared with Qt::Key values; the step is picked before the switch, so any other
// key still returns (0, 0).
QPoint nudgeOffset(int key, bool large, int smallStep, int largeStep) {
    const int step = large ? largeStep : smallStep;
    switch (key) {
    case Qt::Key_Left:
        return {-step, 0};
    case Qt::Key_Right:
        return {step, 0};
    case Qt::Key_Up:
        return {0, -step};
    case Qt::Key_Down:
        return {0, step};
    default:
        return {};
    }
}

} // namespace DesignGeometry
