/*
 * Each public function builds a DesignChange through DesignChangeBuilder on a copy of the template
 * and returns it for DesignDocument::apply. Objects are addressed by DesignObjectRef, and refs
 * that do not resolve are skipped. add and paste go through addAll, which renames objects whose
 * names are empty or taken. align and sameSize filter refs with present, compute boxes with
 * DesignArrange and write them back in place by index. move and resize pass a merge key so the
 * steps of one drag can join into one undo step.
 */
#include "reports/DesignEdits.h"

#include "reports/DesignGeometry.h"

#include <QCoreApplication>
#include <algorithm>
#include <functional>

namespace DesignEdits {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ReportDesigner", text);
}

// Leaves out the objects that are not there, so that boxes and objects stay paired.
std::vector<DesignObjectRef> present(const ReportTemplate& layout,
                                     const std::vector<DesignObjectRef>& objects) {
    // DesignArrange returns one box per box it gets, and place pairs boxes with refs by index. A
    // missing ref left in would shift every later box onto the wrong object.
    std::vector<DesignObjectRef> found;
    for (const DesignObjectRef& ref : objects)
        if (DesignAddress::object(layout, ref))
            found.push_back(ref);
    return found;
}

// One change that does the same to every object named.
DesignChange forEach(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects,
                     const QString& text, const std::function<void(TemplateObject&)>& edit,
                     const QString& mergeKey = {}) {
    DesignChangeBuilder builder(layout, text);
    // If no named object exists, nothing is edited and take returns an empty change.
    for (const DesignObjectRef& ref : objects)
        if (TemplateObject* object = builder.object(ref))
            edit(*object);
    return builder.take(mergeKey);
}

TemplateObject newObject(ObjectKind kind, const TemplateBox& box) {
    switch (kind) {
    case ObjectKind::Memo:
        return TemplateMemo{};
    case ObjectKind::Line: {
        TemplateLine line;
        // Orientation follows the box shape: 100×2 is horizontal, 2×100 vertical, and a square is
        // horizontal.
        line.orientation = box.width >= box.height ? Qt::Horizontal : Qt::Vertical;
        return line;
    }
    case ObjectKind::Rectangle: {
        TemplateRectangle rectangle;
        // All four sides are set, so a new rectangle shows a full frame.
        rectangle.frame.sides = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
        return rectangle;
    }
    case ObjectKind::Picture:
        return TemplatePicture{};
    }
    return TemplateMemo{};
}

QString additionText(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Memo:
        return tr("Add memo");
    case ObjectKind::Line:
        return tr("Add line");
    case ObjectKind::Rectangle:
        return tr("Add rectangle");
    case ObjectKind::Picture:
        return tr("Add picture");
    }
    return {};
}

void rename(TemplateObject& object, const QString& name) {
    // The generic lambda requires every alternative of the variant to have a name member.
    std::visit([&name](auto& o) { o.name = name; }, object);
}

// A copy counts as landing on another only with the same kind and identical bounds; partial
// overlap does not count.
bool landsOnAnother(const TemplateBand& band, const std::vector<TemplateObject>& objects) {
    for (const TemplateObject& mine : objects)
        for (const TemplateObject& there : band.objects)
            if (mine.index() == there.index() && boundsOf(mine) == boundsOf(there))
                return true;
    return false;
}

// Puts the objects into the band under free names; returns their names.
std::vector<DesignObjectRef> addAll(DesignChangeBuilder& builder, const DesignBandRef& ref,
                                    std::vector<TemplateObject> objects) {
    std::vector<DesignObjectRef> added;
    for (TemplateObject& object : objects) {
        const QString name = nameOf(object);
        // Checked against the copy, which already holds objects added earlier in this loop. Two
        // pasted objects both named "Memo1" therefore end up under different names.
        if (name.isEmpty() || DesignNames::isTaken(builder.current(), name))
            rename(object, DesignNames::unique(builder.current(), DesignNames::prefixOf(object)));
        // Fetched through the builder each time so the page is recorded as touched; a missing band
        // gives an empty list.
        TemplateBand* band = builder.band(ref);
        if (!band)
            return {};
        band->objects.push_back(std::move(object));
        added.push_back({ref.page, ref.band, nameOf(band->objects.back())});
    }
    return added;
}

} // namespace

