/*
 * Presents a ResultStore to Qt's item views in one of two modes: the rows in store order as a flat
 * list, or an arrangement worked out by ResultView, whose rows may be sorted, filtered and nested
 * under groups. An index's internal id encodes its parent: 0 for a top-level item, g + 1 for an
 * item inside group g. Group items are rows of the tree themselves, and data rows sit only under
 * groups with no child groups, where they are read from arrangement.rows starting at the group's
 * first line. setRows, clear and showStoreOrder return to store order; setArrangement replaces it,
 * and appended rows appear only while store order is shown.
 */
#include "widgets/ResultModel.h"

#include "engine/UnknownColumn.h"

#include <numeric>

ResultModel::ResultModel(std::vector<ResultStore::Column> storeColumns, std::vector<Column> shown,
                         QObject* parent)
    : QAbstractItemModel(parent), storeColumns_(std::move(storeColumns)), shown_(std::move(shown)),
      store_(std::make_shared<ResultStore>(storeColumns_)) {
    // sources_ keeps, for each shown column, its store column index. It is -1 for a field the
    // store lacks, which is reported here; such a column then shows empty text and an empty value.
    for (const Column& c : shown_) {
        const int source = store_->columnIndex(c.field);
        if (source < 0)
            UnknownColumn::report(QStringLiteral("search result"), c.field, "result grid column");
        sources_.push_back(source);
    }
}

// A linear search of sources_ that returns the first shown column fed by the store column, or -1
// when none is.
int ResultModel::shownColumnOfStoreColumn(int storeColumn) const {
    for (size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i] == storeColumn)
            return int(i);
    return -1;
}

QString ResultModel::caption(int shownColumn) const {
    const Column& column = shown_[size_t(shownColumn)];
    return column.caption.isEmpty() ? column.field : column.caption;
}

// Replacing the store always drops any arrangement, because that arrangement's row numbers refer
// to the old store.
void ResultModel::setRows(std::shared_ptr<ResultStore> rows) {
    store_ = std::move(rows);
    showStoreOrder();
}

void ResultModel::clear() {
    setRows(std::make_shared<ResultStore>(storeColumns_));
}

void ResultModel::append(ResultStore&& batch) {
    store_->append(std::move(batch));
    rowsAppended();
}

// Only store order grows in place. An arranged view keeps its row list until a new arrangement is
// set, so rows appended meanwhile stay hidden. storeOrderRows_ counts the rows already announced,
// so only the new tail is inserted; for example, 100 announced rows and a store of 130 rows
// inserts rows 100 to 129.
void ResultModel::rowsAppended() {
    const int rows = store_->rowCount();
    if (!storeOrder_ || rows <= storeOrderRows_)
        return;
    beginInsertRows({}, storeOrderRows_, rows - 1);
    storeOrderRows_ = rows;
    endInsertRows();
}

void ResultModel::setArrangement(ResultView::Arrangement arrangement) {
    beginResetModel();
    storeOrder_ = false;
    arrangement_ = std::move(arrangement);
    // positions_[g] is group g's row under its parent, so that indexOfGroup can build an index
    // without searching. Top groups and the children of each group are numbered from 0.
    positions_.assign(arrangement_.groups.size(), 0);
    for (size_t i = 0; i < arrangement_.topGroups.size(); ++i)
        positions_[size_t(arrangement_.topGroups[i])] = int(i);
    for (const ResultView::Group& g : arrangement_.groups)
        for (size_t i = 0; i < g.children.size(); ++i)
            positions_[size_t(g.children[i])] = int(i);
    // The store-row-to-line table belongs to the old arrangement and is rebuilt lazily by
    // indexOfStoreRow.
    lineOfRow_.clear();
    endResetModel();
}

void ResultModel::showStoreOrder() {
    beginResetModel();
    storeOrder_ = true;
    storeOrderRows_ = store_->rowCount();
    arrangement_ = {};
    positions_.clear();
    lineOfRow_.clear();
    endResetModel();
}

int ResultModel::shownRowCount() const {
    return storeOrder_ ? storeOrderRows_ : int(arrangement_.rows.size());
}

