#pragma once

#include <QFrame>
#include <QStringList>
#include <vector>

class QHBoxLayout;
class QLabel;
class QMimeData;

// The strip above a result grid that holds its grouping: a header dropped here groups by that
// column (at the level where it is dropped), a group dragged back onto the headers ungroups
// it. Each group shows as a chip with the column's caption; while there is none, the strip
// says what to do.
class GroupByBox : public QFrame {
    Q_OBJECT
public:
    explicit GroupByBox(QWidget* parent = nullptr);

    void setHint(const QString& hint);
    // The grouped columns (logical) with their captions, outermost first.
    void setGroups(const std::vector<int>& columns, const QStringList& captions);
    const std::vector<int>& groups() const { return columns_; }
    QWidget* chip(int level) const;

    // What a drop here does: a header (or a group moved along the box) groups at the level
    // where it lands. False when the data is neither.
    bool drop(const QMimeData* mime, int x);

signals:
    void groupRequested(int column, int level);
    void ungroupRequested(int column);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int levelAt(int x) const;

    QHBoxLayout* layout_;
    QLabel* hint_;
    std::vector<int> columns_;
    std::vector<QWidget*> chips_;
};
