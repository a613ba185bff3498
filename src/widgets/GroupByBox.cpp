/*
 * Shows the grouping as one chip per grouped column, placed left of a hint label and a trailing
 * stretch. setGroups replaces every chip and the remembered columns in one step. A header or chip
 * dropped on the box becomes groupRequested, with the level worked out from where it lands. A
 * chip's own drag carries its column as group data, and its context menu emits ungroupRequested.
 * The box only emits requests; its chips change only when setGroups is called again.
 */
#include "widgets/GroupByBox.h"

#include "widgets/GridHeader.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// One grouped column. Dragged back onto the headers, it ungroups; its menu ungroups too.
class GroupChip : public QToolButton {
public:
    // The chip is parented to the box, so deleting the box or clearing chips_ in setGroups takes
    // the chip with it.
    GroupChip(int column, const QString& caption, GroupByBox* box) : QToolButton(box), column_(column) {
        setText(caption);
        setObjectName(QStringLiteral("GroupChip"));
        setAutoRaise(false);
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& at) {
            QMenu menu(this);
            // The box is the action's context object, so the connection ends if the box is
            // destroyed.
            menu.addAction(QStringLiteral("Ungroup"), box,
                           [this, box] { emit box->ungroupRequested(column_); });
            menu.exec(mapToGlobal(at));
        });
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // The press point is kept so that mouseMoveEvent can measure how far the pointer has
        // travelled.
        pressPos_ = event->position().toPoint();
        QToolButton::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // A drag starts only while the left button is held and after the platform drag distance is
        // reached. For example, with a distance of 10, a move of 4 right and 5 down (Manhattan
        // length 9) is still a press.
        if ((event->buttons() & Qt::LeftButton) &&
            (event->position().toPoint() - pressPos_).manhattanLength() >=
                QApplication::startDragDistance()) {
            // The chip is unpressed before exec starts the drag, which blocks until the drop.
            setDown(false);
            auto* drag = new QDrag(this);
            // The data uses the group mime type, so a drop target can tell a chip from a header.
            drag->setMimeData(GridHeader::columnMime(GridHeader::GroupMime, column_));
            drag->setPixmap(grab());
            drag->exec(Qt::MoveAction);
            // The move is not passed to the button, so it is never treated as part of a click.
            return;
        }
        QToolButton::mouseMoveEvent(event);
    }

private:
    int column_;
    QPoint pressPos_;
};

} // namespace

// The hint and the stretch are added first. setGroups then inserts the chips at indexes 0 to n-1,
// ahead of both.
GroupByBox::GroupByBox(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("GroupByBox"));
    setFrameShape(QFrame::StyledPanel);
    setAcceptDrops(true);
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(6, 4, 6, 4);
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("GroupByHint"));
    hint_->setEnabled(false);
    layout_->addWidget(hint_);
    layout_->addStretch(1);
}

void GroupByBox::setHint(const QString& hint) {
    hint_->setText(hint);
}

// Old chips are deleted before new ones are made. Missing captions come out empty through value().
// The hint shows only when there are no groups.
void GroupByBox::setGroups(const std::vector<int>& columns, const QStringList& captions) {
    for (QWidget* chip : chips_)
        delete chip;
    chips_.clear();
    columns_ = columns;
    for (size_t i = 0; i < columns.size(); ++i) {
        auto* chip = new GroupChip(columns[i], captions.value(qsizetype(i)), this);
        layout_->insertWidget(int(i), chip);
        chips_.push_back(chip);
    }
    hint_->setVisible(columns.empty());
}

QWidget* GroupByBox::chip(int level) const {
    // An out-of-range level gives nullptr, not a crash.
    return level >= 0 && level < int(chips_.size()) ? chips_[size_t(level)] : nullptr;
}

// The level is the index of the first chip whose centre lies right of x, or the chip count past
// them all. With centres at 40 and 120: x=30 gives 0, x=80 gives 1, x=200 gives 2.
int GroupByBox::levelAt(int x) const {
    for (size_t i = 0; i < chips_.size(); ++i)
        if (x < chips_[i]->geometry().center().x())
            return int(i);
    return int(chips_.size());
}

void GroupByBox::dragEnterEvent(QDragEnterEvent* event) {
    GridHeader::takeDragOfTheSameGrid(event, this);
}

void GroupByBox::dragMoveEvent(QDragMoveEvent* event) {
    // Moves are accepted without looking at the data; drop() decides when the drag is released.
    event->acceptProposedAction();
}

void GroupByBox::dropEvent(QDropEvent* event) {
    if (drop(event->mimeData(), int(event->position().x())))
        event->acceptProposedAction();
}

bool GroupByBox::drop(const QMimeData* mime, int x) {
    // Header data is tried first, then chip data. When neither parses, the result is false and
    // dropEvent leaves the drop unaccepted.
    int column = GridHeader::columnOf(mime, GridHeader::ColumnMime);
    if (column < 0)
        column = GridHeader::columnOf(mime, GridHeader::GroupMime); // moved to another level
    if (column < 0)
        return false;
    emit groupRequested(column, levelAt(x));
    return true;
}
