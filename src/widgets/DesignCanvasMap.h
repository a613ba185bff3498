#pragma once

#include "reports/DesignAddress.h"

#include <QPointF>
#include <QRectF>
#include <Qt>
#include <optional>
#include <vector>

// Where the designer's canvas draws each page and band, in hundredths of a millimetre: pages
// one under the other, each band below a caption strip that names it. Answers what lies under
// a point of the canvas.
class DesignCanvasMap {
public:
    static constexpr double captionHeight = 450;
    static constexpr double pageGap = 1000;

    struct PagePlace {
        int page = -1;
        QRectF sheet;
    };
    struct BandPlace {
        DesignBandRef band;
        QRectF caption;
        QRectF area; // the band itself; its objects' boxes start at its top-left corner
    };

    explicit DesignCanvasMap(const ReportTemplate& layout);

    const std::vector<PagePlace>& pages() const { return pages_; }
    const std::vector<BandPlace>& bands() const { return bands_; }
    QRectF extent() const;

    const BandPlace* placeOf(const DesignBandRef& band) const;
    // An object's box on the canvas; empty when it is not there.
    QRectF boxOf(const DesignObjectRef& object) const;
    // The band under the point, its caption included.
    std::optional<DesignBandRef> bandAt(QPointF point) const;
    // The topmost object under the point; `slack` widens thin objects (lines) for the mouse.
    std::optional<DesignObjectRef> objectAt(QPointF point, double slack) const;
    // Every object whose box meets the rectangle, in print order.
    std::vector<DesignObjectRef> objectsIn(const QRectF& rect) const;

private:
    const ReportTemplate& layout_;
    std::vector<PagePlace> pages_;
    std::vector<BandPlace> bands_;
};
