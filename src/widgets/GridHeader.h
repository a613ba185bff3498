#pragma once

#include "engine/ResultView.h"

#include <QHeaderView>
#include <QPoint>

class QMimeData;

// The column headers of a result grid. A click sorts by the column (Shift+click adds it as a
// further key); the button at a header's right end opens the column's filter list. A header
// dragged away can be dropped on the group-by box, or elsewhere on the headers to move the
// column; a group dragged back from the group-by box ungroups it. Sort keys and filtered
// columns are shown on the headers (logical indexes are the grid's shown columns).
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    static const char* const ColumnMime; // a header dragged: its logical index
    static const char* const GroupMime;  // a group dragged out of the group-by box: its logical index

    explicit GridHeader(QWidget* parent = nullptr);

    void setFilterButtons(bool shown);
    bool filterButtons() const { return filterButtons_; }
    // The sort keys and filtered columns to show, as shown (logical) columns.
    void setMarks(std::vector<ResultView::SortKey> sort, std::vector<int> filtered);
    // Where a header's filter button is, in the header's own coordinates.
    QRect filterButtonRect(int logicalIndex) const;

    // Drags are taken only within one grid: the widget carrying this property, true.
    static constexpr const char* GridProperty = "skilloryResultGrid";
    static QObject* owningGrid(QObject* object);
    // Accepts a header or group dragged within the grid of `target`; ignores anything else.
    static void takeDragOfTheSameGrid(QDragEnterEvent* event, QObject* target);

    static QMimeData* columnMime(const char* type, int logicalIndex);
    static int columnOf(const QMimeData* mime, const char* type); // -1 when it carries none

    // What a drop on the headers does: a header moves to where it was dropped, a group dragged
    // back from the group-by box ungroups. False when the data is neither.
    bool drop(const QMimeData* mime, const QPoint& at);

signals:
    void sortRequested(int logicalIndex, bool addKey);
    void filterButtonClicked(int logicalIndex);
    void ungroupRequested(int logicalIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool onResizeHandle(const QPoint& pos) const;
    void startDrag(int logicalIndex);

    bool filterButtons_ = true;
    std::vector<ResultView::SortKey> sort_;
    std::vector<int> filtered_;
    bool passingToBase_ = false; // a press on a resize handle: the base class resizes
    int pressed_ = -1;
    QPoint pressPos_;
};
