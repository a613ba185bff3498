/*
 * Lays the template's pages out one below another on a single canvas, each band as a caption strip
 * with the band's area under it, and answers which band or object lies at a point or inside a
 * rectangle. The constructor computes every rectangle once into pages_ and bands_. The queries
 * read those rectangles and look objects up in the referenced template, so the template must
 * outlive the map, and a change to its pages, bands or margins needs a new map.
 */
#include "widgets/DesignCanvasMap.h"

namespace {

QRectF rectOf(const TemplateBox& box) {
    return QRectF(box.left, box.top, box.width, box.height);
}

} // namespace

// Example: top margin 1000, bands of height 2000 and 3000, bottom margin 1000. The captions go at
// y 1000 and 3450 and the areas at 1450 and 3900, so the page is 7900 high and the next page
// starts at 8900.
DesignCanvasMap::DesignCanvasMap(const ReportTemplate& layout) : layout_(layout) {
    double top = 0;
    for (int index = 0; index < int(layout.pages.size()); ++index) {
        const TemplatePage& page = layout.pages[size_t(index)];
        double y = top + page.margins.top;
        for (const TemplateBand& band : page.bands) {
            BandPlace place;
            place.band = {index, band.name};
            place.caption = QRectF(page.margins.left, y, page.printableWidth(), captionHeight);
            y += captionHeight;
            place.area = QRectF(page.margins.left, y, page.printableWidth(), band.height);
            y += band.height;
            bands_.push_back(place);
        }
        // y already includes this page's top offset, so subtracting top leaves the page's own
        // height.
        const double height = y + page.margins.bottom - top;
        pages_.push_back({index, QRectF(0, top, page.printedWidth(), height)});
        top += height + pageGap;
    }
}

QRectF DesignCanvasMap::extent() const {
    // Uniting into a null rectangle yields the pages' bounding box; with no pages the result stays
    // null.
    QRectF all;
    for (const PagePlace& page : pages_)
        all |= page.sheet;
    return all;
}

const DesignCanvasMap::BandPlace* DesignCanvasMap::placeOf(const DesignBandRef& band) const {
    for (const BandPlace& place : bands_)
        if (place.band == band)
            return &place;
    return nullptr;
}

QRectF DesignCanvasMap::boxOf(const DesignObjectRef& object) const {
    const BandPlace* place = placeOf(object.bandRef());
    const TemplateObject* found = DesignAddress::object(layout_, object);
    if (!place || !found)
        return {};
    // Object boxes are relative to the band, so they are shifted by the band area's corner.
    return rectOf(boundsOf(*found)).translated(place->area.topLeft());
}

std::optional<DesignBandRef> DesignCanvasMap::bandAt(QPointF point) const {
    for (const BandPlace& place : bands_)
        if (place.caption.contains(point) || place.area.contains(point))
            return place.band;
    return std::nullopt;
}

std::optional<DesignObjectRef> DesignCanvasMap::objectAt(QPointF point, double slack) const {
    for (const BandPlace& place : bands_) {
        // The band area is widened by the slack too, so a line lying on the band's edge can still
        // be hit from just outside.
        if (!place.area.adjusted(-slack, -slack, slack, slack).contains(point))
            continue;
        const TemplateBand* band = DesignAddress::band(layout_, place.band);
        // Objects are scanned from the back, so the later one, drawn over the others, wins.
        for (auto object = band->objects.rbegin(); object != band->objects.rend(); ++object) {
            const QRectF box = rectOf(boundsOf(*object)).translated(place.area.topLeft());
            if (box.adjusted(-slack, -slack, slack, slack).contains(point))
                return DesignObjectRef{place.band.page, place.band.band, nameOf(*object)};
        }
    }
    return std::nullopt;
}

std::vector<DesignObjectRef> DesignCanvasMap::objectsIn(const QRectF& rect) const {
    std::vector<DesignObjectRef> found;
    for (const BandPlace& place : bands_) {
        for (const DesignObjectRef& object : DesignAddress::objectsOf(layout_, place.band)) {
            const QRectF box = boxOf(object);
            // A line has no width or no height: meeting it is touching it.
            if (box.intersects(rect) || (rect.contains(box.topLeft()) && rect.contains(box.bottomRight())))
                found.push_back(object);
        }
    }
    return found;
}
