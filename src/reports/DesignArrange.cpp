/*
 * Computes new boxes for a selection without touching any template. united gives the bounding box.
 * aligned moves each box's left or top to an edge or centre of that bounding box and keeps its
 * size. sameSize copies the first box's width, height or both to every box. Results keep the
 * input's order and count, so callers can pair them with objects by index.
 */
#include "reports/DesignArrange.h"

#include <algorithm>

namespace DesignArrange {

TemplateBox united(const std::vector<TemplateBox>& boxes) {
    if (boxes.empty())
        return {};
    // Starting from the first box rather than from zero keeps a selection away from the origin
    // from being stretched to include it.
    int left = boxes.front().left;
    int top = boxes.front().top;
    int right = boxes.front().right();
    int bottom = boxes.front().bottom();
    for (const TemplateBox& box : boxes) {
        left = std::min(left, box.left);
        top = std::min(top, box.top);
        right = std::max(right, box.right());
        bottom = std::max(bottom, box.bottom());
    }
    // Converts edges back to left, top, width, height: boxes (0,0,10,10) and (20,5,10,10) give
    // (0,0,30,15).
    return {left, top, right - left, bottom - top};
}

std::vector<TemplateBox> aligned(const std::vector<TemplateBox>& boxes, Alignment alignment) {
    const TemplateBox around = united(boxes);
    // Centres in doubled coordinates, so an odd size does not round two ways.
    const int middleX2 = 2 * around.left + around.width;
    const int middleY2 = 2 * around.top + around.height;
    std::vector<TemplateBox> result = boxes;
    for (TemplateBox& box : result) {
        switch (alignment) {
        case Alignment::Left:
            box.left = around.left;
            break;
        case Alignment::Right:
            // Puts the box's right edge on the bounding box's right edge, whatever its width.
            box.left = around.right() - box.width;
            break;
        case Alignment::Top:
            box.top = around.top;
            break;
        case Alignment::Bottom:
            box.top = around.bottom() - box.height;
            break;
        case Alignment::HorizontalCentres:
            box.left = (middleX2 - box.width) / 2;
            break;
        case Alignment::VerticalCentres:
            box.top = (middleY2 - box.height) / 2;
            break;
        }
    }
    return result;
}

std::vector<TemplateBox> sameSize(const std::vector<TemplateBox>& boxes, Size size) {
    std::vector<TemplateBox> result = boxes;
    if (result.empty())
        return result;
    // The first box stays as it was, because it already has the model's size.
    const TemplateBox model = result.front();
    for (TemplateBox& box : result) {
        // Width changes only widths, Height only heights, Both both.
        if (size != Size::Height)
            box.width = model.width;
        if (size != Size::Width)
            box.height = model.height;
    }
    return result;
}

} // namespace DesignArrange
