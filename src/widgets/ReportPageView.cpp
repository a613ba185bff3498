/*
 * Paints one sheet of a prepared report at a chosen scale and lays search markers over it.
 * setScale fixes the widget's size from the page extent, while toPixels maps page-unit boxes
 * through the widget's actual size, so markers line up with what paintPage drew into rect().
 */
#include "widgets/ReportPageView.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

ReportPageView::ReportPageView(const ReportDocument& document, int pageIndex, QWidget* parent)
    : QWidget(parent), renderer_(document), pageIndex_(pageIndex),
      extent_(document.page(pageIndex).extent()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setScale(scale_);
}

void ReportPageView::setScale(double pixelsPerUnit) {
    scale_ = pixelsPerUnit;
    // Rounded and kept at least one pixel, so a very small scale never gives a zero-sized widget.
    setFixedSize(std::max(1, int(std::lround(extent_.width() * scale_))),
                 std::max(1, int(std::lround(extent_.height() * scale_))));
    update();
}

void ReportPageView::setHighlights(const QList<QRectF>& boxes, int current) {
    highlights_ = boxes;
    currentHighlight_ = current;
    update();
}

QRect ReportPageView::highlightRect(int index) const {
    return toPixels(highlights_.at(index)).toAlignedRect();
}

QRectF ReportPageView::toPixels(const QRectF& pageBox) const {
    // Ratios come from the real widget size rather than scale_, so boxes follow the rounded pixel
    // size the page was drawn at.
    const double sx = double(width()) / extent_.width();
    const double sy = double(height()) / extent_.height();
    return {pageBox.x() * sx, pageBox.y() * sy, pageBox.width() * sx, pageBox.height() * sy};
}

void ReportPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.fillRect(rect(), Qt::white);
    // The renderer draws the whole page into the widget's rectangle, and the clip keeps the
    // drawing inside the area being repainted.
    renderer_.paintPage(painter, pageIndex_, QRectF(rect()));

    // Multiplying keeps the text readable through the marker.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    for (int i = 0; i < highlights_.size(); ++i) {
        const QColor marker = i == currentHighlight_ ? QColor(255, 150, 50) : QColor(255, 240, 80);
        painter.fillRect(toPixels(highlights_[i]), marker);
    }
}
