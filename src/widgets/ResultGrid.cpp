/*
 * Shows a result store as a grid that can be sorted, filtered, grouped, searched and type-ahead
 * navigated, through a ResultModel that either shows store order or an arrangement. Each change of
 * sort, filters, groups or find text goes into spec_ and through specChanged(), which refreshes
 * header marks, group box and filter line, rearranges, and saves the layout. Rearranging shows
 * store order when the spec is empty, works the arrangement out at once for small stores, or hands
 * a snapshot of the needed columns to a thread-pool Job whose result comes back queued and is
 * applied only while it is still current. Rows can stream in between beginLoading() and
 * endLoading(). Column order, widths, sort and groups persist under a layout key, and
 * restoringLayout_ stops saves while the grid moves or resizes sections itself.
 */
#include "widgets/ResultGrid.h"
#include "widgets/FormTranslator.h"

#include "i18n/GridTexts.h"
#include "widgets/ColumnFilterList.h"
#include "widgets/CustomFilterDialog.h"
#include "widgets/FilterDescription.h"
#include "widgets/GridHeader.h"
#include "widgets/GridLayout.h"
#include "widgets/GroupByBox.h"
#include "widgets/ResultTreeView.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <numeric>

namespace {

// Up to this many rows an arrangement is worked out at once, on the window's thread: quicker
// than a hand-over, and nothing flickers.
constexpr int ArrangeAtOnceRows = 20000;
// While rows stream in, the arrangement is brought up to date this often.
constexpr int LoadingRearrangeMs = 1000;

// Grid texts are looked up by Latin-1 key literals, converted before the lookup.
QString gridText(const char* key) {
    return GridTexts::text(QString::fromLatin1(key));
}

} // namespace

// One background arrangement. It holds a snapshot of the columns it needs, the spec and row count
// it started with, a cancel flag the window thread may set at any time, and the result the pool
// thread fills in. It is shared by the grid and the pool task, so it outlives a grid that is
// destroyed while the task runs.
struct ResultGrid::Job {
    std::shared_ptr<const ResultStore> store;
    ResultView::Spec spec;
    int rows = 0;
    std::atomic_bool cancel{false};
    ResultView::Arrangement result;
};

ResultGrid::ResultGrid(QWidget* parent) : QWidget(parent) {
    setProperty(GridHeader::GridProperty, true);
    FormTranslator::textsTheirOwnWay(this); // the grid texts, handed over with the language
    // An empty model lets build() attach the view; setColumns() later replaces it.
    model_ = new ResultModel({}, {}, this);
    build();
    applyFixedTexts();
}

ResultGrid::~ResultGrid() {
    // The pool task keeps running on its own, but the grid pointer it holds becomes null, so its
    // result is never delivered.
    if (job_)
        job_->cancel = true;
    // QWidget's destructor still hides the header, which resizes its sections: by then this is no
    // longer a ResultGrid, so nothing of ours may answer.
    header_->disconnect(this);
    view_->disconnect(this);
}

void ResultGrid::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    groupBox_ = new GroupByBox(this);
    connect(groupBox_, &GroupByBox::groupRequested, this,
            [this](int column, int level) { groupBy(column, level); });
    connect(groupBox_, &GroupByBox::ungroupRequested, this, &ResultGrid::ungroup);
    layout->addWidget(groupBox_);

    auto* view = new ResultTreeView(this);
    view->onEnter = [this](const QModelIndex& index) { activate(index); };
    view->onCopy = [this] { copySelection(); };
    view->onTyped = [this](const QString& text) { typed(text); };
    view_ = view;
    view_->setObjectName(QStringLiteral("ResultView"));
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setExpandsOnDoubleClick(false);
    view_->setSortingEnabled(false);
    // The custom header replaces the view's own; connectHeader() wires its sort, filter, ungroup
    // and menu requests to the grid.
    header_ = new GridHeader(view_);
    view_->setHeader(header_);
    header_->setStretchLastSection(true);
    // Sections never shrink below about three average characters; indentFirstColumn() and
    // fitToWidth() respect this minimum.
    header_->setMinimumSectionSize(view_->fontMetrics().averageCharWidth() * 3);
    view_->setModel(model_);
    connect(view_, &QAbstractItemView::doubleClicked, this, &ResultGrid::activate);
    layout->addWidget(view_, 1);
    connectHeader();

    filterLine_ = new QWidget(this);
    filterLine_->setObjectName(QStringLiteral("FilterLine"));
    auto* filterLayout = new QHBoxLayout(filterLine_);
    filterLayout->setContentsMargins(4, 2, 4, 2);
    clearFilter_ = new QToolButton(filterLine_);
    clearFilter_->setObjectName(QStringLiteral("ClearFilterButton"));
    clearFilter_->setText(QStringLiteral("\u00d7"));
    clearFilter_->setAutoRaise(true);
    filterText_ = new QLabel(filterLine_);
    filterText_->setObjectName(QStringLiteral("FilterText"));
    filterLayout->addWidget(clearFilter_);
    filterLayout->addWidget(filterText_, 1);
    filterLine_->hide();
    connect(clearFilter_, &QToolButton::clicked, this, &ResultGrid::clearFilters);
    layout->addWidget(filterLine_);

    buildStatusStrip();
    layout->addWidget(statusStrip_);

    loadingRearrange_ = new QTimer(this);
    // Single-shot, so streaming rows cause at most one rearrange per interval; grew() starts it
    // only when it is not already running.
    loadingRearrange_->setSingleShot(true);
    loadingRearrange_->setInterval(LoadingRearrangeMs);
    // Rows that came meanwhile join once the running arrangement is shown; it is not thrown away.
    connect(loadingRearrange_, &QTimer::timeout, this, [this] {
        // again_ makes jobDone() start one more arrangement after the running one has been shown.
        if (job_)
            again_ = true;
        else
            rearrange();
    });
    // Saves are debounced: each move or resize restarts the 400 ms timer, so a whole drag is saved
    // once.
    layoutSave_ = new QTimer(this);
    layoutSave_->setSingleShot(true);
    layoutSave_->setInterval(400);
    connect(layoutSave_, &QTimer::timeout, this, &ResultGrid::saveLayout);
    setFocusProxy(view_);
}

