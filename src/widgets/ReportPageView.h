#pragma once

#include "reports/PainterRenderer.h"

#include <QList>
#include <QRectF>
#include <QWidget>

// One sheet of a report in the preview: a white page painted at the current scale, with the
// found text marked on it. Nothing is drawn ahead of time; the page is painted from the
// document whenever the part of it in view needs painting.
class ReportPageView : public QWidget {
    Q_OBJECT

public:
    ReportPageView(const ReportDocument& document, int pageIndex, QWidget* parent = nullptr);

    int pageIndex() const { return pageIndex_; }
    // The page as it is read, in hundredths of a millimetre.
    QSize extent() const { return extent_; }

    // Screen pixels per hundredth of a millimetre; the widget takes the page's size at it.
    void setScale(double pixelsPerUnit);

    // Boxes in page units to mark; `current` (an index into `boxes`, or -1) stands out.
    void setHighlights(const QList<QRectF>& boxes, int current);
    int highlightCount() const { return int(highlights_.size()); }
    // The marked box `index` in this widget's pixels.
    QRect highlightRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF toPixels(const QRectF& pageBox) const;

    PainterRenderer renderer_;
    int pageIndex_;
    QSize extent_;
    double scale_ = 1.0;
    QList<QRectF> highlights_;
    int currentHighlight_ = -1;
};
