/*
 * Adapts the tree view to the result grid through input and painting overrides. Typed searches,
 * plain Enter and the platform copy shortcut go to the callbacks the owner sets. Ctrl with plus or
 * minus goes to expandAll or collapseAll. Rows whose GroupRole is true are painted by hand as one
 * bold caption across the viewport, and other rows are drawn by the base class with a separator
 * under them. An empty model gets a placeholder text.
 */
#include "widgets/ResultTreeView.h"

#include "i18n/GridTexts.h"
#include "widgets/ResultModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

// Replaces the base class's jump-to-matching-row with the onTyped callback, which must be set. The
// empty search the base class sends to reset its buffer is dropped.
void ResultTreeView::keyboardSearch(const QString& search) {
    if (!search.isEmpty())
        onTyped(search);
}

void ResultTreeView::keyPressEvent(QKeyEvent* event) {
    // Only an unmodified Enter is taken here. Shift+Enter and the like fall through to the base
    // class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        onEnter(currentIndex());
        return;
    }
    // Every group at once: Ctrl and the plus or minus key.
    if (event->modifiers().testFlag(Qt::ControlModifier) &&
        (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
        if (event->key() == Qt::Key_Plus)
            expandAll();
        else
            collapseAll();
        return;
    }
    // QKeySequence::Copy is the platform's copy shortcut, so this also covers other copy keys the
    // platform defines.
    if (event->matches(QKeySequence::Copy)) {
        onCopy();
        return;
    }
    // Arrows, paging and everything not handled above keep the tree's normal behaviour.
    QTreeView::keyPressEvent(event);
}

void ResultTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    if (!index.data(ResultModel::GroupRole).toBool()) {
        QTreeView::drawRow(painter, option, index);
        // A horizontal line under every row.
        painter->save();
        // lighter(140) gives the Mid colour at 140% brightness, a faint separator.
        painter->setPen(palette().color(QPalette::Mid).lighter(140));
        painter->drawLine(option.rect.left(), option.rect.bottom(), viewport()->width(),
                          option.rect.bottom());
        painter->restore();
        return;
    }
    // Counts ancestors: a top-level group line has depth 0, a line under one group has depth 1.
    int depth = 0;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        ++depth;
    const bool selected = selectionModel()->isSelected(index);
    // The rectangle starts at x 0 and spans the viewport, ignoring columns, so the group caption
    // is not clipped to the first column.
    const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
    painter->fillRect(row, selected ? palette().brush(QPalette::Highlight)
                                    : palette().brush(QPalette::AlternateBase));
    // Leaves room for the branch indicators of every level. With an indentation of 20 and depth 1,
    // the text area starts at 40 px.
    const int indent = indentation() * (depth + 1);
    // Subtracting the header offset makes the branch and the text scroll horizontally with the
    // columns.
    drawBranches(painter, QRect(row.left() - header()->offset(), row.top(), indent, row.height()), index);
    QFont bold = font();
    bold.setBold(true);
    painter->save();
    painter->setFont(bold);
    painter->setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(row.adjusted(indent + 4 - header()->offset(), 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    painter->restore();
}

void ResultTreeView::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    // rowCount() without a parent counts top-level lines, so zero means neither data rows nor
    // groups.
    if (model() && model()->rowCount() == 0) {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(0, 12, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                         GridTexts::text(QStringLiteral("StrscxGridNoDataInfoText")));
    }
}