// The leading :: picks the global boundsOf for one object. Missing refs are skipped, so the result
// can be shorter than the input.
std::vector<TemplateBox> boundsOf(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects) {
    std::vector<TemplateBox> boxes;
    for (const DesignObjectRef& ref : objects)
        if (const TemplateObject* object = DesignAddress::object(layout, ref))
            boxes.push_back(::boundsOf(*object));
    return boxes;
}

Addition add(const ReportTemplate& layout, const DesignBandRef& band, ObjectKind kind,
             const TemplateBox& box) {
    TemplateObject object = newObject(kind, box);
    // newObject reads the box only to choose a line's orientation; the bounds themselves are set
    // here.
    DesignGeometry::setBounds(object, box);
    DesignChangeBuilder builder(layout, additionText(kind));
    Addition addition;
    addition.objects = addAll(builder, band, {std::move(object)});
    addition.change = builder.take();
    return addition;
}

Addition paste(const ReportTemplate& layout, const DesignBandRef& band, std::vector<TemplateObject> objects,
               int offset) {
    Addition addition;
    const TemplateBand* target = DesignAddress::band(layout, band);
    // A missing band or nothing to paste gives an empty addition and an empty change.
    if (!target || objects.empty())
        return addition;
    // Bounded: a band holds few objects, and each round moves every copy off the spot it had.
    for (int round = 0; round < 100 && offset > 0 && landsOnAnother(*target, objects); ++round)
        for (TemplateObject& object : objects)
            DesignGeometry::setBounds(object, DesignGeometry::moved(::boundsOf(object), offset, offset));
    DesignChangeBuilder builder(layout, tr("Paste"));
    addition.objects = addAll(builder, band, std::move(objects));
    addition.change = builder.take();
    return addition;
}

DesignChange remove(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects) {
    DesignChangeBuilder builder(layout, tr("Delete"));
    for (const DesignObjectRef& ref : objects) {
        TemplateBand* band = builder.band(ref.bandRef());
        // Looking each object up by name, rather than by a stored index, keeps later refs correct
        // after earlier erasures shift the indexes; missing ones are skipped.
        const int index = band ? DesignAddress::objectIndex(*band, ref.name) : -1;
        if (index >= 0)
            band->objects.erase(band->objects.begin() + index);
    }
    return builder.take();
}

DesignChange move(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects, int dx, int dy,
                  const QString& mergeKey) {
    return forEach(
        layout, objects, tr("Move"),
        [dx, dy](TemplateObject& object) {
            DesignGeometry::setBounds(object, DesignGeometry::moved(::boundsOf(object), dx, dy));
        },
        mergeKey);
}

DesignChange resize(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects,
                    Qt::Edges edges, int dx, int dy, const QString& mergeKey) {
    return forEach(
        layout, objects, tr("Resize"),
        [edges, dx, dy](TemplateObject& object) {
            DesignGeometry::setBounds(object, DesignGeometry::resized(::boundsOf(object), edges, dx, dy));
        },
        mergeKey);
}

DesignChange place(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects,
                   const std::vector<TemplateBox>& boxes, const QString& text) {
    DesignChangeBuilder builder(layout, text);
    // Pairs refs and boxes by index, up to the shorter list.
    for (size_t i = 0; i < objects.size() && i < boxes.size(); ++i)
        if (TemplateObject* object = builder.object(objects[i]))
            DesignGeometry::setBounds(*object, boxes[i]);
    return builder.take();
}

DesignChange align(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects,
                   DesignArrange::Alignment alignment) {
    const std::vector<DesignObjectRef> found = present(layout, objects);
    // The same filtered list feeds both boundsOf and place, so box i belongs to ref i.
    return place(layout, found, DesignArrange::aligned(boundsOf(layout, found), alignment), tr("Align"));
}

DesignChange sameSize(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects,
                      DesignArrange::Size size) {
    const std::vector<DesignObjectRef> found = present(layout, objects);
    return place(layout, found, DesignArrange::sameSize(boundsOf(layout, found), size), tr("Same size"));
}

DesignChange setProperties(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects,
                           const DesignProperties& properties) {
    return forEach(layout, objects, tr("Change properties"),
                   [&properties](TemplateObject& object) { properties.applyTo(object); });
}

} // namespace DesignEdits