void ResultGrid::buildStatusStrip() {
    statusStrip_ = new QWidget(this);
    statusStrip_->setObjectName(QStringLiteral("StatusStrip"));
    auto* strip = new QHBoxLayout(statusStrip_);
    strip->setContentsMargins(4, 2, 4, 2);
    status_ = new QLabel(statusStrip_);
    status_->setObjectName(QStringLiteral("RowCount"));
    busy_ = new QProgressBar(statusStrip_);
    busy_->setObjectName(QStringLiteral("BusyIndicator"));
    // A range of 0 to 0 makes the bar an indeterminate busy indicator with no value.
    busy_->setRange(0, 0);
    busy_->setMaximumWidth(90);
    busy_->setMaximumHeight(12);
    busy_->setTextVisible(false);
    busy_->hide();
    stop_ = new QPushButton(QStringLiteral("Stop"), statusStrip_);
    stop_->setObjectName(QStringLiteral("StopButton"));
    stop_->hide();
    // The grid does not end loading here; it only emits stopRequested.
    connect(stop_, &QPushButton::clicked, this, &ResultGrid::stopRequested);
    strip->addWidget(status_);
    strip->addWidget(busy_);
    strip->addStretch(1);
    strip->addWidget(stop_);
}

void ResultGrid::connectHeader() {
    connect(header_, &GridHeader::sortRequested, this, &ResultGrid::sortBy);
    connect(header_, &GridHeader::filterButtonClicked, this, &ResultGrid::openFilterList);
    connect(header_, &GridHeader::ungroupRequested, this, &ResultGrid::ungroup);
    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header_, &QWidget::customContextMenuRequested, this, &ResultGrid::showHeaderMenu);
    // Moves and resizes come in runs while the mouse drags: kept once the run has ended.
    const auto keepLayoutSoon = [this] {
        // Sections the grid moves or resizes itself, flagged by restoringLayout_, do not schedule
        // a save.
        if (!restoringLayout_)
            layoutSave_->start();
    };
    connect(header_, &QHeaderView::sectionMoved, this, keepLayoutSoon);
    connect(header_, &QHeaderView::sectionResized, this, keepLayoutSoon);
}

// setColumns replaces the model for a new set of columns. A running job is cancelled and dropped,
// so jobDone() ignores its result by the identity check. The old model is deleted only after the
// view holds the new one.
void ResultGrid::setColumns(std::vector<ResultStore::Column> storeColumns, std::vector<Column> shown,
                            int sortColumn, bool descending, Options options) {
    options_ = options;
    initialSortColumn_ = sortColumn;
    initialDescending_ = descending;
    if (job_)
        job_->cancel = true;
    job_.reset();
    auto* old = model_;
    // The untranslated captions are kept so that every language change translates from them rather
    // than from an earlier translation.
    englishCaptions_.clear();
    for (const Column& column : shown)
        englishCaptions_.push_back(column.caption);
    model_ = new ResultModel(std::move(storeColumns), std::move(shown), this);
    view_->setModel(model_);
    delete old;
    translateCaptions();
    header_->setFilterButtons(options_.filters);
    header_->setSectionResizeMode(options_.resizableColumns ? QHeaderView::Interactive : QHeaderView::Fixed);
    groupBox_->setVisible(options_.grouping && options_.groupByBox);
    statusStrip_->setVisible(options_.statusStrip);
    // The widths are fitted anew once rows arrive.
    widthsSettled_ = false;
    spec_ = {};
    // The initial sort is used only when the shown column maps to a store column.
    if (sortColumn >= 0 && storeColumnOf(sortColumn) >= 0)
        spec_.sort.push_back({storeColumnOf(sortColumn), descending});
    specChanged();
}

void ResultGrid::setLayoutKey(const QString& key) {
    layoutKey_ = key;
    // A saved layout is applied at once; without one, the spec set by setColumns() stays.
    if (const auto layout = GridLayout::load(key))
        applyLayout(*layout);
}

