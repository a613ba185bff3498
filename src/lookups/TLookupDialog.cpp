/*
 * Builds a lookup window around a ResultGrid and fills it with one table's rows. The constructor
 * checks the described columns, lays out the grid with an optional filter row above it and an
 * optional Select strip below it, and routes row activation to choose(). load() fills the grid
 * either at once through the LookupQuery or, when reading connections are set, through a
 * QueryStreamer whose batches are appended to a ResultStore the grid shares. In the streaming case
 * load() runs a local event loop until the first batch or the end arrives, and rowsArrived() keeps
 * looking for the opening row in later batches. choose() stores the chosen row's key and accepts
 * the dialog, and chosenKey() reports that key afterwards.
 */
#include "lookups/TLookupDialog.h"

#include "engine/DatabaseError.h"
#include "engine/QueryStreamer.h"
#include "widgets/GroupByBox.h"
#include "widgets/ResultGrid.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TLookupDialog::TLookupDialog(LookupDescription description, const QSqlDatabase& db, const SqlDialect& dialect,
                             QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          (description.stayOnTop ? Qt::WindowStaysOnTopHint : Qt::WindowFlags())),
      description_(std::move(description)), query_(db, dialect) {
    setObjectName(description_.objectName);
    setWindowTitle(description_.caption);
    // Checks every listed column against the catalogue before anything is shown.
    const std::vector<ResultStore::Column> columns =
        LookupQuery::rowColumns(description_.table, description_.keyColumn, description_.columns);
    // The key is read from the last column of the row result; each listed column i maps to result
    // column i.
    keyColumn_ = int(columns.size()) - 1;

    std::vector<ResultGrid::Column> shown;
    int fallbackColumn = 0;
    // Each listed caption is paired with its result column. The last plain (non-lookup) listed
    // column whose name matches the key column becomes the search fallback; column 0 is used when
    // none matches.
    for (size_t i = 0; i < description_.columns.size(); ++i) {
        const LookupColumn& c = description_.columns[i];
        shown.push_back({c.caption, columns[i].name, ResultModel::shownKind(columns[i].kind)});
        if (!c.isLookup() && c.column.compare(description_.keyColumn, Qt::CaseInsensitive) == 0)
            fallbackColumn = int(i);
    }

    grid_ = new ResultGrid(this);
    ResultGrid::Options options;
    // The filter flag turns on both the filter lists and grouping.
    options.filters = description_.filter;
    options.grouping = description_.filter;
    options.groupByBox = description_.groupByBox;
    options.fitWidth = true;
    options.resizableColumns = description_.resizableColumns;
    options.statusStrip = false;
    options.captionContext = "LookupMembers";
    // Key order is the order the rows are read in; no sorted column keeps it.
    grid_->setColumns(columns, shown, description_.sortColumn, false, options);
    grid_->setSearchFallbackColumn(fallbackColumn);
    grid_->view()->setAlternatingRowColors(true);
    connect(grid_, &ResultGrid::rowActivated, this, &TLookupDialog::choose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (description_.filter)
        buildFilterRow(layout);
    layout->addWidget(grid_, 1);
    if (description_.selectButton)
        buildSelectStrip(layout);

    if (description_.fixedSize)
        setFixedSize(description_.size);
    else
        resize(description_.size);
    // Focus goes to the grid rather than the filter box, so arrow keys and Enter act on rows as
    // soon as the dialog shows.
    grid_->setFocus();
}

// Without the description's group-by box this returns null, whatever the grid itself holds.
GroupByBox* TLookupDialog::groupByBox() const {
    return description_.groupByBox ? grid_->groupByBox() : nullptr;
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
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The key is taken before filtering because the find text can hide the current row.
        // Waiting for the arrangement lets makeCurrent see the filtered rows.
        const QVariant before = currentKey();
        grid_->setFindText(text);
        grid_->waitUntilArranged();
        // The current row stays current while it is shown; otherwise the first shown row is.
        makeCurrent(before);
    });
    // Type a few letters, press Enter: the row left current is the one meant.
    connect(filter_, &QLineEdit::returnPressed, this, [this] {
        // With no current row, for example when the filter hides every row, Enter does nothing and
        // the dialog stays open.
        if (grid_->currentStoreRow() >= 0)
            choose(grid_->currentStoreRow());
    });
}

void TLookupDialog::buildSelectStrip(QVBoxLayout* layout) {
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("BottomPanel"));
    strip->setFixedHeight(31);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(4, 3, 4, 3);
    select_ = new QPushButton(QStringLiteral("Select"), strip);
    select_->setObjectName(QStringLiteral("SelectButton"));
    // As the default button, Select is also triggered by Enter pressed anywhere in the dialog
    // outside the filter box.
    select_->setDefault(true);
    stripLayout->addStretch(1);
    stripLayout->addWidget(select_);
    layout->addWidget(strip);
    connect(select_, &QPushButton::clicked, this, [this] {
        if (grid_->currentStoreRow() >= 0)
            choose(grid_->currentStoreRow());
    });
}

void TLookupDialog::load() {
    // This clears the key of an earlier showing, so a dialog that is reused and then closed
    // without a choice reports nothing.
    chosen_ = QVariant();
    if (connections_) {
        startStreaming();
        return;
    }
    // Reads every row before returning; a read failure leaves the dialog unshown.
    grid_->setRows(query_.readRows(description_.table, description_.keyColumn, description_.columns));
    grid_->waitUntilArranged();
    // Members that do not open on the input pass an invalid key, which makes the first shown row
    // current.
    makeCurrent(description_.opensOnInput ? input_ : QVariant());
}

