/*
 * Keeps a Qt table model in step with a DataSet by turning the data set's row signals into
 * begin/end pairs around its own count of held rows, plus one extra row while an insert is under
 * way. The count is never read from the data set at those moments. The constructor and reset take
 * a snapshot; the signal handlers and followState then change the count only between a begin and
 * its end, raising changing_ for that span. Cells are read through FieldFormat, and writes go
 * through write, which makes the row current inside ActionGuard::run before setting the stored
 * column.
 */
#include "widgets/DataSetModel.h"

#include "engine/DataSet.h"
#include "engine/UnknownColumn.h"
#include "widgets/ActionGuard.h"
#include "widgets/PromptFor.h"

#include <QApplication>

DataSetModel::DataSetModel(DataSet* dataSet, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet), columns_(std::move(columns)) {
    // A grid column that names nothing would stay empty for ever: the page's slip shows here.
    for (const Column& c : columns_)
        for (const QString& name : {c.shown, c.stored})
            if (!name.isEmpty() && !dataSet_->hasColumn(name))
                UnknownColumn::report(dataSet_->name(), name, "grid column");
    // The snapshot is taken once here; afterwards held_ and inserting_ change only in the handlers
    // below, so they always match what views were last told.
    open_ = dataSet_->isOpen();
    held_ = open_ ? dataSet_->rowCount() : 0;
    inserting_ = open_ && dataSet_->state() == DataSet::State::Insert;
    connect(dataSet_, &DataSet::rowsReplaced, this, &DataSetModel::reset);
    connect(dataSet_, &DataSet::rowAboutToBeInserted, this, [this](int row) {
        changing_ = true;
        beginInsertRows({}, row, row);
    });
    connect(dataSet_, &DataSet::rowInserted, this, [this] {
        // The count is raised before endInsertRows, so views already see the new rowCount when
        // they react to the end.
        ++held_;
        endInsertRows();
        changing_ = false;
    });
    connect(dataSet_, &DataSet::rowAboutToBeRemoved, this, [this](int row) {
        changing_ = true;
        beginRemoveRows({}, row, row);
    });
    connect(dataSet_, &DataSet::rowRemoved, this, [this] {
        --held_;
        endRemoveRows();
        changing_ = false;
    });
    // Qt names the row a moved row goes before, as counted before the move.
    connect(dataSet_, &DataSet::rowAboutToBeMoved, this, [this](int from, int to) {
        changing_ = true;
        // For example, moving row 2 to row 5 tells Qt destination 6, while moving row 5 to row 2
        // tells it destination 2.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    });
    connect(dataSet_, &DataSet::rowMoved, this, [this] {
        endMoveRows();
        changing_ = false;
    });
    connect(dataSet_, &DataSet::rowChanged, this, &DataSetModel::rowValuesChanged);
    connect(dataSet_, &DataSet::stateChanged, this,
            [this](DataSet::State state) { followState(int(state)); });
    // While inserting, the edited values belong to the trailing row at index held_, not to the
    // data set's current stored row.
    connect(dataSet_, &DataSet::valueChanged, this,
            [this] { rowValuesChanged(inserting_ ? held_ : dataSet_->currentIndex()); });
}

void DataSetModel::reset() {
    changing_ = true;
    beginResetModel();
    open_ = dataSet_->isOpen();
    held_ = open_ ? dataSet_->rowCount() : 0;
    inserting_ = open_ && dataSet_->state() == DataSet::State::Insert;
    endResetModel();
    changing_ = false;
}

// A closed model or an inactive data set is read again as a whole; otherwise only the trailing
// insert row appears or disappears. With 10 held rows, entering Insert adds row 10, so rowCount
// goes from 10 to 11.
void DataSetModel::followState(int state) {
    if (!open_ || DataSet::State(state) == DataSet::State::Inactive) {
        reset();
        return;
    }
    const bool inserting = DataSet::State(state) == DataSet::State::Insert;
    changing_ = true;
    if (inserting && !inserting_) {
        beginInsertRows({}, held_, held_);
        // inserting_ flips between begin and end so that rowCount already gives the new count when
        // endInsertRows or endRemoveRows is handled.
        inserting_ = true;
        endInsertRows();
    } else if (!inserting && inserting_) {
        beginRemoveRows({}, held_, held_);
        inserting_ = false;
        endRemoveRows();
    }
    changing_ = false;
    if (DataSet::State(state) == DataSet::State::Browse)
        rowValuesChanged(dataSet_->currentIndex()); // a cancelled edit shows the stored values again
}

void DataSetModel::rowValuesChanged(int row) {
    // The range check drops rows not shown, such as -1 for no current row. With no columns,
    // index(row, -1) would be invalid.
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataSet_)
        return 0;
    return held_ + (inserting_ ? 1 : 0);
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataSetModel::valueAt(int row, const QString& column) const {
    if (inserting_ && row == held_)
        return dataSet_->value(column); // the row being inserted
    return dataSet_->valueAt(row, column);
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const Column& c = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return FieldFormat::toText(c.kind, valueAt(index.row(), c.shown));
    case Qt::EditRole:
        // When the stored and shown columns are the same, the editor gets the same formatted text
        // as the display. Otherwise it gets the raw stored value, such as the key behind a shown
        // name.
        return c.stored.compare(c.shown, Qt::CaseInsensitive) == 0
                   ? QVariant(FieldFormat::toText(c.kind, valueAt(index.row(), c.stored)))
                   : valueAt(index.row(), c.stored);
    case Qt::TextAlignmentRole:
        return FieldFormat::isRightAligned(c.kind) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columns_[section].caption;
    return {};
}

bool DataSetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0 ||
        section >= int(columns_.size()))
        return false;
    columns_[section].caption = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !columns_[index.column()].stored.isEmpty())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid())
        return false;
    return write(index.row(), index.column(), value);
}

bool DataSetModel::write(int row, int column, const QVariant& value) {
    const Column& c = columns_[column];
    if (c.stored.isEmpty())
        return false;
    QVariant stored = value;
    // Only text typed for a column that shows what it stores is parsed. A drop-down's key for a
    // separate stored column is written as it comes.
    if (value.typeId() == QMetaType::QString && c.stored.compare(c.shown, Qt::CaseInsensitive) == 0) {
        bool ok = false;
        QString hint;
        stored = FieldFormat::fromText(c.kind, value.toString(), &ok, &hint);
        if (!ok) {
            // A value that does not parse counts as a refusal and warns with the column's caption
            // and the format's hint. Returning false keeps the old value in the model.
            ++refusals_;
            promptFor(dataSet_).warning(QStringLiteral("%1: %2").arg(c.caption.trimmed(), hint));
            return false;
        }
    }
    bool written = false;
    // written is set only when the body reaches its last line, so any early return inside leaves
    // it false and counts as a refusal.
    ActionGuard::run(QApplication::activeWindow(), [&] {
        // The insert row has no stored index and is already the one being edited; any other row
        // must first become current.
        if (!(inserting_ && row == held_) && !dataSet_->setCurrentIndex(row))
            return; // the row changed under us: nothing is written into another one
        dataSet_->setValue(c.stored, stored);
        written = true;
    });
    if (!written)
        ++refusals_;
    return written;
}
