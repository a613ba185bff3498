/*
 * Shows a report template as a QGraphicsScene rebuilt from scratch on every layout change, and
 * turns mouse and key input into edits applied to the DesignDocument. rebuild asks a
 * DesignCanvasMap for the place of each page, band and object, and that map then answers every hit
 * test and box query. The selection outlines, handles, snap guides and rubber-band frame are not
 * scene items; drawForeground paints them over the scene. A left press picks the kind of drag,
 * move events apply edits that share that press's key, and release ends the drag. Scene units are
 * hundredths of a millimetre, scaled by setZoom.
 */
#include "widgets/DesignCanvas.h"

#include "reports/DesignDocument.h"
#include "reports/DesignEdits.h"
#include "reports/DesignGeometry.h"
#include "reports/DesignSketch.h"
#include "reports/PainterRenderer.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The handle side in screen pixels; handlesOf converts it to scene units, so handles keep their
// size at any zoom.
constexpr double handlePixels = 7;

// A band's objects painted as the report prints them.
class BandSketchItem : public QGraphicsItem {
public:
    // Owns its renderer and paints the sketch's first page into the band's area.
    BandSketchItem(ReportDocument sketch, const QRectF& area) : renderer_(std::move(sketch)), area_(area) {}
    QRectF boundingRect() const override { return area_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        renderer_.paintPage(*painter, 0, area_);
    }

private:
    PainterRenderer renderer_;
    QRectF area_;
};

} // namespace

DesignCanvas::DesignCanvas(DesignDocument& document, QWidget* parent)
    : QGraphicsView(parent), document_(document), scene_(new QGraphicsScene(this)) {
    setObjectName(QStringLiteral("designCanvas"));
    setScene(scene_);
    setBackgroundBrush(QColor(0xd8, 0xd8, 0xd8));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setZoom(100);
    // Every layout change clears and refills the whole scene, so no item outlives an edit.
    connect(&document_, &DesignDocument::layoutChanged, this, &DesignCanvas::rebuild);
    rebuild();
}

DesignCanvas::~DesignCanvas() = default;

void DesignCanvas::setZoom(int percent) {
    // At 96 dpi and 100 %, 96 / 2540 gives about 0.0378 pixels per unit, so a 100-unit grid step
    // is about 3.8 pixels; at 400 % it is about 15.1.
    zoom_ = std::clamp(percent, 25, 400);
    // The template's hundredths of a millimetre at their size on the screen, times the zoom.
    const double pixelsPerUnit = logicalDpiX() / 2540.0 * zoom_ / 100.0;
    setTransform(QTransform::fromScale(pixelsPerUnit, pixelsPerUnit));
}

void DesignCanvas::rebuild() {
    // Clearing deletes every item, and the map is replaced, so boxes from the old map no longer
    // hold.
    scene_->clear();
    map_ = std::make_unique<DesignCanvasMap>(document_.layout());
    const ReportTemplate& layout = document_.layout();
    for (const DesignCanvasMap::PagePlace& page : map_->pages())
        scene_->addRect(page.sheet, QPen(Qt::gray, 0), Qt::white);
    QFont captionFont(QStringLiteral("DejaVu Sans"));
    // The caption text takes 60 % of the caption strip's height.
    captionFont.setPixelSize(int(DesignCanvasMap::captionHeight * 0.6));
    for (const DesignCanvasMap::BandPlace& place : map_->bands()) {
        const TemplateBand* band = DesignAddress::band(layout, place.band);
        const TemplatePage& page = layout.pages[size_t(place.band.page)];
        // The current band's caption is coloured here, which is why setCurrentBand must rebuild.
        const bool current = currentBand_ && *currentBand_ == place.band;
        scene_->addRect(place.caption, QPen(Qt::NoPen),
                        current ? QColor(0xc8, 0xd8, 0xf0) : QColor(0xee, 0xee, 0xee));
        auto* caption = scene_->addSimpleText(
            QStringLiteral("%1: %2").arg(DesignNames::prefixOf(band->kind), band->name), captionFont);
        caption->setPos(place.caption.left() + 100, place.caption.top());
        caption->setBrush(Qt::darkGray);
        scene_->addRect(place.area, QPen(QColor(0xb0, 0xb0, 0xb0), 0, Qt::DotLine));
        scene_->addItem(new BandSketchItem(DesignSketch::band(layout, page, *band), place.area));
        // Every object's place, so that one that prints nothing here can still be found.
        for (const DesignObjectRef& object : DesignAddress::objectsOf(layout, place.band))
            scene_->addRect(map_->boxOf(object), QPen(QColor(0xc0, 0xc0, 0xff), 0, Qt::DotLine));
    }
    // A margin of 500 units (5 mm) surrounds the drawn extent so the sheets do not touch the
    // view's edge.
    scene_->setSceneRect(map_->extent().adjusted(-500, -500, 500, 500));
    // After a delete or an undo, references to objects no longer in the layout leave the
    // selection.
    dropMissingFromSelection();
    viewport()->update();
}

