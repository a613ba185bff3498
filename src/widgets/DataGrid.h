#pragma once

#include "widgets/DataSetModel.h"

#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

// The choices of a drop-down cell: shown text and stored key, read when first needed.
using ChoiceList = QList<QPair<QString, QVariant>>;
using ChoiceLoader = std::function<ChoiceList()>;

// A drop-down cell editor: shows names, stores their keys. The list is read once, the
// first time a cell is edited, so a grid costs nothing until it is used.
class ChoiceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ChoiceDelegate(ChoiceLoader loader, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    const ChoiceList& choices() const;

    ChoiceLoader loader_;
    mutable ChoiceList choices_;
    mutable bool loaded_ = false;
};

// An editable grid over a data set's rows; its current row is the data set's current row.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    DataGrid(DataSetModel* model, QWidget* parent = nullptr);
    DataSetModel* dataModel() const { return model_; }
    void setChoices(int column, ChoiceLoader loader);
    // Hands a cell still being typed into to the data layer, as Enter would.
    bool commitEditor(); // false when the data layer refused what was typed
    // Insert or Down on the last row adds a row; Ctrl+Delete removes the current one.
    void setListEditing(bool on) { listEditing_ = on; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followDataSet();

    DataSetModel* model_;
    bool listEditing_ = false;
    int column_ = 0; // the column to stand in after the rows are read again
};
