/*
 * Replaces the header's own click and move handling with sorting, filter buttons and column drags.
 * A left press records the column (pressed_); moving past the drag distance starts a drag, while
 * releasing on the same column emits sortRequested. Presses with other buttons, and presses on a
 * resize handle, go to the base class, and passingToBase_ routes the following move and release
 * there as well. Drops carry the logical index as text under one of two MIME types: a group
 * ungroups and a column moves. Painting draws the base section first, then the filter arrow and
 * the sort arrows on top.
 */
#include "widgets/GridHeader.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

// Both types carry a logical index as decimal text, written by columnMime and read by columnOf.
const char* const GridHeader::ColumnMime = "application/x-skillory-grid-column";
const char* const GridHeader::GroupMime = "application/x-skillory-grid-group";

namespace {
// Pixel width of the filter button. A section narrower than twice this shows no button, and
// filterButtonRect and paintSection use the same test.
constexpr int ButtonWidth = 14;
// Pixels on either side of a section edge where a press counts as grabbing the resize handle.
constexpr int HandleMargin = 4;
} // namespace

// Walks up the parent chain and returns the first object whose GridProperty is true. Returns null
// for a null object or when no ancestor carries it.
QObject* GridHeader::owningGrid(QObject* object) {
    for (; object; object = object->parent())
        if (object->property(GridProperty).toBool())
            return object;
    return nullptr;
}

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false); // clicks sort through sortRequested, with Shift for a further key
    setSectionsMovable(false);   // moving is a drag, the same drag that groups
    setHighlightSections(false);
    setAcceptDrops(true);
    setMouseTracking(true);
}

void GridHeader::setFilterButtons(bool shown) {
    filterButtons_ = shown;
    viewport()->update();
}

void GridHeader::setMarks(std::vector<ResultView::SortKey> sort, std::vector<int> filtered) {
    sort_ = std::move(sort);
    filtered_ = std::move(filtered);
    viewport()->update();
}

// Uses the same position as paintSection, so the area that takes a click is the drawn arrow.
// Example: a section at x 100 that is 80 wide gives x 100+80-14-2 = 164, y 2, 14 wide and
// height()-4 tall.
QRect GridHeader::filterButtonRect(int logicalIndex) const {
    if (!filterButtons_ || logicalIndex < 0 || isSectionHidden(logicalIndex))
        return {};
    const int left = sectionViewportPosition(logicalIndex);
    const int width = sectionSize(logicalIndex);
    if (width < 2 * ButtonWidth)
        return {};
    return QRect(left + width - ButtonWidth - 2, 2, ButtonWidth, height() - 4);
}

// The base paint runs inside its own save/restore so its pen and font do not carry into the marks.
// Each sort arrow sits left of the filter button when there is one, and points down for descending
// and up for ascending.
void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::ButtonText);
    int right = rect.right() - 2;
    if (filterButtons_ && rect.width() >= 2 * ButtonWidth) {
        const bool active = std::find(filtered_.begin(), filtered_.end(), logicalIndex) != filtered_.end();
        const QRect button(rect.right() - ButtonWidth - 1, rect.top() + 2, ButtonWidth, rect.height() - 4);
        const QPointF c = QRectF(button).center();
        QPainterPath arrow;
        arrow.moveTo(c.x() - 4, c.y() - 2);
        arrow.lineTo(c.x() + 4, c.y() - 2);
        arrow.lineTo(c.x(), c.y() + 3);
        arrow.closeSubpath();
        painter->fillPath(arrow, active ? palette().color(QPalette::Highlight) : ink.lighter(180));
        right = button.left() - 2;
    }
    for (size_t i = 0; i < sort_.size(); ++i) {
        if (sort_[i].column != logicalIndex)
            continue;
        const qreal x = right - 6;
        const qreal y = rect.center().y();
        QPainterPath arrow;
        if (sort_[i].descending) {
            arrow.moveTo(x - 4, y - 2);
            arrow.lineTo(x + 4, y - 2);
            arrow.lineTo(x, y + 3);
        } else {
            arrow.moveTo(x - 4, y + 3);
            arrow.lineTo(x + 4, y + 3);
            arrow.lineTo(x, y - 2);
        }
        arrow.closeSubpath();
        painter->fillPath(arrow, ink);
        // With several keys, the key's rank (1 for the first key) is drawn in a small font just
        // left of its arrow.
        if (sort_.size() > 1) {
            QFont small = painter->font();
            small.setPointSizeF(small.pointSizeF() * 0.7);
            painter->setFont(small);
            painter->setPen(ink);
            painter->drawText(QRectF(x - 16, rect.top(), 10, rect.height()), Qt::AlignCenter,
                              QString::number(i + 1));
        }
    }
    painter->restore();
}

