#pragma once

#include "engine/ResultStore.h"
#include "widgets/FieldFormat.h"

#include <QAbstractTableModel>
#include <memory>

// A search result as a read-only table: the shown columns of a result store, in the order and
// with the captions the grid gives them, values written as the record pages write them. Rows
// arrive in batches while the search runs; each batch is announced as rows inserted at the
// end, so the rows on screen stay where they are.
class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString caption; // empty: the field's name
        QString field;
        FieldFormat::Kind kind = FieldFormat::Kind::Text;
    };
    // The value of a cell as stored, for sorting and for leading back to the record.
    static constexpr int ValueRole = Qt::UserRole + 1;

    ResultModel(std::vector<ResultStore::Column> storeColumns, std::vector<Column> shown,
                QObject* parent = nullptr);

    void clear();
    void append(ResultStore&& batch);
    const ResultStore& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<ResultStore::Column> storeColumns_;
    std::vector<Column> shown_;
    std::vector<int> sources_; // the store column of each shown column
    ResultStore rows_;
};
