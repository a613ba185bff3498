/*
 * Draws a laid-out report page onto a QPainter by mapping the page's extent onto the target
 * rectangle and visiting each item. Items are drawn in page units. The scale set in paintPage
 * turns them into device units, and save and restore leave the caller's painter state as it was.
 */
#include "reports/PainterRenderer.h"

#include <QPainter>

namespace {

QPen linePen(const QColor& color, int width) {
    // Flat caps end a line exactly at its points, with no overhang past the frame's corners.
    return QPen(color, width, Qt::SolidLine, Qt::FlatCap);
}

} // namespace

PainterRenderer::PainterRenderer(ReportDocument document) : m_document(std::move(document)) {}

void PainterRenderer::paintPage(QPainter& painter, int pageIndex, const QRectF& target) const {
    const ReportPage& page = m_document.page(pageIndex);
    const QSize extent = page.extent();
    painter.save();
    painter.translate(target.topLeft());
    // An extent of 21000x29700 drawn into a 210x297 target scales by 0.01 on both axes; a target
    // of another shape stretches the page.
    painter.scale(target.width() / extent.width(), target.height() / extent.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PageItem& item : page.items)
        std::visit([&](const auto& primitive) { paintItem(painter, primitive); }, item);
    painter.restore();
}

void PainterRenderer::paintItem(QPainter& painter, const TextItem& text) const {
    painter.setFont(text.font.toQFont());
    painter.setPen(text.color);
    for (const TextLine& line : text.lines)
        painter.drawText(line.baseline, line.text);
}

void PainterRenderer::paintItem(QPainter& painter, const RuleItem& rule) const {
    painter.setPen(linePen(rule.color, rule.width));
    painter.drawLine(rule.from, rule.to);
}

void PainterRenderer::paintItem(QPainter& painter, const RectItem& rect) const {
    const QRectF box(rect.box);
    // Fill goes first so that the frame edges are drawn over it.
    if (rect.fill.isValid())
        painter.fillRect(box, rect.fill);
    if (!rect.frame)
        return;
    painter.setPen(linePen(rect.frameColor, rect.frameWidth));
    // Each edge is its own line, so any mix of the four Qt edge flags can be framed.
    if (rect.frame & Qt::TopEdge)
        painter.drawLine(box.topLeft(), box.topRight());
    if (rect.frame & Qt::BottomEdge)
        painter.drawLine(box.bottomLeft(), box.bottomRight());
    if (rect.frame & Qt::LeftEdge)
        painter.drawLine(box.topLeft(), box.bottomLeft());
    if (rect.frame & Qt::RightEdge)
        painter.drawLine(box.topRight(), box.bottomRight());
}

void PainterRenderer::paintItem(QPainter& painter, const PictureItem& picture) const {
    const QImage image = m_document.picture(picture.pictureId);
    // A null image leaves its box blank.
    if (!image.isNull())
        painter.drawImage(QRectF(picture.box), image);
}
