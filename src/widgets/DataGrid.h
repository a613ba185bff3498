#pragma once

#include "widgets/DataSetModel.h"

#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

// The choices of a drop-down cell: shown text and stored key, read when first needed.
using ChoiceList = QList<QPair<QString, QVariant>>;
using ChoiceLoader = std::function<ChoiceList()>;

// A drop-down cell editor: shows names, stores their keys. The list is read once, the
// first time a cell is edited, so a grid costs nothing until it is used. An open list also
// takes a typed text, stored as typed unless it names one of the choices.
class ChoiceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ChoiceDelegate(ChoiceLoader loader, bool open, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    const ChoiceList& choices() const;

    ChoiceLoader loader_;
    bool open_;
    mutable ChoiceList choices_;
    mutable bool loaded_ = false;
};

// An editable grid over a data set's rows; its current row is the data set's current row.
// It is edited like a list: Insert or Down on the last row adds a row, Ctrl+Delete removes
// the current one (with the data layer's rules, which ask if they must). While the grid has
// the focus these keys are its own, not the shortcuts of the page around it.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    DataGrid(DataSetModel* model, QWidget* parent = nullptr);
    DataSetModel* dataModel() const { return model_; }
    using QTableView::edit;
    // A drop-down for a column; open: a typed text is taken as well.
    void setChoices(int column, ChoiceLoader loader, bool open = false);
    // Hands a cell still being typed into to the data layer, as Enter would.
    bool commitEditor(); // false when the data layer refused what was typed

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class ListKey { None, Add, Remove };
    ListKey listKey(const QKeyEvent* event) const;
    // Insert and Ctrl+Delete while a cell is being typed into: the grid's too, never the page's.
    static ListKey editorListKey(const QKeyEvent* event);
    void act(ListKey key);
    void followDataSet();

    DataSetModel* model_;
    int column_ = 0; // the column to stand in after the rows are read again
};
