/*
 * Turns a QTreeView into a flat, read-only list that selects one whole row at a time, and replaces
 * Qt's type-ahead with its own. keyboardSearch collects keystrokes in typed_ while they come
 * within the application's keyboard input interval. moveToFirstStartingWith then scans the search
 * column from the top for that prefix. Return or Enter on a current row emits rowChosen instead of
 * reaching QTreeView.
 */
#include "lookups/LookupGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

LookupGrid::LookupGrid(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("LookupGrid"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // keeps a table of many rows fast to lay out
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
}

int LookupGrid::searchColumn() const {
    // The sorted column is used only while sorting is on and its section lies inside the model.
    // Otherwise fallbackColumn_ is used.
    const int sorted = header()->sortIndicatorSection();
    if (isSortingEnabled() && sorted >= 0 && model() && sorted < model()->columnCount())
        return sorted;
    return fallbackColumn_;
}

bool LookupGrid::moveToFirstStartingWith(const QString& text) {
    QAbstractItemModel* rows = model();
    if (!rows || text.isEmpty())
        return false;
    const int column = searchColumn();
    const int count = rows->rowCount();
    // A linear scan from row 0 with a case-insensitive prefix match. The first match wins, even
    // when later rows also match.
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = rows->index(row, column);
        if (index.data().toString().startsWith(text, Qt::CaseInsensitive)) {
            setCurrentIndex(index);
            scrollTo(index);
            return true;
        }
    }
    return false;
}

void LookupGrid::keyboardSearch(const QString& search) {
    if (search.isEmpty())
        return;
    // A run starts afresh when there was no keystroke yet or the pause exceeded the interval. "s"
    // then quickly "m" searches "sm"; after a pause, "j" alone searches "j".
    if (!sinceTyped_.isValid() || sinceTyped_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    sinceTyped_.start();
    typed_ += search;
    if (moveToFirstStartingWith(typed_))
        return;
    // Nothing starts with the whole run: begin a new one with what was just typed.
    typed_ = search;
    moveToFirstStartingWith(typed_);
}

void LookupGrid::keyPressEvent(QKeyEvent* event) {
    // Enter with no current row falls through to QTreeView's default handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        emit rowChosen(currentIndex());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}
