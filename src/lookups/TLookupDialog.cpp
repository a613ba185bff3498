#include "lookups/TLookupDialog.h"

#include "engine/TableCatalogue.h"
#include "lookups/LookupGrid.h"
#include "lookups/LookupGroupModel.h"
#include "lookups/LookupRowsModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace {

const ColumnDef& shownColumn(const LookupDescription& d, const LookupColumn& c) {
    const QString table = c.isLookup() ? c.lookupTable : d.table;
    return *TableCatalogue::get(table).column(c.isLookup() ? c.lookupResult : c.column);
}

// How much of the window's width a column gets: about its text width, within bounds.
int widthWeight(const LookupColumn& c, const ColumnDef& def) {
    const int content = def.type == ColumnType::Text ? std::clamp(def.width, 6, 40) : 6;
    return std::max(content, int(c.caption.size()));
}

} // namespace

TLookupDialog::TLookupDialog(LookupDescription description, const QSqlDatabase& db, const SqlDialect& dialect,
                             QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          (description.stayOnTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags())),
      description_(std::move(description)), query_(db, dialect) {
    setObjectName(description_.objectName);
    setWindowTitle(description_.caption);
    // Checks every listed column against the catalogue before anything is shown.
    query_.selectStatement(description_.table, description_.keyColumn, description_.columns);

    QStringList captions;
    std::vector<bool> rightAligned;
    int fallbackColumn = 0;
    for (size_t i = 0; i < description_.columns.size(); ++i) {
        const LookupColumn& c = description_.columns[i];
        captions << c.caption;
        rightAligned.push_back(LookupQuery::isWholeNumber(description_.table, c));
        if (!c.isLookup() && c.column.compare(description_.keyColumn, Qt::CaseInsensitive) == 0)
            fallbackColumn = int(i);
    }

    rows_ = new LookupRowsModel(captions, rightAligned, this);
    shown_ = new QSortFilterProxyModel(this);
    shown_->setSourceModel(rows_);
    shown_->setSortCaseSensitivity(Qt::CaseInsensitive);
    shown_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    shown_->setFilterKeyColumn(-1);

    grid_ = new LookupGrid(this);
    grid_->setModel(shown_);
    grid_->setSearchFallbackColumn(fallbackColumn);
    // Key order is the order the rows are read in; -1 leaves the proxy unsorted.
    grid_->header()->setSortIndicator(description_.sortColumn, Qt::AscendingOrder);
    grid_->setSortingEnabled(true);
    grid_->header()->setStretchLastSection(true);
    // The style's minimum (the font's widest glyph) would push a narrow last column past the edge.
    grid_->header()->setMinimumSectionSize(grid_->fontMetrics().averageCharWidth() * 3);
    grid_->header()->setSectionResizeMode(description_.resizableColumns ? QHeaderView::Interactive
                                                                        : QHeaderView::Fixed);
    connect(grid_, &QAbstractItemView::doubleClicked, this, &TLookupDialog::choose);
    connect(grid_, &LookupGrid::rowChosen, this, &TLookupDialog::choose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (description_.filter) {
        grouped_ = new LookupGroupModel(shown_, this);
        buildFilterRow(layout);
        if (description_.groupByBox)
            buildGroupRow(layout);
        offerGroupingInHeader();
    }
    layout->addWidget(grid_, 1);
    if (description_.selectButton)
        buildSelectStrip(layout);

    if (description_.fixedSize)
        setFixedSize(description_.size);
    else
        resize(description_.size);
    grid_->setFocus();
}

void TLookupDialog::buildFilterRow(QVBoxLayout* layout) {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("FilterPanel"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(4, 4, 4, 4);
    auto* label = new QLabel(QStringLiteral("Filter:"), row);
    label->setObjectName(QStringLiteral("FilterLabel"));
    filter_ = new QLineEdit(row);
    filter_->setObjectName(QStringLiteral("FilterEdit"));
    filter_->setClearButtonEnabled(true);
    label->setBuddy(filter_);
    rowLayout->addWidget(label);
    rowLayout->addWidget(filter_, 1);
    layout->addWidget(row);
    connect(filter_, &QLineEdit::textChanged, this, &TLookupDialog::applyFilter);
    // Type a few letters, press Enter: the row left current is the one meant.
    connect(filter_, &QLineEdit::returnPressed, this, [this] { choose(grid_->currentIndex()); });
}

void TLookupDialog::buildSelectStrip(QVBoxLayout* layout) {
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("BottomPanel"));
    strip->setFixedHeight(31);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(4, 3, 4, 3);
    select_ = new QPushButton(QStringLiteral("Select"), strip);
    select_->setObjectName(QStringLiteral("SelectButton"));
    select_->setDefault(true);
    stripLayout->addStretch(1);
    stripLayout->addWidget(select_);
    layout->addWidget(strip);
    connect(select_, &QPushButton::clicked, this, [this] { choose(grid_->currentIndex()); });
}

void TLookupDialog::buildGroupRow(QVBoxLayout* layout) {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("GroupPanel"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(4, 0, 4, 4);
    auto* label = new QLabel(QStringLiteral("Group by:"), row);
    label->setObjectName(QStringLiteral("GroupByLabel"));
    groupBox_ = new QComboBox(row);
    groupBox_->setObjectName(QStringLiteral("GroupByBox"));
    groupBox_->addItem(QStringLiteral("(no grouping)"), -1);
    for (int i = 0; i < int(description_.columns.size()); ++i)
        groupBox_->addItem(description_.columns[size_t(i)].caption, i);
    label->setBuddy(groupBox_);
    rowLayout->addWidget(label);
    rowLayout->addWidget(groupBox_, 1);
    layout->addWidget(row);
    connect(groupBox_, &QComboBox::activated, this,
            [this](int item) { groupBy(groupBox_->itemData(item).toInt()); });
}

// Every member with grouping offers it on the column headers too.
void TLookupDialog::offerGroupingInHeader() {
    QHeaderView* header = grid_->header();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& at) {
        QMenu menu(this);
        const int column = header->logicalIndexAt(at);
        if (column >= 0)
            menu.addAction(
                QStringLiteral("Group by \"%1\"").arg(description_.columns[size_t(column)].caption), this,
                [this, column] { groupBy(column); });
        if (groupColumn() >= 0)
            menu.addAction(QStringLiteral("No grouping"), this, [this] { groupBy(-1); });
        menu.exec(header->mapToGlobal(at));
    });
}

