/*
 * Builds a two-level tree over a flat source model. regroup reads the group column of every source
 * row, buckets the row numbers by value in an ordered map, and stores the buckets in groups_. An
 * index records its level in internalId: 0 for a group row at the top, and g+1 for a member row of
 * group g. parent and toSource read the group straight from that id. A source reset, layout
 * change, insert or removal rebuilds all groups under a full model reset.
 */
#include "lookups/LookupGroupModel.h"

#include <algorithm>
#include <map>

LookupGroupModel::LookupGroupModel(QAbstractItemModel* source, QObject* parent)
    : QAbstractItemModel(parent), source_(source) {
    connect(source_, &QAbstractItemModel::modelReset, this, &LookupGroupModel::regroup);
    connect(source_, &QAbstractItemModel::layoutChanged, this, &LookupGroupModel::regroup);
    connect(source_, &QAbstractItemModel::rowsInserted, this, &LookupGroupModel::regroup);
    connect(source_, &QAbstractItemModel::rowsRemoved, this, &LookupGroupModel::regroup);
}

void LookupGroupModel::setGroupColumn(int column) {
    column_ = column;
    regroup();
}

void LookupGroupModel::regroup() {
    // The reset brackets the rebuild, so views drop every index made against the old groups.
    beginResetModel();
    groups_.clear();
    // A negative column, the default -1, leaves no groups, and the tree shows no rows.
    if (column_ >= 0 && source_) {
        // Values sort as the grid shows them, text without regard to letter case.
        const auto less = [](const QVariant& a, const QVariant& b) {
            // Two ints compare as numbers, so 9 sorts before 10. Any other pair compares as
            // case-insensitive text, so "Abc" and "abc" share one group, keyed by the value seen
            // first.
            if (a.typeId() == QMetaType::Int && b.typeId() == QMetaType::Int)
                return a.toInt() < b.toInt();
            return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
        };
        // Rows are pushed in source order, so each group lists its rows in the order the source
        // shows them.
        std::map<QVariant, std::vector<int>, decltype(less)> byValue(less);
        for (int row = 0; row < source_->rowCount(); ++row)
            byValue[source_->index(row, column_).data()].push_back(row);
        for (auto& [value, rows] : byValue)
            groups_.push_back({value, std::move(rows)});
    }
    endResetModel();
}

QModelIndex LookupGroupModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid())
        return row < int(groups_.size()) ? createIndex(row, column, quintptr(0)) : QModelIndex();
    if (!isGroup(parent) || row >= int(groups_[parent.row()].rows.size()))
        return {};
    // A member row carries its group's row plus one. Row 2 under group 0 gets id 1, keeping 0 for
    // groups.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex LookupGroupModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // The id leads back to the group. For example, id 3 gives group row 2, in column 0.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int LookupGroupModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return int(groups_.size());
    // Only column 0 of a group row has children, which is where tree views look for them.
    return isGroup(parent) && parent.column() == 0 ? int(groups_[parent.row()].rows.size()) : 0;
}

int LookupGroupModel::columnCount(const QModelIndex&) const {
    return source_ ? source_->columnCount() : 0;
}

QModelIndex LookupGroupModel::toSource(const QModelIndex& index) const {
    if (!index.isValid() || isGroup(index) || !source_)
        return {};
    // internalId - 1 picks the group, and index.row() is the position within that group's source
    // rows.
    const Group& group = groups_[index.internalId() - 1];
    return source_->index(group.rows[index.row()], index.column());
}

QModelIndex LookupGroupModel::fromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid())
        return {};
    // A linear search through every group, so the cost grows with the number of source rows.
    for (int g = 0; g < int(groups_.size()); ++g) {
        const auto& rows = groups_[g].rows;
        const auto found = std::find(rows.begin(), rows.end(), sourceIndex.row());
        if (found != rows.end())
            return index(int(found - rows.begin()), sourceIndex.column(), index(g, 0));
    }
    return {};
}

QVariant LookupGroupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (isGroup(index)) {
        if (role != Qt::DisplayRole || index.column() != 0)
            return {};
        const Group& group = groups_[index.row()];
        const QString caption = source_->headerData(column_, Qt::Horizontal).toString();
        // The group row shows the column caption, the value and the number of rows, such as
        // "Course Type: T1 (4)".
        return QStringLiteral("%1: %2 (%3)").arg(caption, group.value.toString()).arg(group.rows.size());
    }
    // Member rows hand every role on to the matching source cell.
    return toSource(index).data(role);
}

QVariant LookupGroupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return source_ ? source_->headerData(section, orientation, role) : QVariant();
}