void DesignCanvas::dropMissingFromSelection() {
    const auto missing = [this](const DesignObjectRef& object) {
        return !DesignAddress::object(document_.layout(), object);
    };
    const auto gone = std::remove_if(selection_.begin(), selection_.end(), missing);
    // selectionChanged is emitted only when something was actually dropped.
    if (gone == selection_.end())
        return;
    selection_.erase(gone, selection_.end());
    emit selectionChanged();
}

void DesignCanvas::setSelection(std::vector<DesignObjectRef> objects) {
    selection_ = std::move(objects);
    // The band of the last object in the new selection becomes the current band.
    if (!selection_.empty())
        currentBand_ = selection_.back().bandRef();
    dropMissingFromSelection();
    viewport()->update();
    emit selectionChanged();
}

std::optional<DesignBandRef> DesignCanvas::currentBand() const {
    // A remembered band the layout no longer has falls back to the map's first band; an empty map
    // gives none.
    if (currentBand_ && DesignAddress::band(document_.layout(), *currentBand_))
        return currentBand_;
    if (!map_->bands().empty())
        return map_->bands().front().band;
    return std::nullopt;
}

void DesignCanvas::setCurrentBand(const DesignBandRef& band) {
    currentBand_ = band;
    rebuild();
}

QRectF DesignCanvas::boxOf(const DesignObjectRef& object) const {
    return map_->boxOf(object);
}

double DesignCanvas::unitsPerPixel() const {
    // setZoom scales both axes alike, so the horizontal factor serves for both.
    return 1.0 / transform().m11();
}

std::vector<DesignCanvas::Handle> DesignCanvas::handlesOf(const QRectF& box) const {
    // At 0.0378 pixels per unit, 7 pixels come to about 185 units.
    const double size = handlePixels * unitsPerPixel();
    const std::pair<double, Qt::Edges> columns[] = {
        {box.left(), Qt::LeftEdge}, {box.center().x(), {}}, {box.right(), Qt::RightEdge}};
    const std::pair<double, Qt::Edges> rows[] = {
        {box.top(), Qt::TopEdge}, {box.center().y(), {}}, {box.bottom(), Qt::BottomEdge}};
    std::vector<Handle> handles;
    for (const auto& [y, vertical] : rows)
        for (const auto& [x, horizontal] : columns)
            if (vertical | horizontal)
                handles.push_back({QRectF(x - size / 2, y - size / 2, size, size), vertical | horizontal});
    return handles;
}

std::optional<std::pair<DesignObjectRef, Qt::Edges>> DesignCanvas::handleAt(QPointF point) const {
    // Objects are tried in selection order, and the first handle containing the point wins.
    for (const DesignObjectRef& object : selection_)
        for (const Handle& handle : handlesOf(map_->boxOf(object)))
            if (handle.area.contains(point))
                return std::make_pair(object, handle.edges);
    return std::nullopt;
}

DesignSnap::Rules DesignCanvas::snapRules(const DesignObjectRef& anchor) const {
    // Only objects of the anchor's band that are not selected are snap targets, so a moving
    // selection never snaps to itself.
    DesignSnap::Rules rules{grid, snapTolerance, {}};
    for (const DesignObjectRef& other : DesignAddress::objectsOf(document_.layout(), anchor.bandRef()))
        if (std::find(selection_.begin(), selection_.end(), other) == selection_.end())
            if (const TemplateObject* object = DesignAddress::object(document_.layout(), other))
                rules.others.push_back(boundsOf(*object));
    return rules;
}