int TLookupDialog::groupColumn() const {
    return grouped_ && grid_->model() == grouped_ ? grouped_->groupColumn() : -1;
}

void TLookupDialog::groupBy(int column) {
    if (!grouped_)
        return;
    const QVariant before = currentKey();
    if (groupBox_)
        groupBox_->setCurrentIndex(groupBox_->findData(column));
    if (column < 0) {
        grid_->setModel(shown_);
        grid_->setSortingEnabled(true);
        grid_->setRootIsDecorated(false);
    } else {
        // Groups come in the order of their values; within a group the rows keep their order.
        grid_->setSortingEnabled(false);
        grouped_->setGroupColumn(column);
        grid_->setModel(grouped_);
        grid_->setRootIsDecorated(true);
        grid_->expandAll();
        for (int g = 0; g < grouped_->rowCount(); ++g)
            grid_->setFirstColumnSpanned(g, {}, true);
    }
    makeCurrent(before);
}

void TLookupDialog::load() {
    LookupRows rows = query_.read(description_.table, description_.keyColumn, description_.columns);
    chosen_ = QVariant();
    rows_->setRows(std::move(rows.cells), std::move(rows.keys));
    makeCurrent(description_.opensOnInput ? input_ : QVariant());
}

void TLookupDialog::makeCurrent(const QVariant& key) {
    const int row = rows_->rowOfKey(key);
    QModelIndex current = row >= 0 ? shown_->mapFromSource(rows_->index(row, 0)) : QModelIndex();
    if (!current.isValid())
        current = shown_->index(0, 0);
    if (groupColumn() >= 0) {
        current = grouped_->fromSource(current);
        if (!current.isValid() && grouped_->rowCount() > 0)
            current = grouped_->index(0, 0, grouped_->index(0, 0));
    }
    if (current.isValid())
        grid_->setCurrentIndex(current);
}

QVariant TLookupDialog::currentKey() const {
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.data(LookupRowsModel::KeyRole) : QVariant();
}

void TLookupDialog::choose(const QModelIndex& index) {
    if (!index.isValid())
        return;
    if (grouped_ && index.model() == grouped_ && grouped_->isGroup(index)) {
        const QModelIndex group = index.siblingAtColumn(0);
        grid_->setExpanded(group, !grid_->isExpanded(group));
        return;
    }
    chosen_ = index.data(LookupRowsModel::KeyRole);
    accept();
}

void TLookupDialog::applyFilter(const QString& text) {
    const QVariant before = currentKey();
    shown_->setFilterFixedString(text);
    if (groupColumn() >= 0)
        grid_->expandAll();
    // The current row stays current while it is shown; otherwise the first shown row is.
    makeCurrent(before);
}

void TLookupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!columnsFitted_) {
        fitColumns();
        columnsFitted_ = true;
    }
    if (grid_->currentIndex().isValid())
        grid_->scrollTo(grid_->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void TLookupDialog::fitColumns() {
    // Shares the visible width among the columns by their text widths; the last column
    // takes what is left and stretches with the window.
    std::vector<int> weights;
    int total = 0;
    for (const LookupColumn& c : description_.columns) {
        weights.push_back(widthWeight(c, shownColumn(description_, c)));
        total += weights.back();
    }
    const int available = grid_->viewport()->width();
    int left = available;
    for (size_t i = 0; i < weights.size(); ++i) {
        // The last column is sized too: a stretched last column never shrinks below its own width.
        const int width = i + 1 < weights.size() ? available * weights[i] / std::max(total, 1) : left;
        grid_->setColumnWidth(int(i), width);
        left -= width;
    }
}
