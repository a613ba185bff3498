#pragma once

#include "reports/ReportTemplate.h"

#include <QPoint>
#include <Qt>

// Placing one object: its bounds as the designer sees them, whatever its kind keeps.
namespace DesignGeometry {

// Puts the object in the box. A line keeps its orientation: its length follows the box's width
// (horizontal) or height (vertical). Negative sizes become 0.
void setBounds(TemplateObject& object, TemplateBox box);

// The box with the given edges moved by dx (left, right) and dy (top, bottom); an edge moved
// past the opposite one stops there.
TemplateBox resized(const TemplateBox& box, Qt::Edges edges, int dx, int dy);

TemplateBox moved(const TemplateBox& box, int dx, int dy);

// The offset one arrow key press moves a selection by: Qt::Key_Left, Key_Right, Key_Up or
// Key_Down, by the large step when `large` (Shift held), else the small one. (0, 0) for any
// other key.
QPoint nudgeOffset(int key, bool large, int smallStep, int largeStep);

} // namespace DesignGeometry
