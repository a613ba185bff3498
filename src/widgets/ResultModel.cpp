#include "widgets/ResultModel.h"

#include "engine/UnknownColumn.h"

ResultModel::ResultModel(std::vector<ResultStore::Column> storeColumns, std::vector<Column> shown,
                         QObject* parent)
    : QAbstractTableModel(parent), storeColumns_(std::move(storeColumns)), shown_(std::move(shown)),
      rows_(storeColumns_) {
    for (const Column& c : shown_) {
        const int source = rows_.columnIndex(c.field);
        if (source < 0)
            UnknownColumn::report(QStringLiteral("search result"), c.field, "result grid column");
        sources_.push_back(source);
    }
}

void ResultModel::clear() {
    beginResetModel();
    rows_ = ResultStore(storeColumns_);
    endResetModel();
}

void ResultModel::append(ResultStore&& batch) {
    if (batch.rowCount() == 0)
        return;
    const int first = rows_.rowCount();
    beginInsertRows({}, first, first + batch.rowCount() - 1);
    rows_.append(std::move(batch));
    endInsertRows();
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.rowCount();
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const Column& column = shown_[size_t(index.column())];
    const int source = sources_[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return source < 0 ? QString() : FieldFormat::toText(column.kind, rows_.value(index.row(), source));
    case ValueRole:
        return source < 0 ? QVariant() : rows_.value(index.row(), source);
    case Qt::TextAlignmentRole:
        return FieldFormat::isRightAligned(column.kind) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                        : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Column& column = shown_[size_t(section)];
    return column.caption.isEmpty() ? column.field : column.caption;
}
