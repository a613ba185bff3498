#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <vector>

// The rows a lookup lists, held flat (one QVariant per cell) so that a table of a hundred
// thousand rows stays small and cheap to sort. Each row also carries its key, which need
// not be one of the shown columns.
class LookupRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole + 1;

    LookupRowsModel(QStringList captions, std::vector<bool> rightAligned, QObject* parent = nullptr);

    // Replaces every row: `cells` holds columnCount() values per row, `keys` one per row.
    void setRows(std::vector<QVariant> cells, std::vector<QVariant> keys);
    // The row whose key equals `key`, or -1.
    int rowOfKey(const QVariant& key) const;
    QVariant keyAt(int row) const { return keys_.at(size_t(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList captions_;
    std::vector<bool> rightAligned_;
    std::vector<QVariant> cells_;
    std::vector<QVariant> keys_;
};
