#pragma once

#include <QElapsedTimer>
#include <QTreeView>

// The read-only list of a lookup. Enter chooses the current row; typed letters move to the
// first row whose sorted column starts with what was typed (letters typed in quick
// succession add up, as in a list box).
class LookupGrid : public QTreeView {
    Q_OBJECT
public:
    explicit LookupGrid(QWidget* parent = nullptr);

    // The column searched while no column is sorted.
    void setSearchFallbackColumn(int column) { fallbackColumn_ = column; }
    int searchColumn() const;
    // Makes the first row whose search column starts with `text` current; false when none does.
    bool moveToFirstStartingWith(const QString& text);

    void keyboardSearch(const QString& search) override;

signals:
    void rowChosen(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int fallbackColumn_ = 0;
    QString typed_;
    QElapsedTimer sinceTyped_;
};