// Fields match shown columns case-insensitively. Fields that are no longer shown are skipped, so
// the remaining ones pack into consecutive visual positions. Example: the order {B, X, A} with X
// unknown puts B at 0 and A at 1.
void ResultGrid::applyLayout(const GridLayout& layout) {
    restoringLayout_ = true;
    const auto shownOf = [this](const QString& field) {
        const auto& columns = model_->shownColumns();
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    int visual = 0;
    for (qsizetype i = 0; i < layout.order.size(); ++i) {
        const int column = shownOf(layout.order[i]);
        if (column < 0)
            continue;
        header_->moveSection(header_->visualIndex(column), visual++);
        // Saved widths are used only when columns are not fitted to the window. Any width taken
        // marks the widths settled, so fitDefaultWidths() leaves them alone.
        if (i < qsizetype(layout.widths.size()) && layout.widths[size_t(i)] > 0 && !options_.fitWidth) {
            header_->resizeSection(column, layout.widths[size_t(i)]);
            widthsSettled_ = true;
        }
    }
    spec_.sort.clear();
    for (const auto& [field, descending] : layout.sort)
        if (const int column = shownOf(field); column >= 0 && storeColumnOf(column) >= 0)
            spec_.sort.push_back({storeColumnOf(column), descending});
    spec_.groupColumns.clear();
    // Saved groups are dropped when the grid does not allow grouping.
    if (options_.grouping)
        for (const QString& field : layout.groups)
            if (const int column = shownOf(field); column >= 0 && storeColumnOf(column) >= 0)
                spec_.groupColumns.push_back(storeColumnOf(column));
    groupBox_->setVisible(options_.grouping && layout.groupByBox);
    // The flag is cleared before specChanged(), so the applied layout is saved straight back.
    restoringLayout_ = false;
    specChanged();
}

// Stores columns by field name in visual order, with widths in the same order, which is how
// applyLayout() reads them back. Sort keys and groups are stored by store column name, so a layout
// survives changes in the column indices.
void ResultGrid::saveLayout() {
    if (layoutKey_.isEmpty())
        return;
    GridLayout layout;
    const auto& columns = model_->shownColumns();
    for (int visual = 0; visual < header_->count(); ++visual) {
        const int column = header_->logicalIndex(visual);
        layout.order << columns[size_t(column)].field;
        layout.widths.push_back(header_->sectionSize(column));
    }
    const auto fieldOf = [this](int storeColumn) {
        return model_->rows().columns()[size_t(storeColumn)].name;
    };
    for (const ResultView::SortKey& key : spec_.sort)
        layout.sort.emplace_back(fieldOf(key.column), key.descending);
    for (int column : spec_.groupColumns)
        layout.groups << fieldOf(column);
    layout.groupByBox = groupBox_->isVisibleTo(this);
    GridLayout::save(layoutKey_, layout);
}

// Puts each section back at its logical position, restores the initial sort, drops groups and
// refits the widths. The saved layout is forgotten both before and after, because specChanged()
// saves again.
void ResultGrid::resetLayout() {
    if (!layoutKey_.isEmpty())
        GridLayout::forget(layoutKey_);
    restoringLayout_ = true;
    // Flagged so these moves do not schedule a layout save.
    for (int column = 0; column < header_->count(); ++column)
        header_->moveSection(header_->visualIndex(column), column);
    restoringLayout_ = false;
    spec_.sort.clear();
    if (initialSortColumn_ >= 0 && storeColumnOf(initialSortColumn_) >= 0)
        spec_.sort.push_back({storeColumnOf(initialSortColumn_), initialDescending_});
    spec_.groupColumns.clear();
    groupBox_->setVisible(options_.grouping && options_.groupByBox);
    widthsSettled_ = false;
    fitDefaultWidths();
    specChanged();
    if (!layoutKey_.isEmpty())
        GridLayout::forget(layoutKey_); // what specChanged() saved is the default again
}

// Rows ---------------------------------------------------------------------------------------

void ResultGrid::setRows(std::shared_ptr<ResultStore> rows) {
    // A running job reads the old rows, so it is cancelled and dropped before the model gets the
    // new store.
    if (job_)
        job_->cancel = true;
    job_.reset();
    loading_ = false;
    model_->setRows(std::move(rows));
    // Widths are refitted only while they are not yet settled.
    fitDefaultWidths();
    rearrange();
    updateStatus();
}

void ResultGrid::clear() {
    // Empties the grid but keeps the current store's columns.
    setRows(std::make_shared<ResultStore>(model_->rows().columns()));
}

void ResultGrid::beginLoading(std::shared_ptr<ResultStore> rows) {
    // Without a store the grid is emptied, keeping its columns, and rows are added later through
    // appendRows() or rowsAppended().
    if (rows)
        setRows(std::move(rows));
    else
        clear();
    // Set after setRows(), which clears it.
    loading_ = true;
    updateStatus();
}

// A null or empty batch is ignored; otherwise it is handed to the model with std::move.
void ResultGrid::appendRows(std::shared_ptr<ResultStore> batch) {
    if (!batch || batch->rowCount() == 0)
        return;
    model_->append(std::move(*batch));
    grew();
}

// The model is told that rows were appended; the rest is handled as for appendRows().
void ResultGrid::rowsAppended() {
    model_->rowsAppended();
    grew();
}

void ResultGrid::grew() {
    if (!widthsSettled_)
        fitDefaultWidths();
    // Rows in store order show as they come. Otherwise the first rows are arranged at once, so
    // they show as they will stay; later ones join them now and then while the rest comes, and
    // at the end.
    if (!showsStoreOrder()) {
        // A sourceRows of 0 with no job means nothing has been arranged yet, so the first batch is
        // arranged at once. After that, the timer folds later rows into one rearrange per
        // interval.
        if (model_->arrangement().sourceRows == 0 && !job_)
            rearrange();
        else if (!loadingRearrange_->isActive())
            loadingRearrange_->start();
    }
    updateStatus();
}

// complete is not used: a load that was stopped and one that finished end the same way.
void ResultGrid::endLoading(bool complete) {
    Q_UNUSED(complete);
    loading_ = false;
    loadingRearrange_->stop();
    // A final arrangement runs only when the last one covered fewer rows than the store now holds.
    if (!showsStoreOrder() && model_->arrangement().sourceRows != model_->rows().rowCount())
        rearrange();
    updateStatus();
}

// With no sort, filter, group or find text, rows show in store order and need no arrangement.
bool ResultGrid::showsStoreOrder() const {
    return spec_.sort.empty() && spec_.filters.empty() && spec_.groupColumns.empty() &&
           spec_.findText.isEmpty();
}

// Arranging ----------------------------------------------------------------------------------

void ResultGrid::specChanged() {
    // Marks come first, so the header, group box and filter line show the new spec even while a
    // job is still arranging.
    updateMarks();
    rearrange();
    if (!restoringLayout_)
        saveLayout();
}

void ResultGrid::rearrange() {
    // A running job is cancelled and again_ is set; jobDone() then starts the new arrangement, so
    // at most one job runs at a time.
    if (job_) {
        job_->cancel = true;
        again_ = true;
        return;
    }
    if (showsStoreOrder()) {
        // The current store row is kept across the switch to store order.
        const int current = currentStoreRow();
        model_->showStoreOrder();
        view_->setRootIsDecorated(false);
        indentFirstColumn(0);
        setCurrentStoreRow(current);
        updateStatus();
        emit arranged();
        return;
    }
    const int rows = model_->rows().rowCount();
    // Example: 15,000 rows are arranged at once on the window thread; 25,000 go to a job.
    if (rows <= ArrangeAtOnceRows) {
        apply(ResultView::arrange(model_->rows(), rows, spec_));
        return;
    }
    startJob();
}

void ResultGrid::startJob() {
    auto job = std::make_shared<Job>();
    job->spec = spec_;
    job->rows = model_->rows().rowCount();
    // The job reads a copy of the columns it needs, so rows may go on arriving meanwhile.
    std::vector<bool> wanted(size_t(model_->rows().columnCount()), false);
    // Only the columns the spec uses are marked. Sorting by store column 2 and filtering column 5
    // copies just those two columns.
    for (const ResultView::SortKey& key : spec_.sort)
        wanted[size_t(key.column)] = true;
    for (const ResultView::ColumnFilter& filter : spec_.filters)
        wanted[size_t(filter.column)] = true;
    for (int column : spec_.groupColumns)
        wanted[size_t(column)] = true;
    if (!spec_.findText.isEmpty())
        for (int column : spec_.findColumns)
            wanted[size_t(column)] = true;
    // The snapshot covers job->rows rows, so rows that arrive later are not part of this job.
    job->store = std::make_shared<ResultStore>(model_->rows().snapshot(wanted, job->rows));
    job_ = job;
    // again_ is reset here, so only requests made after this start ask for another run.
    again_ = false;
    updateStatus();
    // The task holds the Job by shared_ptr and the grid by QPointer. The result returns as a
    // queued call on the application object, so jobDone() runs on the window thread, and it is
    // skipped if the grid is gone.
    QPointer<ResultGrid> grid(this);
    QThreadPool::globalInstance()->start([job, grid] {
        job->result = ResultView::arrange(*job->store, job->rows, job->spec, &job->cancel);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [job, grid] {
                if (grid)
                    grid->jobDone(job);
            },
            Qt::QueuedConnection);
    });
}