bool TLookupDialog::isLoading() const {
    // Without reading connections no streamer is ever made, so this is always false in that case.
    return streamer_ && streamer_->isRunning();
}

void TLookupDialog::startStreaming() {
    // Any earlier streamer goes before a new one starts. The streamer identity checks in the
    // handlers below drop anything the earlier reading still emits.
    delete streamer_;
    const std::vector<ResultStore::Column> columns =
        LookupQuery::rowColumns(description_.table, description_.keyColumn, description_.columns);
    streamed_ = std::make_shared<ResultStore>(columns);
    // When there is nothing to look for, inputFound_ starts true and rowsArrived() returns at
    // once.
    inputFound_ = !description_.opensOnInput || !input_.isValid() || input_.isNull();
    inputRow_ = -1;
    readingError_.clear();
    ended_ = false;
    auto* streamer = new QueryStreamer(connections_, this);
    streamer_ = streamer;
    grid_->beginLoading(streamed_);
    // Whatever a reading of an earlier load still had on its way is dropped.
    connect(streamer, &QueryStreamer::rowsArrived, this,
            [this, streamer](std::shared_ptr<ResultStore> batch) {
                if (streamer != streamer_)
                    return;
                // The count taken before appending lets rowsArrived() search only the new rows.
                // For example, after 50 rows a batch of 40 gives from = 50, so rows 50 to 89 are
                // searched.
                const int from = streamed_->rowCount();
                streamed_->append(std::move(*batch));
                grid_->rowsAppended();
                rowsArrived(from);
                if (waiting_)
                    waiting_->quit();
            });
    connect(streamer, &QueryStreamer::finished, this, [this, streamer](bool complete, const QString& error) {
        if (streamer != streamer_)
            return;
        // ended_ lets load() skip the wait when the reading finishes before the check below.
        ended_ = true;
        readingError_ = error;
        grid_->endLoading(complete);
        if (waiting_)
            waiting_->quit();
    });
    streamer->start(
        {query_.selectStatement(description_.table, description_.keyColumn, description_.columns), {}},
        columns);
    // The dialog shows with its first rows, or not at all when the table cannot be read.
    if (streamed_->rowCount() == 0 && !ended_) {
        // User input is held back while waiting, so nothing can be clicked before the first rows
        // exist. The loop ends on the first batch or on the finish signal.
        QEventLoop firstRows;
        waiting_ = &firstRows;
        firstRows.exec(QEventLoop::ExcludeUserInputEvents);
        waiting_ = nullptr;
    }
    // Only an error that is reported before the wait ends is thrown here; a later error only
    // reaches readingError_.
    if (!readingError_.isEmpty())
        throw DatabaseError(readingError_);
    // inputRow_ is set only when the opening row came in the first batches; otherwise the first
    // shown row becomes current until the opening row arrives.
    makeCurrent(inputRow_ >= 0 ? input_ : QVariant());
}

// The opening row may come in a later batch: it becomes current once it is shown.
void TLookupDialog::rowsArrived(int from) {
    if (inputFound_)
        return;
    inputRow_ = rowOfKey(input_, from);
    if (inputRow_ < 0)
        return;
    inputFound_ = true;
    // setCurrentStoreRow fails while the row is not yet shown. A connection to arranged then
    // retries after each rearrangement and removes itself on the first success; it is held in a
    // shared_ptr so the lambda can reach its own connection.
    if (!grid_->setCurrentStoreRow(inputRow_)) {
        const int row = inputRow_;
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(grid_, &ResultGrid::arranged, this, [this, row, once] {
            if (grid_->setCurrentStoreRow(row))
                disconnect(*once);
        });
    }
}

int TLookupDialog::rowOfKey(const QVariant& key, int from) const {
    // Keys are compared as text, so an int key 7 matches a stored "7". Null cells are skipped, and
    // an invalid or null key matches no row.
    if (!key.isValid() || key.isNull())
        return -1;
    const ResultStore& rows = grid_->model()->rows();
    const QString wanted = key.toString();
    for (int row = from; row < rows.rowCount(); ++row)
        if (!rows.isNull(row, keyColumn_) && rows.value(row, keyColumn_).toString() == wanted)
            return row;
    return -1;
}

void TLookupDialog::makeCurrent(const QVariant& key) {
    const int keyRow = rowOfKey(key, 0);
    if (keyRow >= 0 && grid_->setCurrentStoreRow(keyRow))
        return;
    const ResultModel* model = grid_->model();
    // When the view is grouped, the first index is a group line. The loop descends through first
    // children until it reaches a data row.
    QModelIndex first = model->index(0, 0);
    while (first.isValid() && model->isGroup(first))
        first = model->index(0, 0, first);
    if (first.isValid())
        grid_->setCurrentStoreRow(model->storeRow(first));
}

QVariant TLookupDialog::currentKey() const {
    const int row = grid_->currentStoreRow();
    return row >= 0 ? grid_->model()->rows().value(row, keyColumn_) : QVariant();
}

QVariantList TLookupDialog::shownKeys() const {
    QVariantList keys;
    const ResultStore& rows = grid_->model()->rows();
    for (int row : grid_->model()->storeRowsInOrder())
        keys << rows.value(row, keyColumn_);
    return keys;
}

void TLookupDialog::choose(int storeRow) {
    // A negative row, meaning no current row, chooses nothing and leaves the dialog open.
    if (storeRow < 0)
        return;
    chosen_ = grid_->model()->rows().value(storeRow, keyColumn_);
    accept();
}

void TLookupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring happens on show because the row may have been made current before the view had its
    // size.
    const QModelIndex current = grid_->view()->currentIndex();
    if (current.isValid())
        grid_->view()->scrollTo(current, QAbstractItemView::PositionAtCenter);
}
