/*
 * Holds a flat table. cells_ is row-major with captions_.size() values per row, keys_ has one
 * entry per row, and rightAligned_ has one flag per column. setRows swaps in a whole new set under
 * a model reset. data reads a cell at row × columns + column, the key through KeyRole, and the
 * alignment from the column's flag. rowOfKey finds a row by its key with a linear scan.
 */
#include "lookups/LookupRowsModel.h"

LookupRowsModel::LookupRowsModel(QStringList captions, std::vector<bool> rightAligned, QObject* parent)
    : QAbstractTableModel(parent), captions_(std::move(captions)), rightAligned_(std::move(rightAligned)) {}

void LookupRowsModel::setRows(std::vector<QVariant> cells, std::vector<QVariant> keys) {
    // Every row changes at once, so a reset makes views drop their old indexes.
    beginResetModel();
    cells_ = std::move(cells);
    keys_ = std::move(keys);
    endResetModel();
}

int LookupRowsModel::rowOfKey(const QVariant& key) const {
    // An invalid or empty key matches no row.
    if (!key.isValid() || key.toString().isEmpty())
        return -1;
    // A stored qlonglong 7 and a searched int 7 both give toLongLong 7 and match. A stored QString
    // "07" against "7" does not match.
    for (size_t row = 0; row < keys_.size(); ++row) {
        const QVariant& k = keys_[row];
        // Integer keys compare as numbers (the drivers differ in the integer type they
        // return), text keys exactly.
        const bool same = k.typeId() == QMetaType::QString
                              ? k.toString() == key.toString()
                              : !k.isNull() && k.toLongLong() == key.toLongLong();
        if (same)
            return int(row);
    }
    return -1;
}

int LookupRowsModel::rowCount(const QModelIndex& parent) const {
    // The row count comes from keys_, so cells_ must hold keys_.size() × captions_.size() values
    // for data to stay in range.
    return parent.isValid() ? 0 : int(keys_.size());
}

int LookupRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(captions_.size());
}

QVariant LookupRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Row-major indexing: with three captions, row 2 column 1 is cell 2×3+1 = 7.
        return cells_[size_t(index.row()) * size_t(captions_.size()) + size_t(index.column())];
    case KeyRole:
        return keys_[size_t(index.row())];
    case Qt::TextAlignmentRole:
        // rightAligned_ needs one entry per caption; a true entry right-aligns that column and
        // keeps it vertically centred.
        if (rightAligned_[size_t(index.column())])
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant LookupRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < captions_.size())
        return captions_[section];
    // Vertical headers and other roles fall back to QAbstractTableModel.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags LookupRowsModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows can be enabled and selected but never edited. ItemNeverHasChildren tells views that no
    // row expands.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
