#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <vector>

// The rows of a lookup grouped by the values of one column: one parent row per value (in
// ascending order), the rows holding it beneath. Follows its source as it is filtered and
// sorted; a group's own row carries no key, so it can never be chosen.
class LookupGroupModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit LookupGroupModel(QAbstractItemModel* source, QObject* parent = nullptr);

    void setGroupColumn(int column);
    int groupColumn() const { return column_; }
    bool isGroup(const QModelIndex& index) const { return index.isValid() && index.internalId() == 0; }
    // The row of the source shown at `index` (invalid for a group row), and back.
    QModelIndex toSource(const QModelIndex& index) const;
    QModelIndex fromSource(const QModelIndex& sourceIndex) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Group {
        QVariant value;
        std::vector<int> rows; // source rows
    };
    void regroup();

    QPointer<QAbstractItemModel> source_;
    int column_ = -1;
    std::vector<Group> groups_;
};
