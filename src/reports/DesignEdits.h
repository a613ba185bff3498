#pragma once

#include "reports/DesignArrange.h"
#include "reports/DesignChange.h"
#include "reports/DesignProperties.h"

#include <Qt>
#include <vector>

// The edits of a template's objects, one change each for the designer's undo stack. Each reads
// the template as it stands and leaves it untouched; objects named that are not there are
// passed over. Lengths are hundredths of a millimetre (DesignUnits converts millimetres).
namespace DesignEdits {

enum class ObjectKind { Memo, Line, Rectangle, Picture };

// A change that adds objects, and how they are named.
struct Addition {
    DesignChange change;
    std::vector<DesignObjectRef> objects;
};

// A new object in the box, named after its kind ("Memo3"). A line lies along the box's longer
// side; a rectangle has a frame all round.
Addition add(const ReportTemplate& layout, const DesignBandRef& band, ObjectKind kind,
             const TemplateBox& box);

// Copies of objects put into a band where they stood. A name that is already taken is replaced
// by a new one for its kind. When they would land exactly on objects of their kind already
// there (pasted where they were copied from), they go `offset` further right and down, again
// while that is still so.
Addition paste(const ReportTemplate& layout, const DesignBandRef& band, std::vector<TemplateObject> objects,
               int offset = 200);

DesignChange remove(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects);

// Moving or resizing by the mouse: pass one merge key per drag to make it one undo step.
DesignChange move(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects, int dx, int dy,
                  const QString& mergeKey = {});
DesignChange resize(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects,
                    Qt::Edges edges, int dx, int dy, const QString& mergeKey = {});

// Each object into its box (boxes in the order of the objects): position and size typed into
// the property panel, or dropped after snapping.
DesignChange place(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects,
                   const std::vector<TemplateBox>& boxes, const QString& text);

DesignChange align(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects,
                   DesignArrange::Alignment alignment);
DesignChange sameSize(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects,
                      DesignArrange::Size size);

DesignChange setProperties(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects,
                           const DesignProperties& properties);

// The objects' bounds, in their order, leaving out those not there.
std::vector<TemplateBox> boundsOf(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects);

} // namespace DesignEdits