void ResultGrid::jobDone(std::shared_ptr<Job> job) {
    if (job != job_)
        return; // a job of columns set before
    job_.reset();
    // The result is applied only if the job was not cancelled and its spec still equals the
    // grid's. A stale or cancelled job is dropped and a fresh arrangement is started instead.
    const bool current = !job->cancel && !job->result.cancelled && job->spec == spec_;
    if (current)
        apply(std::move(job->result));
    // After a current result, rows that arrived during the job trigger one more arrangement, but
    // only once loading has ended; while loading, the timer covers them.
    if (!current || again_)
        rearrange();
    else if (!loading_ && model_->arrangement().sourceRows != model_->rows().rowCount())
        rearrange();
    updateStatus();
}

// The current row, expanded groups and scroll position are kept across the model change. Groups
// are recorded by value path because group indices change between arrangements.
void ResultGrid::apply(ResultView::Arrangement arrangement) {
    const int current = currentStoreRow();
    const QStringList expanded = expandedGroups();
    const int scroll = view_->verticalScrollBar()->value();
    model_->setArrangement(std::move(arrangement));
    view_->setRootIsDecorated(model_->grouped());
    indentFirstColumn(model_->grouped() ? int(spec_.groupColumns.size()) : 0);
    restoreExpanded(expanded);
    // The first line becomes current only when there was no current row before. A previous current
    // row that has vanished leaves none.
    if (!setCurrentStoreRow(current) && model_->rowCount() > 0 && current < 0)
        view_->setCurrentIndex(model_->index(0, 0));
    view_->verticalScrollBar()->setValue(scroll);
    updateStatus();
    emit arranged();
}

