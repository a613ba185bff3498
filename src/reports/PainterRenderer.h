#pragma once

#include "reports/ReportDocument.h"

#include <QRectF>

class QPainter;

// Paints the pages of a report on any painter: the preview's, the printer's or the PDF writer's.
// Text is drawn line by line where the layout put it, never broken again, so every device shows
// the same lines.
class PainterRenderer {
public:
    explicit PainterRenderer(ReportDocument document);

    // Paints page pageIndex scaled to fill target, in the painter's device coordinates. The
    // paper itself is left as it is (the preview draws its own sheet).
    void paintPage(QPainter& painter, int pageIndex, const QRectF& target) const;

private:
    void paintItem(QPainter& painter, const TextItem& text) const;
    void paintItem(QPainter& painter, const RuleItem& rule) const;
    void paintItem(QPainter& painter, const RectItem& rect) const;
    void paintItem(QPainter& painter, const PictureItem& picture) const;

    ReportDocument m_document;
};
