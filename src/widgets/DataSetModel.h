#pragma once

#include "widgets/FieldFormat.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

class DataSet;

// The rows a data set holds, as a table for a grid. A row being inserted shows as an extra
// last row. Editing a cell makes its row current (storing the row that was being edited)
// and writes through the data layer, with its rules. Changes are passed on row by row; only
// rows read anew as a whole reset the model, so a grid keeps its cell and scroll position.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString caption;
        QString shown;  // the column displayed (may be a display column)
        QString stored; // the column a typed or chosen value goes to; empty: read-only
        FieldFormat::Kind kind = FieldFormat::Kind::Text;
    };

    DataSetModel(DataSet* dataSet, std::vector<Column> columns, QObject* parent = nullptr);

    DataSet* dataSet() const { return dataSet_; }
    const Column& column(int index) const { return columns_[index]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Column titles can be replaced (a language's texts); nothing else of the header can.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Writes a value into a cell's stored column; false when refused or invalid.
    bool write(int row, int column, const QVariant& value);
    // True while rows the data set changed are passed on: a view's current cell then moves
    // by itself and must not move the data set.
    bool isChanging() const { return changing_; }
    // How many typed values the data layer (or the value check) has refused so far.
    int refusals() const { return refusals_; }

private:
    QVariant valueAt(int row, const QString& column) const;
    void reset();
    void followState(int state);
    void rowValuesChanged(int row);

    // What the view was last told: the held rows and whether a new row follows them. The
    // data set changes first and tells after, so the count must not be read from it.
    int held_ = 0;
    bool inserting_ = false;
    bool open_ = false;
    bool changing_ = false;

    QPointer<DataSet> dataSet_;
    std::vector<Column> columns_;
    int refusals_ = 0;
};
