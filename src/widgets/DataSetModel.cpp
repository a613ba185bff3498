#include "widgets/DataSetModel.h"

#include "engine/DataSet.h"
#include "widgets/ActionGuard.h"

#include <QApplication>
#include <QMessageBox>

DataSetModel::DataSetModel(DataSet* dataSet, std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet), columns_(std::move(columns)) {
    const auto reset = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(dataSet_, &DataSet::rowsReloaded, this, reset);
    connect(dataSet_, &DataSet::stateChanged, this, reset);
    connect(dataSet_, &DataSet::currentRowChanged, this, reset);
    connect(dataSet_, &DataSet::valueChanged, this, [this] {
        const int row = dataSet_->isEditing() && dataSet_->state() == DataSet::State::Insert ? dataSet_->rowCount()
                                                                                                : dataSet_->currentIndex();
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataSet_ || !dataSet_->isOpen())
        return 0;
    return dataSet_->rowCount() + (dataSet_->state() == DataSet::State::Insert ? 1 : 0);
}

int DataSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant DataSetModel::valueAt(int row, const QString& column) const {
    if (row == dataSet_->rowCount())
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
    if (value.typeId() == QMetaType::QString && c.stored.compare(c.shown, Qt::CaseInsensitive) == 0) {
        bool ok = false;
        QString hint;
        stored = FieldFormat::fromText(c.kind, value.toString(), &ok, &hint);
        if (!ok) {
            QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                 QStringLiteral("%1: %2").arg(c.caption.trimmed(), hint));
            return false;
        }
    }
    bool written = false;
    ActionGuard::run(QApplication::activeWindow(), [&] {
        if (row < dataSet_->rowCount() && !dataSet_->setCurrentIndex(row))
            return; // the row changed under us: nothing is written into another one
        dataSet_->setValue(c.stored, stored);
        written = true;
    });
    return written;
}
