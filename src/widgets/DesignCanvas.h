#pragma once

#include "reports/DesignAddress.h"
#include "reports/DesignSnap.h"
#include "widgets/DesignCanvasMap.h"

#include <QGraphicsView>
#include <memory>
#include <optional>
#include <vector>

class DesignDocument;
class QGraphicsScene;

// The designer's drawing surface: the pages and bands of the template as on paper, each band's
// objects drawn by the report's own layout code. Objects are selected by clicking (Shift or
// Ctrl adds and takes away) or by dragging a frame round them, moved and resized with the
// mouse and the arrow keys (Shift for larger steps), snapping to the grid and to the edges of
// the band's other objects with guide lines shown meanwhile. Every change goes to the
// document's undo stack; a drag is one step.
class DesignCanvas : public QGraphicsView {
    Q_OBJECT

public:
    // Steps in hundredths of a millimetre.
    static constexpr int grid = 100;
    static constexpr int snapTolerance = 100;
    static constexpr int smallStep = 50;
    static constexpr int largeStep = 500;

    explicit DesignCanvas(DesignDocument& document, QWidget* parent = nullptr);
    ~DesignCanvas() override;

    // Per cent of the paper's own size on the screen.
    void setZoom(int percent);
    int zoom() const { return zoom_; }

    const std::vector<DesignObjectRef>& selection() const { return selection_; }
    void setSelection(std::vector<DesignObjectRef> objects);
    // The band new and pasted objects go to: the one last clicked, else the first.
    std::optional<DesignBandRef> currentBand() const;
    void setCurrentBand(const DesignBandRef& band);
    // The guides shown while a drag lines the selection up with other objects.
    const std::vector<DesignSnap::Guide>& guides() const { return guides_; }
    // Canvas coordinates (hundredths of a millimetre) of an object, and where a canvas point
    // shows in the viewport.
    QRectF boxOf(const DesignObjectRef& object) const;
    QPoint viewportPoint(QPointF canvasPoint) const { return mapFromScene(canvasPoint); }

signals:
    void selectionChanged();
    // A memo double-clicked: its text is to be edited.
    void memoActivated(const DesignObjectRef& memo);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    enum class Drag { None, Move, Resize, Frame };

    void rebuild();
    void dropMissingFromSelection();
    double unitsPerPixel() const;
    // The handle of a selected object under the point: the object and the edges it moves.
    std::optional<std::pair<DesignObjectRef, Qt::Edges>> handleAt(QPointF point) const;
    struct Handle {
        QRectF area;
        Qt::Edges edges; // that dragging it moves
    };
    std::vector<Handle> handlesOf(const QRectF& box) const;
    DesignSnap::Rules snapRules(const DesignObjectRef& anchor) const;
    void dragMove(QPointF point);
    void dragResize(QPointF point);
    void finishFrame(QPointF point, Qt::KeyboardModifiers modifiers);
    void pressOnObject(const DesignObjectRef& object, Qt::KeyboardModifiers modifiers);
    void nudge(QPoint offset);

    DesignDocument& document_;
    QGraphicsScene* scene_;
    std::unique_ptr<DesignCanvasMap> map_;
    std::vector<DesignObjectRef> selection_;
    std::optional<DesignBandRef> currentBand_;

    int zoom_ = 100;
    Drag drag_ = Drag::None;
    QPointF pressPoint_;
    DesignObjectRef anchor_;
    TemplateBox anchorStart_;
    Qt::Edges edges_;
    QString dragKey_;
    int dragCount_ = 0;
    std::vector<DesignSnap::Guide> guides_;
    QRectF frame_;
};