void DesignCanvas::pressOnObject(const DesignObjectRef& object, Qt::KeyboardModifiers modifiers) {
    const auto at = std::find(selection_.begin(), selection_.end(), object);
    // Shift or Ctrl toggles an object. A plain click on an already selected object keeps the whole
    // selection, so the group can be dragged together.
    const bool adding = modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
    if (adding && at != selection_.end()) {
        selection_.erase(at); // taken away: nothing to drag
        emit selectionChanged();
        return;
    }
    if (adding)
        selection_.push_back(object);
    else if (at == selection_.end())
        selection_ = {object};
    emit selectionChanged();
    drag_ = Drag::Move;
    anchor_ = object;
}

void DesignCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QGraphicsView::mousePressEvent(event);
    setFocus();
    pressPoint_ = mapToScene(event->position().toPoint());
    guides_.clear();
    // Each edit applied during this press carries the same key, and the next press gets a new one.
    dragKey_ = QStringLiteral("drag%1").arg(++dragCount_);
    // Handles are tried before objects, so a handle lying over another object still resizes.
    if (const auto handle = handleAt(pressPoint_)) {
        drag_ = Drag::Resize;
        anchor_ = handle->first;
        edges_ = handle->second;
    } else if (const auto object = map_->objectAt(pressPoint_, 2 * unitsPerPixel())) {
        pressOnObject(*object, event->modifiers());
    } else {
        // A plain press on empty space clears the selection. With Shift or Ctrl it is kept, so the
        // frame can add to it.
        if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) && !selection_.empty()) {
            selection_.clear();
            emit selectionChanged();
        }
        drag_ = Drag::Frame;
        frame_ = QRectF(pressPoint_, pressPoint_);
    }
    if (drag_ == Drag::Move || drag_ == Drag::Resize) {
        const TemplateObject* anchor = DesignAddress::object(document_.layout(), anchor_);
        // The anchor's start box stays fixed for the whole drag; each move works from it plus the
        // total delta, so rounding never accumulates.
        anchorStart_ = anchor ? boundsOf(*anchor) : TemplateBox();
    }
    // Pressing in another band makes it current, which rebuilds the scene.
    if (const auto band = map_->bandAt(pressPoint_); band && band != currentBand_)
        setCurrentBand(*band);
    viewport()->update();
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = mapToScene(event->position().toPoint());
    switch (drag_) {
    case Drag::Move:
        dragMove(point);
        break;
    case Drag::Resize:
        dragResize(point);
        break;
    case Drag::Frame:
        frame_ = QRectF(pressPoint_, point).normalized();
        viewport()->update();
        break;
    case Drag::None:
        QGraphicsView::mouseMoveEvent(event);
    }
}

void DesignCanvas::dragMove(QPointF point) {
    const QPointF delta = point - pressPoint_;
    const TemplateBox wanted =
        DesignGeometry::moved(anchorStart_, int(std::lround(delta.x())), int(std::lround(delta.y())));
    const DesignSnap::Result snapped = DesignSnap::moved(wanted, snapRules(anchor_));
    const TemplateObject* anchor = DesignAddress::object(document_.layout(), anchor_);
    if (!anchor)
        return;
    const TemplateBox now = boundsOf(*anchor);
    guides_ = snapped.guides;
    // Only the rest of the way is applied. If snapping gives left 1300 and the anchor already
    // stands at 1200, every selected object moves by 100.
    document_.apply(DesignEdits::move(document_.layout(), selection_, snapped.box.left - now.left,
                                      snapped.box.top - now.top, dragKey_));
    viewport()->update();
}

void DesignCanvas::dragResize(QPointF point) {
    const QPointF delta = point - pressPoint_;
    const TemplateBox wanted = DesignGeometry::resized(anchorStart_, edges_, int(std::lround(delta.x())),
                                                       int(std::lround(delta.y())));
    const DesignSnap::Result snapped = DesignSnap::resized(wanted, edges_, snapRules(anchor_));
    const TemplateObject* anchor = DesignAddress::object(document_.layout(), anchor_);
    if (!anchor)
        return;
    const TemplateBox now = boundsOf(*anchor);
    // Handles never combine left with right or top with bottom. A bottom-right handle takes dx
    // from the right edge and dy from the bottom edge.
    const int dx = edges_ & Qt::LeftEdge    ? snapped.box.left - now.left
                   : edges_ & Qt::RightEdge ? snapped.box.right() - now.right()
                                            : 0;
    const int dy = edges_ & Qt::TopEdge      ? snapped.box.top - now.top
                   : edges_ & Qt::BottomEdge ? snapped.box.bottom() - now.bottom()
                                             : 0;
    guides_ = snapped.guides;
    document_.apply(DesignEdits::resize(document_.layout(), selection_, edges_, dx, dy, dragKey_));
    viewport()->update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // Every kind of drag ends on release; only a frame has a result to settle.
    if (drag_ == Drag::Frame)
        finishFrame(mapToScene(event->position().toPoint()), event->modifiers());
    drag_ = Drag::None;
    guides_.clear();
    viewport()->update();
    QGraphicsView::mouseReleaseEvent(event);
}