// Rows under groups are indented in the first column; it grows by as much, so its texts stay whole.
void ResultGrid::indentFirstColumn(int levels) {
    // Only the difference from the levels already added is applied. Going from 2 group levels to 1
    // with an indentation of 20 narrows the first visual column by 20.
    if (levels == indentedLevels_ || header_->count() == 0)
        return;
    const int first = header_->logicalIndex(0);
    // Flagged so the resize does not schedule a layout save.
    restoringLayout_ = true;
    header_->resizeSection(
        first, std::max(header_->minimumSectionSize(),
                        header_->sectionSize(first) + (levels - indentedLevels_) * view_->indentation()));
    restoringLayout_ = false;
    indentedLevels_ = levels;
}

// Stops the loading timer, starts a last arrangement if the current one lags behind the store, and
// then blocks until no job is running.
void ResultGrid::waitUntilArranged() {
    loadingRearrange_->stop();
    if (!job_ && !showsStoreOrder() && model_->arrangement().sourceRows != model_->rows().rowCount())
        rearrange();
    // Events are processed so that the queued jobDone() can run; a follow-up job started there
    // keeps the loop going.
    while (job_)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Builds a key from the root group down, each level as its store column and value text. A group
// "3=Paris" under "1=France" gives the two parts in that order. The walk stops at a negative
// parent.
QString ResultGrid::groupPath(int group) const {
    QStringList path;
    for (int g = group; g >= 0; g = model_->arrangement().groups[size_t(g)].parent) {
        const ResultView::Group& node = model_->arrangement().groups[size_t(g)];
        path.prepend(QString::number(node.column) + QLatin1Char('=') +
                     model_->storeText(node.valueRow, node.column));
    }
    return path.join(QChar(0x1f));
}

QStringList ResultGrid::expandedGroups() const {
    QStringList paths;
    for (size_t g = 0; g < model_->arrangement().groups.size(); ++g)
        if (view_->isExpanded(model_->indexOfGroup(int(g))))
            paths << groupPath(int(g));
    return paths;
}

// Groups whose path matches one that was expanded are expanded again; paths of groups that no
// longer exist are ignored.
void ResultGrid::restoreExpanded(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    const QSet<QString> wanted(paths.begin(), paths.end());
    for (size_t g = 0; g < model_->arrangement().groups.size(); ++g)
        if (wanted.contains(groupPath(int(g))))
            view_->setExpanded(model_->indexOfGroup(int(g)), true);
}

// The view asked of the grid -------------------------------------------------------------------

void ResultGrid::sortBy(int shownColumn, bool addKey) {
    const int column = storeColumnOf(shownColumn);
    if (column < 0)
        return;
    // With addKey, clicking a column already in the sort flips its direction, and any other column
    // is appended ascending.
    auto& keys = spec_.sort;
    const auto found =
        std::find_if(keys.begin(), keys.end(), [column](const auto& k) { return k.column == column; });
    if (addKey) {
        if (found != keys.end())
            found->descending = !found->descending;
        else
            keys.push_back({column, false});
    } else {
        // Without addKey the column becomes the only key. It flips only when it already was the
        // only key; otherwise it starts ascending.
        const bool descending = keys.size() == 1 && found != keys.end() ? !found->descending : false;
        keys = {{column, descending}};
    }
    specChanged();
}

// Keys arrive as shown columns and become store columns; keys whose column does not map are
// dropped.
void ResultGrid::setSort(std::vector<ResultView::SortKey> shownKeys) {
    spec_.sort.clear();
    for (const ResultView::SortKey& key : shownKeys)
        if (storeColumnOf(key.column) >= 0)
            spec_.sort.push_back({storeColumnOf(key.column), key.descending});
    specChanged();
}

// Does nothing for unmapped columns or when grouping is off.
void ResultGrid::groupBy(int shownColumn, int level) {
    const int column = storeColumnOf(shownColumn);
    if (column < 0 || !options_.grouping)
        return;
    auto& groups = spec_.groupColumns;
    // The column is removed first, so grouping it again moves it. Example: groups {4, 7} and level
    // 2 for column 4 become {7} and then, since 2 is past the end, {7, 4}.
    groups.erase(std::remove(groups.begin(), groups.end(), column), groups.end());
    const int at = level < 0 || level > int(groups.size()) ? int(groups.size()) : level;
    groups.insert(groups.begin() + at, column);
    specChanged();
}

void ResultGrid::ungroup(int shownColumn) {
    const int column = storeColumnOf(shownColumn);
    auto& groups = spec_.groupColumns;
    groups.erase(std::remove(groups.begin(), groups.end(), column), groups.end());
    specChanged();
}

// Keeps at most one filter per store column by removing the old one before adding.
void ResultGrid::setColumnFilter(ResultView::ColumnFilter filter) {
    const int column = storeColumnOf(filter.column);
    if (column < 0)
        return;
    filter.column = column;
    auto& filters = spec_.filters;
    filters.erase(std::remove_if(filters.begin(), filters.end(),
                                 [column](const auto& f) { return f.column == column; }),
                  filters.end());
    // A values filter with no values means all values, so it only removes the column's filter.
    const bool none = filter.kind == ResultView::ColumnFilter::Kind::Values && filter.values.empty();
    if (!none)
        filters.push_back(std::move(filter));
    specChanged();
}

void ResultGrid::clearFilters() {
    spec_.filters.clear();
    specChanged();
}

// The find covers every shown column that maps to a store column, and findColumns is rebuilt on
// each call.
void ResultGrid::setFindText(const QString& text) {
    spec_.findText = text;
    spec_.findColumns.clear();
    for (int shown = 0; shown < int(model_->shownColumns().size()); ++shown)
        if (storeColumnOf(shown) >= 0)
            spec_.findColumns.push_back(storeColumnOf(shown));
    specChanged();
}

// Lists the column's distinct values under the current spec, each with a store row whose text
// stands for it. The popup opens just below the column's header section and reports the choice by
// entry and value index.
ColumnFilterList* ResultGrid::openFilterList(int shownColumn) {
    const int column = storeColumnOf(shownColumn);
    if (column < 0)
        return nullptr;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<ResultView::DistinctValue> values =
        ResultView::distinctValues(model_->rows(), model_->rows().rowCount(), column, spec_);
    QStringList texts;
    std::vector<int> rows;
    texts.reserve(qsizetype(values.size()));
    for (const ResultView::DistinctValue& v : values) {
        texts << model_->text(v.row, shownColumn);
        rows.push_back(v.row);
    }
    QApplication::restoreOverrideCursor();
    auto* list = new ColumnFilterList(texts, this);
    connect(list, &ColumnFilterList::chosen, this,
            [this, shownColumn, rows](ColumnFilterList::Entry entry, int valueIndex) {
                applyChosenFilter(shownColumn, int(entry), valueIndex, rows);
            });
    // The top is the header's height, so the list opens right under the section.
    const QRect section(header_->sectionViewportPosition(shownColumn), header_->height(),
                        header_->sectionSize(shownColumn), 0);
    list->move(header_->mapToGlobal(QPoint(section.left(), section.top())));
    list->show();
    return list;
}

void ResultGrid::applyChosenFilter(int shownColumn, int entry, int valueIndex,
                                   const std::vector<int>& valueRows) {
    using Entry = ColumnFilterList::Entry;
    using Kind = ResultView::ColumnFilter::Kind;
    ResultView::ColumnFilter filter;
    // Kept as a shown column; setColumnFilter() converts it to a store column.
    filter.column = shownColumn;
    switch (Entry(entry)) {
    case Entry::All:
        break; // Values without a value: no filter
    case Entry::Custom:
        // Opened once the list has closed, so the dialog is not shown from inside its click.
        QTimer::singleShot(0, this, [this, shownColumn] { openCustomFilter(shownColumn); });
        return;
    case Entry::Blanks:
        filter.kind = Kind::Blanks;
        break;
    case Entry::NonBlanks:
        filter.kind = Kind::NonBlanks;
        break;
    case Entry::Value: {
        // The value is read from the row that represented the chosen text in the list.
        const int row = valueRows[size_t(valueIndex)];
        QVariant value = model_->rows().value(row, storeColumnOf(shownColumn));
        if (value.typeId() == QMetaType::QDateTime)
            value = value.toDateTime().date(); // the grid shows days
        filter.values = {value};
        break;
    }
    }
    setColumnFilter(filter);
}

void ResultGrid::openCustomFilter(int shownColumn) {
    const int column = storeColumnOf(shownColumn);
    if (column < 0)
        return;
    CustomFilterDialog dialog(model_->caption(shownColumn), model_->shownColumns()[size_t(shownColumn)].kind,
                              this);
    // The dialog starts from the column's current filter, if it has one.
    for (const ResultView::ColumnFilter& f : spec_.filters)
        if (f.column == column)
            dialog.setFilter(f);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A dialog that gives no filter leaves the filters unchanged.
    if (auto filter = dialog.filter(shownColumn))
        setColumnFilter(*filter);
}

QString ResultGrid::filterDescription() const {
    return FilterDescription::describe(*model_, spec_.filters);
}

// Turns the spec's store columns back into shown columns for the header marks, group box and
// filter line. A store column that is not shown maps to -1 and gets an empty caption.
void ResultGrid::updateMarks() {
    std::vector<ResultView::SortKey> sort;
    for (const ResultView::SortKey& key : spec_.sort)
        sort.push_back({model_->shownColumnOfStoreColumn(key.column), key.descending});
    std::vector<int> filtered;
    for (const ResultView::ColumnFilter& f : spec_.filters)
        filtered.push_back(model_->shownColumnOfStoreColumn(f.column));
    header_->setMarks(sort, filtered);
    std::vector<int> groups;
    QStringList captions;
    for (int column : spec_.groupColumns) {
        const int shown = model_->shownColumnOfStoreColumn(column);
        groups.push_back(shown);
        captions << (shown >= 0 ? model_->caption(shown) : QString());
    }
    groupBox_->setGroups(groups, captions);
    filterText_->setText(filterDescription());
    filterLine_->setVisible(!spec_.filters.empty());
}

// Example: 1,000 rows read with 250 passing and no loading gives "250 of 1,000 rows". While
// loading, only the read count shows, after "Reading..."; during a job the text starts with
// "Arranging...". Numbers use the default locale.
void ResultGrid::updateStatus() {
    const bool busy = loading_ || job_;
    busy_->setVisible(busy);
    stop_->setVisible(loading_);
    const QLocale locale;
    const int read = model_->rows().rowCount();
    // In store order every row read is shown.
    const int shown = model_->inStoreOrder() ? read : model_->shownRowCount();
    QString text = shown == read || loading_
                       ? tr("%1 rows").arg(locale.toString(read))
                       : tr("%1 of %2 rows").arg(locale.toString(shown), locale.toString(read));
    if (loading_)
        text = tr("Reading... %1").arg(text);
    else if (job_)
        text = tr("Arranging... %1").arg(text);
    status_->setText(text);
}

// Reading the grid ------------------------------------------------------------------------------

int ResultGrid::currentStoreRow() const {
    return model_->storeRow(view_->currentIndex());
}

// Expands every ancestor group so the row is visible before it becomes current. Returns false when
// the model has no index for the row.
bool ResultGrid::setCurrentStoreRow(int storeRow) {
    const QModelIndex index = model_->indexOfStoreRow(storeRow);
    if (!index.isValid())
        return false;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        view_->expand(up);
    view_->setCurrentIndex(index);
    return true;
}

// Out-of-range rows and unknown fields give an invalid QVariant.
QVariant ResultGrid::value(int storeRow, const QString& field) const {
    const int column = model_->rows().columnIndex(field);
    if (storeRow < 0 || storeRow >= model_->rows().rowCount() || column < 0)
        return {};
    return model_->rows().value(storeRow, column);
}

// Activating a group row toggles its expansion; a data row emits rowActivated with its store row.
void ResultGrid::activate(const QModelIndex& index) {
    if (!index.isValid())
        return;
    if (model_->isGroup(index)) {
        const QModelIndex group = index.siblingAtColumn(0);
        view_->setExpanded(group, !view_->isExpanded(group));
        return;
    }
    emit rowActivated(model_->storeRow(index));
}

// Produces tab-separated text: a title line of the visible columns in visual order, then the
// selected rows in displayed order, with tabs and line breaks in cells turned into spaces. The
// text always ends with a newline.
QString ResultGrid::selectionAsText() const {
    std::vector<int> columns;
    for (int visual = 0; visual < header_->count(); ++visual)
        if (!header_->isSectionHidden(header_->logicalIndex(visual)))
            columns.push_back(header_->logicalIndex(visual));
    const auto clean = [](QString text) {
        return text.replace(QLatin1Char('\t'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '))
            .remove(QLatin1Char('\r'));
    };
    QStringList lines;
    QStringList titles;
    for (int c : columns)
        titles << clean(model_->caption(c));
    lines << titles.join(QLatin1Char('\t'));
    // In the order shown, whatever order they were selected in.
    std::vector<std::pair<int, int>> rows; // line, store row
    const auto& arranged = model_->arrangement().rows;
    std::vector<int> lineOf;
    // lineOf maps each store row to its displayed line; in store order the store row is the line.
    // Arranged rows {5, 2, 9} give lineOf[5] = 0, lineOf[2] = 1 and lineOf[9] = 2.
    if (!model_->inStoreOrder()) {
        lineOf.assign(size_t(model_->arrangement().sourceRows), -1);
        for (size_t i = 0; i < arranged.size(); ++i)
            lineOf[size_t(arranged[i])] = int(i);
    }
    for (const QModelIndex& index : view_->selectionModel()->selectedRows()) {
        // Selected rows with no store row are skipped.
        const int row = model_->storeRow(index);
        if (row >= 0)
            rows.emplace_back(lineOf.empty() ? row : lineOf[size_t(row)], row);
    }
    // Pairs sort by line first, which puts the rows in displayed order.
    std::sort(rows.begin(), rows.end());
    for (const auto& [line, row] : rows) {
        QStringList cells;
        for (int c : columns)
            cells << clean(model_->text(row, c));
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void ResultGrid::copySelection() const {
    QGuiApplication::clipboard()->setText(selectionAsText());
}

void ResultGrid::expandAll() {
    view_->expandAll();
}

void ResultGrid::collapseAll() {
    view_->collapseAll();
}

// Type-ahead searches the first sort key's column when it is shown, otherwise fallbackColumn_.
int ResultGrid::searchColumn() const {
    if (!spec_.sort.empty()) {
        const int sorted = model_->shownColumnOfStoreColumn(spec_.sort.front().column);
        if (sorted >= 0)
            return sorted;
    }
    return fallbackColumn_;
}

// Scans top-level lines in order and matches the cell text's start case-insensitively. It does
// nothing while grouped or for an empty text.
bool ResultGrid::moveToFirstStartingWith(const QString& text) {
    const int column = searchColumn();
    if (text.isEmpty() || column < 0 || column >= model_->columnCount() || model_->grouped())
        return false;
    for (int line = 0; line < model_->rowCount(); ++line) {
        const QModelIndex index = model_->index(line, column);
        if (model_->text(model_->storeRow(index), column).startsWith(text, Qt::CaseInsensitive)) {
            view_->setCurrentIndex(index);
            view_->scrollTo(index);
            return true;
        }
    }
    return false;
}

// Keystrokes within the keyboard input interval extend the run; after a pause it starts over.
// Typing "m" then "a" quickly looks for "ma", and if nothing starts with "ma" it tries "a" alone.
void ResultGrid::typed(const QString& text) {
    if (!sinceTyped_.isValid() || sinceTyped_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    sinceTyped_.start();
    typed_ += text;
    if (moveToFirstStartingWith(typed_))
        return;
    // Nothing starts with the whole run: begin a new one with what was just typed.
    typed_ = text;
    moveToFirstStartingWith(typed_);
}

// Widths ---------------------------------------------------------------------------------------

void ResultGrid::fitDefaultWidths() {
    // Each width is the caption plus 40 px, or the widest of the measured texts plus 16, whichever
    // is larger, capped at 320. A 60 px caption and a 90 px text give 106. Widths count as settled
    // only once rows were measured, so a fit made before any rows is redone when they arrive.
    if (widthsSettled_ || (model_->rows().rowCount() == 0 && !options_.fitWidth))
        return;
    const QFontMetrics metrics = view_->fontMetrics();
    // At most the first 200 rows are measured.
    const int rows = std::min(model_->rows().rowCount(), 200);
    naturalWidths_.clear();
    for (int c = 0; c < int(model_->shownColumns().size()); ++c) {
        int width = QFontMetrics(header_->font()).horizontalAdvance(model_->caption(c)) + 40;
        for (int r = 0; r < rows; ++r)
            width = std::max(width, metrics.horizontalAdvance(model_->text(r, c)) + 16);
        // Kept apart: the header reports the stretched width of its last column.
        naturalWidths_.push_back(std::min(width, 320));
        header_->resizeSection(c, naturalWidths_.back());
    }
    widthsSettled_ = model_->rows().rowCount() > 0;
    if (options_.fitWidth)
        fitToWidth();
}

void ResultGrid::translateCaptions() {
    // Translates only when a caption context is set; captions that were empty stay as they are.
    if (!options_.captionContext || !model_)
        return;
    for (size_t i = 0; i < englishCaptions_.size(); ++i)
        if (!englishCaptions_[i].isEmpty())
            model_->setCaption(int(i), QCoreApplication::translate(options_.captionContext,
                                                                   englishCaptions_[i].toUtf8().constData()));
}

// The grid's own fixed texts, from the grid texts and the translations in use.
void ResultGrid::applyFixedTexts() {
    groupBox_->setHint(gridText("StrscxGridGroupByBoxCaption"));
    clearFilter_->setToolTip(gridText("StrcxSFilterClearAll"));
    stop_->setToolTip(tr("Stops reading; the rows read so far stay"));
}

// The grid texts and the translations are handed over when the main window loads its language,
// after the grids were made.
void ResultGrid::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // Captions are translated again from the kept untranslated ones.
    translateCaptions();
    applyFixedTexts();
    updateStatus();
}

void ResultGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // With fitWidth, the columns share the width again on each resize.
    if (options_.fitWidth)
        fitToWidth();
}

// The columns share the width in the proportion of the widths their contents want.
void ResultGrid::fitToWidth() {
    // Each column except the last visual one gets wanted * available / total, rounded down, and
    // the last takes what remains. Wanted widths of 100 and 300 in 200 px give 50 and 150.
    const int available = view_->viewport()->width();
    const auto wanted = [this](int c) {
        return c < int(naturalWidths_.size()) ? naturalWidths_[size_t(c)] : header_->sectionSize(c);
    };
    int total = 0;
    for (int c = 0; c < header_->count(); ++c)
        total += wanted(c);
    if (total <= 0 || available <= 0)
        return;
    // Flagged so the resizes do not schedule a layout save.
    restoringLayout_ = true;
    int left = available;
    for (int visual = 0; visual < header_->count(); ++visual) {
        const int c = header_->logicalIndex(visual);
        // What remains is reduced by the computed width even when the minimum section size
        // enlarges a section.
        const int width = visual + 1 < header_->count() ? wanted(c) * available / total : left;
        header_->resizeSection(c, std::max(width, header_->minimumSectionSize()));
        left -= width;
    }
    restoringLayout_ = false;
}

// The header's menu -----------------------------------------------------------------------------

void ResultGrid::showHeaderMenu(const QPoint& at) {
    // The column entries appear only when the click is over a section, since logicalIndexAt()
    // gives -1 elsewhere. setSort() takes shown columns, so the logical index is passed as it is.
    const int column = header_->logicalIndexAt(at);
    QMenu menu(this);
    if (column >= 0) {
        menu.addAction(gridText("StrcxSGridSortColumnAsc"), this, [this, column] {
            setSort({{column, false}});
        });
        menu.addAction(gridText("StrcxSGridSortColumnDesc"), this, [this, column] {
            setSort({{column, true}});
        });
        menu.addAction(gridText("StrcxSGridNone"), this, [this] { setSort({}); });
        menu.addSeparator();
        if (options_.grouping)
            menu.addAction(gridText("StrcxSGridGroupByThisField"), this, [this, column] { groupBy(column); });
        if (options_.filters)
            menu.addAction(gridText("StrscxGridFilterCustomizeButtonCaption"), this,
                           [this, column] { openCustomFilter(column); });
        menu.addAction(gridText("StrcxSGridBestFit"), this,
                       [this, column] { view_->resizeColumnToContents(column); });
    }
    if (options_.grouping) {
        // The box's visibility is not part of the spec, so the toggle saves the layout directly
        // instead of going through specChanged().
        QAction* box = menu.addAction(gridText("StrcxSGridGroupByBox"), this, [this](bool shown) {
            groupBox_->setVisible(shown);
            saveLayout();
        });
        box->setCheckable(true);
        box->setChecked(groupBox_->isVisibleTo(this));
        menu.addSeparator();
        menu.addAction(tr("Expand All Groups"), this, &ResultGrid::expandAll);
        menu.addAction(tr("Collapse All Groups"), this, &ResultGrid::collapseAll);
    }
    menu.addSeparator();
    menu.addAction(tr("Reset Layout"), this, &ResultGrid::resetLayout);
    menu.exec(header_->mapToGlobal(at));
}