// Returns the group shown at a row under a parent, or -1 when that row is a data row. While groups
// exist, every top-level row is a group. Under a group, the rows are child groups, or data rows
// when the group has no children.
int ResultModel::groupAt(quintptr parentId, int row) const {
    if (storeOrder_ || arrangement_.groups.empty())
        return -1;
    if (parentId == 0)
        return arrangement_.topGroups[size_t(row)];
    const ResultView::Group& parent = arrangement_.groups[size_t(parentId - 1)];
    return parent.children.empty() ? -1 : parent.children[size_t(row)];
}

int ResultModel::storeRowAt(quintptr parentId, int row) const {
    if (storeOrder_)
        return row;
    if (parentId == 0)
        return arrangement_.rows[size_t(row)];
    const ResultView::Group& parent = arrangement_.groups[size_t(parentId - 1)];
    return arrangement_.rows[size_t(parent.first + row)];
}

// Returns -1 for invalid indexes and group items, so callers can tell data rows from groups.
int ResultModel::storeRow(const QModelIndex& index) const {
    if (!index.isValid() || groupAt(index.internalId(), index.row()) >= 0)
        return -1;
    return storeRowAt(index.internalId(), index.row());
}

bool ResultModel::isGroup(const QModelIndex& index) const {
    return groupOf(index) >= 0;
}

int ResultModel::groupOf(const QModelIndex& index) const {
    return index.isValid() ? groupAt(index.internalId(), index.row()) : -1;
}

QModelIndex ResultModel::indexOfGroup(int group) const {
    if (group < 0 || group >= int(arrangement_.groups.size()))
        return {};
    const int parent = arrangement_.groups[size_t(group)].parent;
    // A top group has parent -1, which gives internal id 0, the id of a top-level item.
    return createIndex(positions_[size_t(group)], 0, quintptr(parent + 1));
}

QModelIndex ResultModel::indexOfStoreRow(int storeRow) const {
    if (storeRow < 0)
        return {};
    if (storeOrder_)
        return storeRow < storeOrderRows_ ? createIndex(storeRow, 0, quintptr(0)) : QModelIndex();
    // The line of each store row is built on the first lookup after an arrangement change, sized
    // to the source row count. Store rows that the filter removed keep -1.
    if (lineOfRow_.empty()) {
        lineOfRow_.assign(size_t(arrangement_.sourceRows), -1);
        for (size_t i = 0; i < arrangement_.rows.size(); ++i)
            lineOfRow_[size_t(arrangement_.rows[i])] = int(i);
    }
    if (storeRow >= int(lineOfRow_.size()) || lineOfRow_[size_t(storeRow)] < 0)
        return {};
    const int line = lineOfRow_[size_t(storeRow)];
    if (!grouped())
        return createIndex(line, 0, quintptr(0));
    // Down the groups to the innermost one holding the line.
    const std::vector<int>* level = &arrangement_.topGroups;
    while (true) {
        int inside = -1;
        for (int g : *level) {
            const ResultView::Group& group = arrangement_.groups[size_t(g)];
            if (line >= group.first && line < group.first + group.count) {
                inside = g;
                break;
            }
        }
        if (inside < 0)
            return {};
        const ResultView::Group& group = arrangement_.groups[size_t(inside)];
        if (group.children.empty())
            return createIndex(line - group.first, 0, quintptr(inside + 1));
        level = &group.children;
    }
}

// Child indexes carry their parent group's id. A valid parent that is a data row has no children.
QModelIndex ResultModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columnCount() || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr(0));
    const int group = groupOf(parent);
    return group < 0 ? QModelIndex() : createIndex(row, column, quintptr(group + 1));
}

QModelIndex ResultModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return indexOfGroup(int(child.internalId()) - 1);
}

// Only column 0 has children. A group counts its child groups, or its lines when it has none.
int ResultModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid()) {
        if (storeOrder_)
            return storeOrderRows_;
        return grouped() ? int(arrangement_.topGroups.size()) : int(arrangement_.rows.size());
    }
    const int group = groupOf(parent);
    if (group < 0)
        return 0;
    const ResultView::Group& g = arrangement_.groups[size_t(group)];
    return g.children.empty() ? g.count : int(g.children.size());
}

