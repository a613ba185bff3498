#pragma once

#include <QTreeView>
#include <functional>

// The tree of a result grid: a line under every row, group lines drawn across the whole width,
// a word when there are no rows; Enter, Ctrl+C and typed letters handed to the grid; Ctrl+Plus
// and Ctrl+Minus open and close every group.
class ResultTreeView : public QTreeView {
public:
    std::function<void(const QModelIndex&)> onEnter;
    std::function<void()> onCopy;
    std::function<void(const QString&)> onTyped;

    using QTreeView::QTreeView;

    void keyboardSearch(const QString& search) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
};
