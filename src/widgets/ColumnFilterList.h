#pragma once

#include <QFrame>
#include <QStringList>

class QListView;
class QStringListModel;

// The drop-down list of a column header's filter button: "(All)", "(Custom...)", "(Blanks)",
// "(Non blanks)", then the column's distinct values. A click or Enter on an entry chooses it and
// closes the list; Escape closes it without a choice.
class ColumnFilterList : public QFrame {
    Q_OBJECT
public:
    enum class Entry { All, Custom, Blanks, NonBlanks, Value };

    ColumnFilterList(const QStringList& values, QWidget* parent = nullptr);

    QListView* list() const { return list_; }
    // Chooses the entry on this line of the list (the four fixed entries first).
    void choose(int line);

signals:
    void chosen(ColumnFilterList::Entry entry, int valueIndex);

private:
    QListView* list_;
    QStringListModel* model_;
};