// Groups report every shown column so they span the tree's columns, while data rows report none,
// matching ItemNeverHasChildren in flags().
int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() && !isGroup(parent) ? 0 : int(shown_.size());
}

QString ResultModel::text(int storeRow, int shownColumn) const {
    const int source = sources_[size_t(shownColumn)];
    if (source < 0)
        return {};
    return FieldFormat::toText(shown_[size_t(shownColumn)].kind, store_->value(storeRow, source));
}

FieldFormat::Kind ResultModel::shownKind(ResultStore::Kind kind) {
    switch (kind) {
    case ResultStore::Kind::Integer:
        return FieldFormat::Kind::Integer;
    case ResultStore::Kind::Real:
        return FieldFormat::Kind::Number;
    case ResultStore::Kind::DateTime:
        return FieldFormat::Kind::Date;
    case ResultStore::Kind::Text:
        break;
    }
    return FieldFormat::Kind::Text;
}

// Formats a store column whether or not it is shown. A shown column uses its own display kind;
// otherwise the kind is derived from the store column's type by shownKind.
QString ResultModel::storeText(int storeRow, int storeColumn) const {
    const int shownColumn = shownColumnOfStoreColumn(storeColumn);
    if (shownColumn >= 0)
        return text(storeRow, shownColumn);
    return FieldFormat::toText(shownKind(storeColumns_[size_t(storeColumn)].kind),
                               store_->value(storeRow, storeColumn));
}

// In store order this is 0 up to the announced row count, so rows appended without rowsAppended
// are left out.
std::vector<int> ResultModel::storeRowsInOrder() const {
    if (!storeOrder_)
        return arrangement_.rows;
    std::vector<int> rows(static_cast<size_t>(storeOrderRows_));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// Labels a group with its column's caption (or the store column's name when the column is not
// shown), the value taken from its sample row and its row count, for example "City: Oslo (12)".
QString ResultModel::groupText(int group) const {
    const ResultView::Group& g = arrangement_.groups[size_t(group)];
    const int shownColumn = shownColumnOfStoreColumn(g.column);
    const QString caption =
        shownColumn >= 0 ? this->caption(shownColumn) : storeColumns_[size_t(g.column)].name;
    return QStringLiteral("%1: %2 (%3)").arg(caption, storeText(g.valueRow, g.column)).arg(g.count);
}

// Group items answer only the display text in column 0, GroupRole and a store row of -1. Data rows
// answer display text, the raw value, the store row and the alignment, and pass any other role to
// the cell style callback when one is set.
QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int group = groupOf(index);
    if (group >= 0) {
        switch (role) {
        case Qt::DisplayRole:
            return index.column() == 0 ? groupText(group) : QString();
        case GroupRole:
            return true;
        case StoreRowRole:
            return -1;
        default:
            return {};
        }
    }
    const int row = storeRowAt(index.internalId(), index.row());
    const Column& column = shown_[size_t(index.column())];
    const int source = sources_[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return text(row, index.column());
    case ValueRole:
        return source < 0 ? QVariant() : store_->value(row, source);
    case StoreRowRole:
        return row;
    case GroupRole:
        return false;
    case Qt::TextAlignmentRole:
        return FieldFormat::isRightAligned(column.kind) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                        : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return cellStyle_ ? cellStyle_(row, index.column(), role) : QVariant();
    }
}

// Emitting headerDataChanged makes an attached header repaint the new caption.
void ResultModel::setCaption(int shownColumn, const QString& caption) {
    shown_[size_t(shownColumn)].caption = caption;
    emit headerDataChanged(Qt::Horizontal, shownColumn, shownColumn);
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractItemModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return caption(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// Only group items may have children, which lets views skip asking data rows for them.
Qt::ItemFlags ResultModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable |
           (isGroup(index) ? Qt::NoItemFlags : Qt::ItemNeverHasChildren);
}