void DesignCanvas::finishFrame(QPointF point, Qt::KeyboardModifiers modifiers) {
    frame_ = QRectF(pressPoint_, point).normalized();
    std::vector<DesignObjectRef> chosen;
    // With Shift or Ctrl, framed objects are added to the selection already there.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        chosen = selection_;
    // A press and release at one point makes an empty frame that adds nothing.
    if (frame_.width() > 0 || frame_.height() > 0)
        for (const DesignObjectRef& object : map_->objectsIn(frame_))
            if (std::find(chosen.begin(), chosen.end(), object) == chosen.end())
                chosen.push_back(object);
    frame_ = {};
    selection_ = std::move(chosen);
    emit selectionChanged();
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    const auto object = map_->objectAt(mapToScene(event->position().toPoint()), 2 * unitsPerPixel());
    const TemplateObject* found = object ? DesignAddress::object(document_.layout(), *object) : nullptr;
    // Only memos signal a double-click; other objects ignore it here.
    if (found && std::holds_alternative<TemplateMemo>(*found))
        emit memoActivated(*object);
}

void DesignCanvas::keyPressEvent(QKeyEvent* event) {
    // A null offset means a key that nudgeOffset does not handle, or nothing selected; either goes
    // on to the base view.
    const QPoint offset = DesignGeometry::nudgeOffset(event->key(), event->modifiers() & Qt::ShiftModifier,
                                                      smallStep, largeStep);
    if (offset.isNull() || selection_.empty())
        return QGraphicsView::keyPressEvent(event);
    nudge(offset);
}

void DesignCanvas::nudge(QPoint offset) {
    // No drag key is passed, so each arrow press is its own edit.
    document_.apply(DesignEdits::move(document_.layout(), selection_, offset.x(), offset.y()));
}

void DesignCanvas::drawForeground(QPainter* painter, const QRectF&) {
    painter->save();
    const double pixel = unitsPerPixel();
    // A zero-width pen is cosmetic and draws one pixel wide at any zoom.
    painter->setPen(QPen(QColor(0x20, 0x60, 0xd0), 0));
    for (const DesignObjectRef& object : selection_) {
        const QRectF box = map_->boxOf(object);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box);
        painter->setBrush(QColor(0x20, 0x60, 0xd0));
        for (const Handle& handle : handlesOf(box))
            painter->drawRect(handle.area);
    }
    // Guides show only while moving or resizing, and are drawn across the anchor's band. Their
    // positions are offsets from that band's top-left corner.
    if (const DesignCanvasMap::BandPlace* band =
            drag_ == Drag::Move || drag_ == Drag::Resize ? map_->placeOf(anchor_.bandRef()) : nullptr) {
        painter->setPen(QPen(QColor(0xe0, 0x30, 0x90), 0, Qt::DashLine));
        for (const DesignSnap::Guide& guide : guides_) {
            const QPointF origin = band->area.topLeft();
            if (guide.orientation == Qt::Vertical)
                painter->drawLine(QPointF(origin.x() + guide.position, band->area.top()),
                                  QPointF(origin.x() + guide.position, band->area.bottom()));
            else
                painter->drawLine(QPointF(band->area.left(), origin.y() + guide.position),
                                  QPointF(band->area.right(), origin.y() + guide.position));
        }
    }
    if (drag_ == Drag::Frame && !frame_.isNull()) {
        // The frame's pen is one screen pixel converted to scene units.
        painter->setPen(QPen(Qt::darkGray, pixel, Qt::DashLine));
        painter->setBrush(QColor(0x20, 0x60, 0xd0, 0x30));
        painter->drawRect(frame_);
    }
    painter->restore();
}
