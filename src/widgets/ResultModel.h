#pragma once

#include "engine/ResultStore.h"
#include "engine/ResultView.h"
#include "widgets/FieldFormat.h"

#include <QAbstractItemModel>
#include <functional>
#include <memory>

// A result as the grid shows it: the shown columns of a result store, in the grid's order and
// with its captions, values written as the record pages write them. The rows come either in
// the store's own order (while nothing is sorted, filtered or grouped), or as an arrangement
// worked out elsewhere; grouped rows hang under one row per group, which shows the group's
// value and its row count.
class ResultModel : public QAbstractItemModel {
    Q_OBJECT
public:
    struct Column {
        QString caption; // empty: the field's name
        QString field;
        FieldFormat::Kind kind = FieldFormat::Kind::Text;
    };
    static constexpr int ValueRole = Qt::UserRole + 1;    // a cell's value as stored
    static constexpr int StoreRowRole = Qt::UserRole + 2; // the store row of a line; -1 on a group's line
    static constexpr int GroupRole = Qt::UserRole + 3;    // true on a group's line

    ResultModel(std::vector<ResultStore::Column> storeColumns, std::vector<Column> shown,
                QObject* parent = nullptr);

    // What a data cell shows besides its value (a colour, a tooltip), asked per role the grid
    // has no answer of its own for; an invalid QVariant leaves the cell plain.
    using CellStyle = std::function<QVariant(int storeRow, int shownColumn, int role)>;
    void setCellStyle(CellStyle style) { cellStyle_ = std::move(style); }

    const std::vector<Column>& shownColumns() const { return shown_; }
    void setCaption(int shownColumn, const QString& caption);
    // The store column a shown column reads; -1 when the result has no such field.
    int storeColumn(int shownColumn) const { return sources_[size_t(shownColumn)]; }
    int shownColumnOfStoreColumn(int storeColumn) const;
    QString caption(int shownColumn) const;

    const ResultStore& rows() const { return *store_; }
    std::shared_ptr<const ResultStore> sharedRows() const { return store_; }
    // Makes `rows` the result (same columns); shown in store order until arranged.
    void setRows(std::shared_ptr<ResultStore> rows);
    void clear();
    // Adds rows at the end of the store. They show at once while rows are shown in store order;
    // otherwise they wait for the next arrangement.
    void append(ResultStore&& batch);
    // The store grew by its owner's hand: the same for the rows it gained.
    void rowsAppended();

    // Shows the rows as arranged (worked out over the first arrangement.sourceRows rows).
    void setArrangement(ResultView::Arrangement arrangement);
    // Shows every row in store order again.
    void showStoreOrder();
    bool inStoreOrder() const { return storeOrder_; }
    // Data rows shown (group lines not counted).
    int shownRowCount() const;
    bool grouped() const { return !arrangement_.groups.empty(); }
    const ResultView::Arrangement& arrangement() const { return arrangement_; }

    int storeRow(const QModelIndex& index) const;
    bool isGroup(const QModelIndex& index) const;
    // The group of a group line: its index in arrangement().groups; -1 on a data line.
    int groupOf(const QModelIndex& index) const;
    QModelIndex indexOfGroup(int group) const;
    // The line showing a store row; invalid when it is filtered out or not arranged yet.
    QModelIndex indexOfStoreRow(int storeRow) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A store value as the grid writes it in a shown column.
    QString text(int storeRow, int shownColumn) const;
    // How a value of a store column is written when no shown column says.
    static FieldFormat::Kind shownKind(ResultStore::Kind kind);
    // The store rows shown, in the order shown; grouped rows in the order of their groups.
    std::vector<int> storeRowsInOrder() const;
    // A store value as the grid would write it, shown or not.
    QString storeText(int storeRow, int storeColumn) const;
    // A group line's text: caption, value and count.
    QString groupText(int group) const;

private:
    // A line's parent is encoded in its internal id: 0 for a top-level line, g + 1 for a line
    // under group g. A group line's own position under its parent is kept in positions_.
    int storeRowAt(quintptr parentId, int row) const;
    int groupAt(quintptr parentId, int row) const; // -1 when the line is a data line

    std::vector<ResultStore::Column> storeColumns_;
    std::vector<Column> shown_;
    std::vector<int> sources_;
    CellStyle cellStyle_;
    std::shared_ptr<ResultStore> store_;
    bool storeOrder_ = true;
    int storeOrderRows_ = 0; // rows shown while in store order
    ResultView::Arrangement arrangement_;
    std::vector<int> positions_;         // of each group under its parent
    mutable std::vector<int> lineOfRow_; // store row -> position in arrangement_.rows, built on demand
};