// Example: for a section with left edge 100 and width 80, x 102 is a handle only when the section
// is not first on screen, since no section lies left of the first. x 177 is a handle because
// 180-177 = 3 < 4, and x 150 is not.
bool GridHeader::onResizeHandle(const QPoint& pos) const {
    const int logical = logicalIndexAt(pos);
    if (logical < 0)
        return false;
    const int left = sectionViewportPosition(logical);
    const int right = left + sectionSize(logical);
    return (pos.x() - left < HandleMargin && visualIndex(logical) > 0) || right - pos.x() < HandleMargin;
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    pressed_ = -1;
    // A press that is not the left button, or that lands on a handle, is handed to the base class.
    // The flag keeps the matching move and release going there too, so resizing works as usual.
    passingToBase_ = event->button() != Qt::LeftButton || onResizeHandle(event->position().toPoint());
    if (passingToBase_) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int logical = logicalIndexAt(pos);
    // A filter button click leaves pressed_ at -1, so no sort or drag follows it.
    if (logical >= 0 && filterButtonRect(logical).contains(pos)) {
        emit filterButtonClicked(logical);
        return;
    }
    pressed_ = logical;
    pressPos_ = pos;
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
    if (passingToBase_ || !(event->buttons() & Qt::LeftButton) || pressed_ < 0) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    if ((event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        // pressed_ is cleared before the drag starts, so the release that ends the drag does not
        // also sort.
        const int column = pressed_;
        pressed_ = -1;
        startDrag(column);
    }
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (passingToBase_) {
        passingToBase_ = false;
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    const int column = pressed_;
    pressed_ = -1;
    // A sort happens only when the release is over the column that was pressed. Sliding off the
    // header cancels it.
    if (column >= 0 && logicalIndexAt(event->position().toPoint()) == column)
        emit sortRequested(column, event->modifiers().testFlag(Qt::ShiftModifier));
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the resize handle means something on a double-click: best fit of that column.
    if (onResizeHandle(event->position().toPoint()))
        QHeaderView::mouseDoubleClickEvent(event);
    else
        mousePressEvent(event);
}

// Returns a new QMimeData that the caller must hand to a drag or delete.
QMimeData* GridHeader::columnMime(const char* type, int logicalIndex) {
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(type), QByteArray::number(logicalIndex));
    return mime;
}

// Example: data "3" gives 3. Null data, a missing format or non-numeric text all give -1.
int GridHeader::columnOf(const QMimeData* mime, const char* type) {
    const QString format = QString::fromLatin1(type);
    if (!mime || !mime->hasFormat(format))
        return -1;
    bool ok = false;
    const int column = mime->data(format).toInt(&ok);
    return ok ? column : -1;
}

void GridHeader::startDrag(int logicalIndex) {
    auto* drag = new QDrag(this);
    drag->setMimeData(columnMime(ColumnMime, logicalIndex));
    const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    // The drag image is the section as it looks now, taken from the viewport. exec blocks until
    // the drop or cancel.
    drag->setPixmap(viewport()->grab(section));
    drag->exec(Qt::MoveAction);
}

void GridHeader::takeDragOfTheSameGrid(QDragEnterEvent* event, QObject* target) {
    // Both ends must belong to the same grid. A drag coming from another program has no source, so
    // owningGrid gives null and it is ignored.
    const bool sameGrid = owningGrid(event->source()) && owningGrid(event->source()) == owningGrid(target);
    if (sameGrid &&
        (columnOf(event->mimeData(), ColumnMime) >= 0 || columnOf(event->mimeData(), GroupMime) >= 0))
        event->acceptProposedAction();
    else
        event->ignore();
}

void GridHeader::dragEnterEvent(QDragEnterEvent* event) {
    takeDragOfTheSameGrid(event, this);
}

// Moves only arrive after dragEnterEvent has accepted, so they are not checked again.
void GridHeader::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

void GridHeader::dropEvent(QDropEvent* event) {
    if (drop(event->mimeData(), event->position().toPoint()))
        event->acceptProposedAction();
}

bool GridHeader::drop(const QMimeData* mime, const QPoint& pos) {
    // Group data is checked first: a group dropped back on the headers ungroups.
    const int grouped = columnOf(mime, GroupMime);
    if (grouped >= 0) {
        emit ungroupRequested(grouped);
        return true;
    }
    const int column = columnOf(mime, ColumnMime);
    if (column < 0)
        return false;
    // A drop past the last section counts as a drop on the last one.
    int target = visualIndexAt(pos.x());
    if (target < 0)
        target = count() - 1;
    // Dropped on the right half of a header: after it.
    const int logicalTarget = logicalIndex(target);
    const int from = visualIndex(column);
    const int middle = sectionViewportPosition(logicalTarget) + sectionSize(logicalTarget) / 2;
    // moveSection(from, to) puts the section at visual index to, counted after it is taken out.
    // Example: from 1, dropped on the left half of visual 4, gives target 3, which lands before
    // that header. The right half keeps 4, which lands after it. From 3 onto the right half of
    // visual 0 gives target 1.
    if (pos.x() > middle && target < from)
        ++target;
    else if (pos.x() <= middle && target > from)
        --target;
    if (target != from)
        moveSection(from, target);
    return true;
}
