/*
 * Implements DataSet: one catalogue table's rows, held in memory and edited one record at a time
 * through a buffer. A set without a master and with a single-column key is windowed: it holds one
 * page of rows, fetched by key comparison. Any other set holds all its rows. Edits go into
 * buffer_, with changed_ marking the written columns. post() writes them through RowStatements,
 * inside a WriteTransaction when several statements must stand together, then reads the row back.
 * Masters finish and reload their details, and BulkAppend holds back read-back and signals until
 * an import ends.
 */
#include "engine/DataSet.h"

#include "engine/Abort.h"
#include "engine/ColumnValues.h"
#include "engine/LookupTable.h"
#include "engine/RowStatements.h"
#include "engine/Sql.h"
#include "engine/UnknownColumn.h"
#include "engine/UserPrompt.h"
#include "engine/ValueError.h"
#include "engine/WritePosition.h"

#include <QCollator>
#include <algorithm>

namespace {

// The number of rows in one page of a windowed set. Every key-ordered page fetch in navigation,
// refresh and remove asks for this many.
constexpr int PageSize = 16;

} // namespace

QString DataSet::concurrencyRefusal() {
    return QStringLiteral("The record was changed by another user after you read it. Your changes are still "
                          "shown; use Refresh to see the stored record, then enter your changes again.");
}

DataSet::DataSet(QString name, const TableDef& table, const QSqlDatabase& db, const SqlDialect& dialect,
                 QObject* parent)
    : QObject(parent), name_(std::move(name)), table_(table), db_(db), dialect_(dialect) {
    setObjectName(name_);
    // By default every column except blobs is read; setColumns replaces this list.
    for (const ColumnDef& c : table_.columns)
        if (c.type != ColumnType::Blob)
            columns_.push_back(&c);
}

DataSet::~DataSet() = default;

// ---------------------------------------------------------------- set-up

void DataSet::setColumns(const QStringList& columns) {
    // The given order becomes the order of each Row's values and originals. An unknown name is
    // reported and not added.
    columns_.clear();
    for (const QString& name : columns) {
        if (const ColumnDef* c = table_.column(name))
            columns_.push_back(c);
        else
            UnknownColumn::report(name_, name, "setColumns");
    }
}

void DataSet::setOrder(const QStringList& columns, Qt::SortOrder direction) {
    order_ = columns;
    orderDirection_ = direction;
}

void DataSet::setMaster(DataSet* master, const QList<QPair<QString, QString>>& links) {
    // The link goes both ways. The master finishes and reloads this set through details_, and this
    // set reloads when the master moves or changes a column that one of the links names.
    master_ = master;
    links_ = links;
    master_->details_.push_back(this);
    connect(master_, &DataSet::currentRowChanged, this, &DataSet::onMasterMoved);
    connect(master_, &DataSet::valueChanged, this, [this](const QString& column) {
        for (const auto& link : std::as_const(links_))
            if (link.second.compare(column, Qt::CaseInsensitive) == 0) {
                onMasterMoved();
                return;
            }
    });
}

void DataSet::addDisplayColumn(const DisplayColumn& column) {
    display_.push_back(column);
}
void DataSet::setRequired(const QStringList& columns) {
    required_ = columns;
}
void DataSet::addRule(RulePoint point, Rule rule) {
    rules_[int(point)].push_back(std::move(rule));
}
void DataSet::addDeleteStep(Rule step) {
    deleteSteps_.push_back(std::move(step));
}
void DataSet::addInsertStep(Rule step) {
    insertSteps_.push_back(std::move(step));
}

QString DataSet::dataSourceName() const {
    // For example, "CustomerTable" gives "CustomerDS", and "Orders" gives "OrdersDS".
    QString base = name_;
    if (base.endsWith(QLatin1String("Table")))
        base.chop(5);
    return base + QStringLiteral("DS");
}

QStringList DataSet::columnNames() const {
    // Table columns come first, in read order, then the display columns.
    QStringList names;
    for (const ColumnDef* c : columns_)
        names << c->name;
    for (const DisplayColumn& d : display_)
        names << d.name;
    return names;
}

int DataSet::columnIndex(const QString& column) const {
    // The match ignores letter case. The index is also the position in every Row's values and
    // originals. -1 means the name is not a read table column; display columns give -1 too.
    for (int i = 0; i < int(columns_.size()); ++i)
        if (columns_[i]->name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const DataSet::DisplayColumn* DataSet::displayColumn(const QString& column) const {
    for (const DisplayColumn& d : display_)
        if (d.name.compare(column, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

bool DataSet::hasColumn(const QString& column) const {
    return columnIndex(column) >= 0 || displayColumn(column);
}

// Every name the set-up gave must be one of ours (or the master's, or the look-up's): a
// misspelt name would otherwise show as an empty field for ever.
void DataSet::checkColumnNames() const {
    for (const DisplayColumn& d : display_) {
        if (columnIndex(d.codeColumn) < 0)
            UnknownColumn::report(name_, d.codeColumn, "display column code");
        // A display column without a look-up is reported under this set's own name.
        if (!d.lookup || !d.lookup->hasColumn(d.resultColumn))
            UnknownColumn::report(d.lookup ? d.lookup->name() : name_, d.resultColumn,
                                  "display column result");
    }
    for (const QString& c : order_)
        if (!hasColumn(c))
            UnknownColumn::report(name_, c, "order");
    for (const QString& c : required_)
        if (columnIndex(c) < 0)
            UnknownColumn::report(name_, c, "required");
    for (const auto& link : links_) {
        if (columnIndex(link.first) < 0)
            UnknownColumn::report(name_, link.first, "master link");
        if (!master_->hasColumn(link.second))
            UnknownColumn::report(master_->name(), link.second, "master link");
    }
}

int DataSet::width(const QString& column) const {
    const int index = columnIndex(column);
    // Only Text columns report a width. Memo and other types give 0, as does an unknown name.
    if (index >= 0)
        return columns_[index]->type == ColumnType::Text ? columns_[index]->width : 0;
    for (const DisplayColumn& d : display_)
        if (d.name.compare(column, Qt::CaseInsensitive) == 0)
            return d.width;
    return 0;
}

bool DataSet::isRequired(const QString& column) const {
    return required_.contains(column, Qt::CaseInsensitive);
}

bool DataSet::isWindowed() const {
    // Windowed means paged by key. Only a top-level set with a single-column primary key
    // qualifies; details and sets with multi-column keys hold all their rows.
    return !master_ && table_.primaryKey.size() == 1;
}

QString DataSet::keyColumn() const {
    return table_.primaryKey.size() == 1 ? table_.primaryKey.first() : QString();
}

QString DataSet::selectList() const {
    QStringList quoted;
    for (const ColumnDef* c : columns_)
        quoted << dialect_.quote(c->name);
    return quoted.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- reading

DataSet::Row DataSet::readRow(const QSqlQuery& query) const {
    // originals keep the driver's values as read, for the conditions that name the stored row.
    // values hold them converted, for display and editing.
    Row row;
    for (int i = 0; i < int(columns_.size()); ++i) {
        const QVariant raw = query.value(i);
        row.originals << raw;
        row.values << ColumnValues::fromDatabase(*columns_[i], raw);
    }
    return row;
}

std::vector<DataSet::Row> DataSet::fetch(const QString& condition, const QVariantList& values,
                                         bool descending, int limit) const {
    QStringList orderBy;
    const QString direction = descending ? QStringLiteral(" DESC") : QString();
    // A windowed set is ordered by its key alone, because paging compares keys. The links and
    // setOrder apply only to the other sets.
    if (isWindowed()) {
        orderBy << dialect_.quote(keyColumn()) + direction;
    } else {
        for (const auto& link : links_)
            orderBy << dialect_.quote(link.first) + direction;
        // Display columns are not in the table: they order the rows once read.
        const QString orderDirection =
            orderDirection_ == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString();
        // Empty values last either way, on every backend (they disagree where NULLs sort).
        for (const QString& c : order_)
            if (columnIndex(c) >= 0)
                orderBy << QStringLiteral("CASE WHEN %1 IS NULL THEN 1 ELSE 0 END").arg(dialect_.quote(c))
                        << dialect_.quote(c) + orderDirection;
    }
    QString rest = dialect_.table(table_.name);
    if (!condition.isEmpty())
        rest += QStringLiteral(" WHERE ") + condition;
    if (!orderBy.isEmpty())
        rest += QStringLiteral(" ORDER BY ") + orderBy.join(QStringLiteral(", "));
    // With a limit, the dialect builds its own first-N form; without one, this is a plain SELECT.
    const QString statement = limit > 0 ? dialect_.selectFirst(selectList(), rest, limit)
                                        : QStringLiteral("SELECT %1 FROM %2").arg(selectList(), rest);
    QSqlQuery query = Sql::prepare(db_, statement);
    query.setForwardOnly(true);
    for (const QVariant& v : values)
        query.addBindValue(v);
    Sql::exec(query);
    std::vector<Row> rows;
    while (query.next())
        rows.push_back(readRow(query));
    // A descending fetch takes the rows nearest below a key. Reversing them puts the page back in
    // ascending order, so a window is always held in ascending order.
    if (descending)
        std::reverse(rows.begin(), rows.end());
    // Sets that hold all their rows are sorted again in memory when the order names a display
    // column.
    if (!isWindowed())
        sortByDisplayColumns(rows);
    return rows;
}

void DataSet::sortByDisplayColumns(std::vector<Row>& rows) const {
    // If no order column is a display column, the SQL order already stands.
    if (std::none_of(order_.begin(), order_.end(),
                     [this](const QString& c) { return displayColumn(c) != nullptr; }))
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode puts "item2" before "item10".
    collator.setNumericMode(true);
    // Gives -1 when only a is empty, 1 when only b is empty, 0 when both are; otherwise text is
    // compared by the collator and other values by QVariant.
    const auto compare = [&](const QVariant& a, const QVariant& b) {
        // Empty first, as the databases order NULL in an ascending list.
        if (ColumnValues::isEmpty(a) || ColumnValues::isEmpty(b))
            return int(!ColumnValues::isEmpty(a)) - int(!ColumnValues::isEmpty(b));
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
            return collator.compare(a.toString(), b.toString());
        const QPartialOrdering order = QVariant::compare(a, b);
        return order == QPartialOrdering::Less ? -1 : order == QPartialOrdering::Greater ? 1 : 0;
    };
    // A descending order negates each column's result.
    const int sign = orderDirection_ == Qt::DescendingOrder ? -1 : 1;
    // Stable: rows with equal names keep the order the database gave them.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        // Order columns are compared in turn, table columns by their held values and display
        // columns by their looked-up values; the first difference decides.
        for (const QString& c : order_) {
            const int result = compare(valueOf(a, c), valueOf(b, c));
            if (result != 0)
                return sign * result < 0;
        }
        return false;
    });
}

void DataSet::showWindow(std::vector<Row> rows, int position, Edge edge) {
    rows_ = std::move(rows);
    // position is clamped into the window. An empty window leaves no current row, with both ends
    // reached.
    current_ = rows_.empty() ? -1 : std::clamp(position, 0, int(rows_.size()) - 1);
    // edge says whether the window starts at the table's first row or ends at its last. Edge::None
    // leaves both flags clear, so hasRowBeyond asks the database.
    bof_ = rows_.empty() || edge == Edge::Start;
    eof_ = rows_.empty() || edge == Edge::End;
    emit rowsReplaced();
    emit currentRowChanged();
}

void DataSet::loadDetailRows() {
    showAllRows(detailRows());
}

std::vector<DataSet::Row> DataSet::detailRows() const {
    QStringList conditions;
    QVariantList values;
    // A closed or empty master, or any empty link value, gives no rows without a query, so a link
    // is never compared with NULL.
    bool masterEmpty = !master_->isOpen() || master_->isEmpty();
    for (const auto& link : std::as_const(links_)) {
        const QVariant v = master_->value(link.second);
        if (ColumnValues::isEmpty(v))
            masterEmpty = true;
        conditions << dialect_.quote(link.first) + QStringLiteral(" = ?");
        values << v;
    }
    return masterEmpty ? std::vector<Row>()
                       : fetch(conditions.join(QStringLiteral(" AND ")), values, false, 0);
}

void DataSet::showAllRows(std::vector<Row> rows) {
    rows_ = std::move(rows);
    current_ = rows_.empty() ? -1 : 0;
    // With all rows held, the start is known at once. eof_ is set only for an empty set; otherwise
    // step() sets it when it goes past the last row.
    bof_ = true;
    eof_ = rows_.empty();
    emit rowsReplaced();
    emit rowsReloaded();
    emit currentRowChanged();
}

void DataSet::discardEdit() {
    if (!isEditing())
        return;
    // Only the buffer and the flag are dropped; changed_ is reset by the next insert() or edit().
    buffer_ = {};
    modified_ = false;
    setState(State::Browse);
}

void DataSet::onMasterMoved() {
    if (!isOpen())
        return;
    // The master finished our edits before it moved (finishDetails); anything left is dropped.
    discardEdit();
    // While the master appends in bulk, the details are emptied instead of read once per appended
    // row. The BulkAppend's destructor reloads them once at the end.
    if (master_->bulkAppends_ > 0) {
        if (!rows_.empty())
            showAllRows({});
        return;
    }
    loadDetailRows();
}

DataSet::BulkAppend::BulkAppend(DataSet& table) : table_(table) {
    // Only the outermost BulkAppend resets the tracking and starts the recorder's bulk run; nested
    // ones only count.
    if (table_.bulkAppends_++ == 0) {
        table_.appendedAny_ = false;
        table_.lastAppendedKey_ = {};
        if (table_.recorder_)
            table_.recorder_->beginBulk();
    }
}

DataSet::BulkAppend::~BulkAppend() {
    if (--table_.bulkAppends_ > 0)
        return;
    // Prepared inserts, keyed by statement text, are kept only for the run.
    table_.preparedInserts_.clear();
    if (table_.recorder_)
        table_.recorder_->endBulk();
    // If nothing was appended, or a record is still being edited, the current row is left alone
    // and only the details reload.
    if (!table_.appendedAny_ || table_.isEditing()) {
        for (DataSet* detail : table_.details_)
            detail->onMasterMoved();
        return;
    }
    try {
        // The last appended row is shown by its key, with a full refresh when it cannot be found.
        // This is the run's single read-back.
        if (!table_.locate(table_.lastAppendedKey_))
            table_.refresh();
    } catch (const std::exception&) {
        // The rows are stored; showing them waits for the next move.
    }
    for (DataSet* detail : table_.details_)
        detail->onMasterMoved();
    // Posts made during the run held back dataWritten; it is emitted once, here.
    emit table_.dataWritten();
}

// ---------------------------------------------------------------- life

void DataSet::open() {
    if (isOpen())
        return;
    checkColumnNames();
    setState(State::Browse);
    // A detail set reads its master's rows, a windowed set its first page, and any other set every
    // row.
    if (master_)
        loadDetailRows();
    else if (isWindowed())
        first();
    else
        showAllRows(fetch({}, {}, false, 0));
}

void DataSet::close() {
    rows_.clear();
    current_ = -1;
    buffer_ = {};
    modified_ = false;
    setState(State::Inactive);
}

void DataSet::setState(State state) {
    // stateChanged is emitted only on a real change.
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state);
}

void DataSet::runRules(RulePoint point) {
    for (const Rule& rule : rules_[int(point)])
        rule(*this);
}

void DataSet::finishDetails() {
    // Each detail posts or cancels its own edit; checkBrowseMode recurses through the detail's own
    // details as well.
    for (DataSet* detail : details_)
        detail->checkBrowseMode();
}

void DataSet::finishDetailsLinkedBy(const QString& column) {
    // Only details linked by this master column are finished, once per detail, even when several
    // links name the column.
    for (DataSet* detail : details_)
        for (const auto& link : std::as_const(detail->links_))
            if (link.second.compare(column, Qt::CaseInsensitive) == 0) {
                detail->checkBrowseMode();
                break;
            }
}

void DataSet::checkBrowseMode() {
    // Details finish first, so a detail row is stored before its master row is posted or
    // cancelled.
    finishDetails();
    if (!isEditing())
        return;
    // An edit that changed nothing is cancelled, not written. This includes a new row holding only
    // its link values.
    if (modified_)
        post();
    else
        cancel();
}

// ---------------------------------------------------------------- navigation

bool DataSet::isEmpty() const {
    // A set in Insert state is not empty, even with no held row.
    return state_ != State::Insert && current_ < 0;
}

bool DataSet::isFirstRow() const {
    return !hasRowBeyond(false);
}
bool DataSet::isLastRow() const {
    return !hasRowBeyond(true);
}

bool DataSet::hasRowBeyond(bool forward) const {
    // With no current row, or with the flag for that end already set, there is nothing beyond.
    if (current_ < 0 || (forward ? eof_ : bof_))
        return false;
    const int neighbour = current_ + (forward ? 1 : -1);
    if (neighbour >= 0 && neighbour < int(rows_.size()))
        return true;
    // Beyond the held rows, only a windowed set can look further: it fetches at most one row past
    // the current key.
    if (!isWindowed())
        return false;
    const QString comparison = forward ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    try {
        return !fetch(dialect_.quote(keyColumn()) + comparison,
                      {rows_[current_].originals[columnIndex(keyColumn())]}, !forward, 1)
                    .empty();
    } catch (const DatabaseError&) {
        return true; // unknown: the way stays open, and the move itself will say what is wrong
    }
}

void DataSet::first() {
    checkBrowseMode();
    // A windowed set always reads the first page again, because the window may not begin at the
    // table's start.
    if (isWindowed())
        showWindow(fetch({}, {}, false, PageSize), 0, Edge::Start);
    else
        moveTo(rows_.empty() ? -1 : 0, Edge::Start);
}

void DataSet::last() {
    checkBrowseMode();
    if (isWindowed()) {
        // A descending fetch gives the last page, reversed by fetch() into ascending order, so its
        // last row is the table's last.
        std::vector<Row> rows = fetch({}, {}, true, PageSize);
        const int position = int(rows.size()) - 1;
        showWindow(std::move(rows), position, Edge::End);
    } else {
        // For an empty set this gives -1, meaning no current row.
        moveTo(int(rows_.size()) - 1, Edge::End);
    }
}

// Makes a held row current; the flags are set before anyone hears of the move.
void DataSet::moveTo(int index, Edge edge) {
    // The index is not clamped: callers pass a held row's index, or -1 for none.
    current_ = index;
    bof_ = rows_.empty() || edge == Edge::Start;
    eof_ = rows_.empty() || edge == Edge::End;
    emit currentRowChanged();
}

void DataSet::next() {
    step(true);
}
void DataSet::prior() {
    step(false);
}

// One row on, or back. At the end of the window a master fetches the next page by key.
void DataSet::step(bool forward) {
    checkBrowseMode();
    // With no current row, a step only marks that end as reached.
    if (current_ < 0) {
        (forward ? eof_ : bof_) = true;
        return;
    }
    const int target = current_ + (forward ? 1 : -1);
    if (target >= 0 && target < int(rows_.size())) {
        moveTo(target, Edge::None);
        return;
    }
    if (isWindowed()) {
        const QString comparison = forward ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
        // Going forward reads the page just after the current key. Going back reads the page just
        // before it, descending and then reversed by fetch(), which is why the position is that
        // page's last row.
        std::vector<Row> rows =
            fetch(dialect_.quote(keyColumn()) + comparison,
                  {rows_[current_].originals[columnIndex(keyColumn())]}, !forward, PageSize);
        if (!rows.empty()) {
            const int position = forward ? 0 : int(rows.size()) - 1;
            showWindow(std::move(rows), position);
            return;
        }
    }
    // Nothing further that way: the data set stands at that end, on the same row.
    (forward ? eof_ : bof_) = true;
    emit endReached();
}

bool DataSet::locate(const QVariant& key) {
    const QString keyName = keyColumn();
    // A single-column key and a non-empty value are needed; otherwise the result is false and
    // nothing moves.
    if (keyName.isEmpty() || ColumnValues::isEmpty(key))
        return false;
    // A pending edit is stored or cancelled before the move.
    checkBrowseMode();
    const int keyIndex = columnIndex(keyName);
    // The key is normalized to the column's type, so the text "42" finds an integer key 42 among
    // the held values and binds as a number.
    const QVariant wanted = ColumnValues::normalized(*columns_[keyIndex], key);
    if (isWindowed()) {
        std::vector<Row> rows = fetch(dialect_.quote(keyName) + QStringLiteral(" = ?"), {wanted}, false, 1);
        if (rows.empty())
            return false;
        showWindow(std::move(rows), 0);
        return true;
    }
    // For sets that hold all their rows, this is a linear search; the first match wins.
    for (int i = 0; i < int(rows_.size()); ++i) {
        if (rows_[i].values[keyIndex] == wanted) {
            moveTo(i, Edge::None);
            return true;
        }
    }
    return false;
}

int DataSet::recordCount() {
    // A windowed set asks the database for the count, since it holds only a page; any other set
    // counts its held rows.
    if (isWindowed())
        return Sql::scalar(db_, QStringLiteral("SELECT count(*) FROM %1").arg(dialect_.table(table_.name)))
            .toInt();
    return int(rows_.size());
}

void DataSet::refresh() {
    if (!isOpen())
        return;
    // Refresh drops pending changes: the user asked to see what is stored.
    discardEdit();
    // The look-ups are invalidated so that display names are read again too.
    for (DisplayColumn& d : display_)
        d.lookup->invalidate();
    if (!isWindowed()) {
        // The current position is kept by index, not by key: after the re-read, the row at the
        // same index (clamped) becomes current.
        const int keep = current_;
        rows_ = master_ ? detailRows() : fetch({}, {}, false, 0);
        current_ = rows_.empty() ? -1 : std::clamp(keep, 0, int(rows_.size()) - 1);
        emit rowsReplaced();
        emit rowsReloaded();
        emit currentRowChanged();
        return;
    }
    if (current_ < 0) {
        first();
        return;
    }
    const QVariant key = rows_[current_].originals[columnIndex(keyColumn())];
    const QString keyName = dialect_.quote(keyColumn());
    // The page is read again from the current key, so the current row, if it still exists, stands
    // first in the window.
    std::vector<Row> rows = fetch(keyName + QStringLiteral(" >= ?"), {key}, false, PageSize);
    if (rows.empty()) { // the row and all after it are gone: stand on the nearest before it
        rows = fetch(keyName + QStringLiteral(" < ?"), {key}, true, PageSize);
        const int position = int(rows.size()) - 1;
        showWindow(std::move(rows), position, Edge::End);
        return;
    }
    // Still on the same row: it stays at whichever end it stood.
    const bool sameRow = rows.front().originals[columnIndex(keyColumn())] == key;
    // If the current row is gone, the next row after it becomes current, with both flags clear.
    const Edge edge = sameRow && eof_ ? Edge::End : sameRow && bof_ ? Edge::Start : Edge::None;
    showWindow(std::move(rows), 0, edge);
}

// ---------------------------------------------------------------- values

QVariant DataSet::value(const QString& column) const {
    if (isEditing())
        return valueOf(buffer_, column);
    return valueOf(current_ < 0 ? Row() : rows_[current_], column); // an empty data set still checks the name
}

QVariant DataSet::valueAt(int index, const QString& column) const {
    // A row being inserted is not one of the held rows (grids show it after them).
    if (index == current_ && state_ == State::Edit)
        return valueOf(buffer_, column);
    return valueOf(index < 0 || index >= int(rows_.size()) ? Row() : rows_[index], column);
}

QVariant DataSet::valueOf(const Row& row, const QString& column) const {
    const int index = columnIndex(column);
    // A row shorter than the column list, such as an empty Row, gives an invalid value.
    if (index >= 0)
        return index < row.values.size() ? row.values[index] : QVariant();
    const DisplayColumn* d = displayColumn(column);
    if (!d) {
        UnknownColumn::report(name_, column, "read");
        return {};
    }
    const int code = columnIndex(d->codeColumn);
    if (code < 0 || code >= row.values.size())
        return {}; // reported when the data set opened
    QVariant result;
    try {
        result = d->lookup->value(row.values[code], d->resultColumn);
    } catch (const DatabaseError&) {
        // A name beside a code is only shown; when it cannot be read the field stays empty
        // rather than taking the screen down while it paints.
    }
    // Looked-up text is cut to the display width: with width 10, only the first ten characters
    // show.
    if (d->width > 0 && result.typeId() == QMetaType::QString)
        result = result.toString().left(d->width);
    return result;
}

bool DataSet::setCurrentIndex(int index) {
    if (index < 0 || index >= int(rows_.size()))
        return false;
    // Choosing the current row again changes nothing. In Insert state it still finishes the new
    // row first.
    if (index == current_ && state_ != State::Insert)
        return true;
    // Storing the edited row may re-read and reorder the rows: find the chosen row again.
    const QVariantList chosen = rows_[index].originals;
    checkBrowseMode();
    // Rows are compared by originals, the values as read. Of two identical rows, the first is
    // found.
    if (index >= int(rows_.size()) || rows_[index].originals != chosen) {
        const auto found =
            std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.originals == chosen; });
        if (found == rows_.end())
            return false; // changed or gone meanwhile
        index = int(found - rows_.begin());
    }
    moveTo(index, Edge::None);
    return true;
}

void DataSet::setValue(const QString& column, const QVariant& value) {
    write(column, value, true);
}
void DataSet::assignValue(const QString& column, const QVariant& value) {
    write(column, value, false);
}

void DataSet::write(const QString& column, const QVariant& value, bool typed) {
    const int index = columnIndex(column);
    if (index < 0) {
        if (!displayColumn(column))
            UnknownColumn::report(name_, column, "write");
        throw ValueError(QStringLiteral("Field '%1' cannot be modified.").arg(column));
    }
    const ColumnDef& def = *columns_[index];
    // Identity values are assigned by the database and are never written here.
    if (readOnly_ || def.type == ColumnType::Identity)
        throw ValueError(QStringLiteral("Field '%1' cannot be modified.").arg(def.name));
    QVariant v = ColumnValues::normalized(def, value); // checks before edit starts
    // Text that is too long is refused when typed and cut when assigned. For example, assigning
    // "abcdefg" to a width-5 column stores "abcde".
    if (def.type == ColumnType::Text && v.toString().size() > def.width) {
        if (typed)
            throw ValueError(
                QStringLiteral("Field '%1' holds at most %2 characters.").arg(def.name).arg(def.width));
        v = v.toString().left(def.width);
    }
    // A detail row typed under the old link value is stored before the link changes, as
    // before any move of this row: the details are read again for the new value.
    finishDetailsLinkedBy(def.name);
    if (!isEditing())
        edit();
    buffer_.values[index] = v;
    // changed_ puts the column into the INSERT or UPDATE column list and makes it eligible for the
    // change record.
    changed_[index] = true;
    modified_ = true;
    emit valueChanged(def.name);
    // Display columns that show this code are announced too, since their looked-up value follows
    // the code.
    for (const DisplayColumn& d : display_)
        if (d.codeColumn.compare(def.name, Qt::CaseInsensitive) == 0)
            emit valueChanged(d.name);
}

// ---------------------------------------------------------------- changes

void DataSet::insert() {
    if (readOnly_)
        throw ValueError(QStringLiteral("%1 cannot be modified.").arg(name_));
    checkBrowseMode();
    // A BeforeInsert rule still sees the set in browse state, on its current row.
    runRules(RulePoint::BeforeInsert);
    buffer_ = {};
    // Each column starts as NULL in both values and originals.
    for (int i = 0; i < int(columns_.size()); ++i) {
        buffer_.values << QVariant();
        buffer_.originals << QVariant();
    }
    changed_.assign(columns_.size(), false);
    if (master_) {
        for (const auto& link : std::as_const(links_)) {
            const int index = columnIndex(link.first);
            // Link columns take the master's current values and count as written, so a new detail
            // row is filed under its master row.
            buffer_.values[index] = master_->value(link.second);
            changed_[index] = true;
        }
    }
    // modified_ stays false, so a new row that nobody types into is cancelled rather than stored.
    modified_ = false;
    setState(State::Insert);
    emit currentRowChanged();
    runRules(RulePoint::AfterInsert);
}

void DataSet::edit() {
    if (isEditing())
        return;
    if (readOnly_)
        throw ValueError(QStringLiteral("%1 cannot be modified.").arg(name_));
    // With no current row, editing means inserting.
    if (current_ < 0) {
        insert();
        return;
    }
    runRules(RulePoint::BeforeEdit);
    // The buffer copies the whole row, originals included, which later name the stored row in the
    // UPDATE.
    buffer_ = rows_[current_];
    changed_.assign(columns_.size(), false);
    modified_ = false;
    setState(State::Edit);
    runRules(RulePoint::AfterEdit);
}

void DataSet::post() {
    if (!isEditing())
        return;
    // What was typed into the record's detail lists is stored before the record moves on.
    finishDetails();
    runRules(RulePoint::BeforePost);
    for (int i = 0; i < int(columns_.size()); ++i) {
        // Required columns are checked in the buffer. With a prompt, the user is warned and Abort
        // stops the post; without one, a ValueError carries the text.
        if (isRequired(columns_[i]->name) && ColumnValues::isEmpty(buffer_.values[i])) {
            const QString text = QStringLiteral("Field '%1' must have a value").arg(columns_[i]->name);
            if (!prompt_)
                throw ValueError(text);
            prompt_->warning(text);
            throw Abort();
        }
    }
    // A detail row goes in together with the check that its master row is still there.
    const bool checksMaster = state_ == State::Insert && master_ && !master_->isEditing();
    // A transaction is opened only when the insert must stand together with insert steps, a change
    // record or the master check.
    if (state_ == State::Insert && (!insertSteps_.empty() || recorder_ || checksMaster)) {
        QVariant identity;
        {
            WriteTransaction transaction(db_, dialect_);
            if (checksMaster)
                requireMasterRow();
            identity = insertRow();
            recordChange(RowChange::Kind::Insert, identity);
            for (const Rule& step : insertSteps_)
                step(*this);
            transaction.commit();
        }
        afterWrite(identity); // only what was committed is shown
    } else if (state_ == State::Insert) {
        const QVariant identity = insertRow();
        WritePosition::committed(db_); // a statement of its own commits by itself
        afterWrite(identity);
    } else if (modified_ && recorder_) {
        {
            // The update and its change record commit or fail together.
            WriteTransaction transaction(db_, dialect_);
            updateRow();
            recordChange(RowChange::Kind::Update, {});
            transaction.commit();
        }
        afterWrite({});
    } else if (modified_) {
        // Without a recorder, the update is a single statement; an edit with no modification
        // writes nothing at all.
        updateRow();
        WritePosition::committed(db_);
        afterWrite({});
    }
    modified_ = false;
    setState(State::Browse);
    // During a bulk append, dataWritten waits for the BulkAppend's end, which emits it once.
    if (bulkAppends_ == 0)
        emit dataWritten();
    emit currentRowChanged();
    runRules(RulePoint::AfterPost);
}

void DataSet::cancel() {
    if (!isEditing())
        return;
    // Details cancel first, so cancelling a master drops what was typed into its details too.
    for (DataSet* detail : details_)
        detail->cancel();
    buffer_ = {};
    modified_ = false;
    setState(State::Browse);
    emit currentRowChanged();
    runRules(RulePoint::AfterCancel);
}

void DataSet::remove() {
    // Removing an unsaved new row only cancels it.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    checkBrowseMode();
    if (current_ < 0)
        return;
    if (readOnly_)
        throw ValueError(QStringLiteral("%1 cannot be modified.").arg(name_));
    runRules(RulePoint::BeforeDelete);
    {
        WriteTransaction transaction(db_, dialect_);
        // The lock, delete steps, delete and change record share one transaction. The lock comes
        // first so that no new detail row slips in under a cascading step.
        lockForDelete();
        for (const Rule& step : deleteSteps_)
            step(*this);
        deleteRow();
        recordChange(RowChange::Kind::Delete, {});
        transaction.commit();
    }
    emit dataWritten();
    const int gone = current_;
    // The key is taken before the row is erased; the next page is read from it.
    const QVariant key = isWindowed() ? rows_[gone].originals[columnIndex(keyColumn())] : QVariant();
    emit rowAboutToBeRemoved(gone);
    rows_.erase(rows_.begin() + gone);
    current_ = rows_.empty() ? -1 : std::min(gone, int(rows_.size()) - 1);
    emit rowRemoved(gone);
    emit rowsReloaded();
    if (isWindowed()) {
        // If a row remains at the same index in the window, it becomes current.
        if (gone < int(rows_.size())) {
            emit currentRowChanged();
            return;
        }
        const QString keyName = dialect_.quote(keyColumn());
        // If the window ran out, the page after the deleted key is read; if there is none, the
        // page before it, standing on its last row.
        std::vector<Row> rows = fetch(keyName + QStringLiteral(" > ?"), {key}, false, PageSize);
        if (rows.empty()) { // the last row went: stand on the one before it
            rows = fetch(keyName + QStringLiteral(" < ?"), {key}, true, PageSize);
            const int position = int(rows.size()) - 1;
            showWindow(std::move(rows), position, Edge::End);
        } else {
            showWindow(std::move(rows), 0);
        }
    } else {
        // moveTo clears both flags and announces the new current row.
        moveTo(current_, Edge::None);
    }
}

// ---------------------------------------------------------------- writing

QVariant DataSet::insertRow() {
    RowStatements::Columns written;
    QVariantList values;
    for (int i = 0; i < int(columns_.size()); ++i) {
        // Identity columns are left to the database. Only columns written since insert() are
        // listed, so the others take the database's defaults.
        if (columns_[i]->type == ColumnType::Identity || !changed_[i])
            continue;
        written.push_back(columns_[i]);
        values << buffer_.values[i];
    }
    const BoundStatement statement = RowStatements(table_, dialect_).insert(written, values);
    QSqlQuery oneOff;
    QSqlQuery* query = &oneOff;
    // During a bulk append, each distinct statement text is prepared once and reused; otherwise
    // the query is a one-off.
    if (bulkAppends_ > 0) {
        auto prepared = preparedInserts_.find(statement.text);
        if (prepared == preparedInserts_.end())
            prepared = preparedInserts_.emplace(statement.text, Sql::prepare(db_, statement.text)).first;
        query = &prepared->second;
    } else {
        oneOff = Sql::prepare(db_, statement.text);
    }
    for (const QVariant& v : statement.values)
        query->addBindValue(v);
    Sql::exec(*query);
    QVariant newIdentity;
    // For a table with an identity, the first column of the statement's result row is taken as the
    // new value.
    if (table_.identityColumn() && query->next())
        newIdentity = query->value(0);
    return newIdentity;
}

void DataSet::updateRow() {
    RowStatements::Columns changed;
    QVariantList values;
    for (int i = 0; i < int(columns_.size()); ++i) {
        if (!changed_[i])
            continue;
        changed.push_back(columns_[i]);
        values << buffer_.values[i];
    }
    // If no column was written, no statement runs, so no concurrency check is made either.
    if (changed.empty())
        return;
    runOnStoredRow(
        RowStatements(table_, dialect_).update(changed, values, columns_, rows_[current_].originals));
}

void DataSet::deleteRow() {
    runOnStoredRow(RowStatements(table_, dialect_).remove(columns_, rows_[current_].originals));
}

// Another user may have deleted the master row since this one read it: the new detail row
// would then be left without it. The master row is locked shared until the transaction ends, so
// a delete of it waits for this insert, or this insert finds it gone and is refused. Not while
// the master itself is being edited here: its own post follows (and checks it).
void DataSet::requireMasterRow() const {
    QStringList conditions;
    QVariantList values;
    for (const auto& link : links_) {
        // The link values come from the buffer, the detail row about to be inserted.
        const QVariant value = buffer_.values[columnIndex(link.first)];
        if (ColumnValues::isEmpty(value))
            return; // filed under no master row: nothing to lose
        conditions << dialect_.quote(link.second) + QStringLiteral(" = ?");
        values << value;
    }
    // A share lock lets other inserts lock the same master row, while a delete of it waits.
    QSqlQuery query = Sql::prepare(db_, dialect_.lockingSelect(dialect_.table(master_->table_.name),
                                                               conditions.join(QStringLiteral(" AND ")),
                                                               SqlDialect::RowLock::Share));
    for (const QVariant& value : values)
        query.addBindValue(value);
    Sql::exec(query);
    if (!query.next())
        throw DatabaseError(concurrencyRefusal());
}

// Before a cascade takes a row's details, the row itself is locked for the delete: a detail row
// another user inserts meanwhile then either comes before (and is taken along) or finds the row
// gone. Only by its key: a row without one has no cascade.
void DataSet::lockForDelete() const {
    // Without delete steps there is no cascade to guard. Without a primary key, no row can be
    // named.
    if (deleteSteps_.empty() || table_.primaryKey.isEmpty())
        return;
    QStringList conditions;
    QVariantList values;
    for (const QString& key : table_.primaryKey) {
        const int index = columnIndex(key);
        if (index < 0)
            return; // the key is not read: the delete's own check must do
        conditions << dialect_.quote(key) + QStringLiteral(" = ?");
        // The row is named by its values as read, not as edited.
        values << rows_[current_].originals[index];
    }
    QSqlQuery query = Sql::prepare(db_, dialect_.lockingSelect(dialect_.table(table_.name),
                                                               conditions.join(QStringLiteral(" AND ")),
                                                               SqlDialect::RowLock::Update));
    for (const QVariant& value : values)
        query.addBindValue(value);
    Sql::exec(query);
}

// Runs an update or delete that names the row as it was read: no row affected means another
// workstation changed or removed it meanwhile.
void DataSet::runOnStoredRow(const BoundStatement& statement) {
    QSqlQuery query = Sql::prepare(db_, statement.text);
    for (const QVariant& v : statement.values)
        query.addBindValue(v);
    Sql::exec(query);
    // If no row was affected, another user changed or deleted the row after it was read.
    if (query.numRowsAffected() == 0)
        throw DatabaseError(concurrencyRefusal());
}

// Tells the recorder what the write did: every column of a new or deleted row that holds a
// value, the columns of an updated row whose value changed.
void DataSet::recordChange(RowChange::Kind kind, const QVariant& identity) {
    if (!recorder_)
        return;
    RowChange change;
    change.kind = kind;
    change.table = &table_;
    // before is empty for an insert, and after is empty for a delete.
    const Row& before = kind == RowChange::Kind::Insert ? Row() : rows_[current_];
    Row after = kind == RowChange::Kind::Delete ? Row() : buffer_;
    // The identity the database assigned replaces the buffer's empty value, so the record names
    // the new row by it.
    if (const ColumnDef* id = table_.identityColumn(); id && identity.isValid() && !after.values.isEmpty())
        after.values[columnIndex(id->name)] = ColumnValues::fromDatabase(*id, identity);
    // A delete is keyed by the row as it was; inserts and updates by the row as written.
    change.key = keyText(kind == RowChange::Kind::Delete ? before.values : after.values);
    for (int i = 0; i < int(columns_.size()); ++i) {
        const QVariant old = i < before.values.size() ? before.values[i] : QVariant();
        const QVariant now = i < after.values.size() ? after.values[i] : QVariant();
        // For an update, only columns written in this edit whose value differs count, with
        // null-ness compared too so a value cleared to NULL counts as changed. An insert or delete
        // lists every column that holds a non-empty value.
        const bool differs = kind == RowChange::Kind::Update
                                 ? changed_[i] && (old.isNull() != now.isNull() || old != now)
                                 : !ColumnValues::isEmpty(kind == RowChange::Kind::Insert ? now : old);
        if (differs)
            change.columns.push_back({columns_[i]->name, old, now});
    }
    if (kind == RowChange::Kind::Update && change.columns.empty())
        return; // written with the values it had: nothing changed
    recorder_->record(change);
}

bool DataSet::isColumnWritten(const QString& column) const {
    const int index = columnIndex(column);
    return isEditing() && index >= 0 && index < int(changed_.size()) && changed_[index];
}

QString DataSet::keyText(const QVariantList& values) const {
    // The key is the primary key columns or, for a keyless detail table, its link columns. Unread
    // ones are skipped, and the rest are joined: key values 7 and 3 give "7 / 3".
    QStringList names = table_.primaryKey;
    if (names.isEmpty())
        for (const auto& link : links_)
            names << link.first;
    QStringList parts;
    for (const QString& name : std::as_const(names)) {
        const int index = columnIndex(name);
        if (index >= 0 && index < values.size())
            parts << values[index].toString();
    }
    return parts.join(QStringLiteral(" / "));
}

QString DataSet::currentKeyText() const {
    if (isEditing())
        return keyText(buffer_.values);
    return current_ < 0 ? QString() : keyText(rows_[current_].values);
}

// Shows the stored row after a post: by key where there is one, else by its values among
// the master's rows. What the database assigned (identity, rounding) is then what we hold.
void DataSet::afterWrite(const QVariant& identity) {
    // The buffer with the assigned identity filled in is what the re-read rows are matched
    // against.
    Row written = buffer_;
    if (const ColumnDef* id = table_.identityColumn(); id && identity.isValid())
        written.values[columnIndex(id->name)] = ColumnValues::fromDatabase(*id, identity);
    // In a bulk append of top-level keyed rows, only the last key is kept; the row is shown once,
    // when the run ends.
    if (bulkAppends_ > 0 && state_ == State::Insert && !master_ && !keyColumn().isEmpty()) {
        appendedAny_ = true;
        lastAppendedKey_ = written.values[columnIndex(keyColumn())];
        return; // read back once the bulk append ends
    }
    if (isWindowed()) {
        const int keyIndex = columnIndex(keyColumn());
        std::vector<Row> rows =
            fetch(dialect_.quote(keyColumn()) + QStringLiteral(" = ?"), {written.values[keyIndex]}, false, 1);
        if (!rows.empty()) {
            // A new row, or one posted with no current row, replaces the window with the single
            // stored row. An edited row is swapped in place.
            if (state_ == State::Insert || current_ < 0) {
                showWindow(std::move(rows), 0);
            } else {
                rows_[current_] = rows.front();
                emit rowChanged(current_);
            }
        }
        return;
    }
    // A set holding all its rows reads them all again; takeWrittenRows then works out what
    // changed.
    takeWrittenRows(master_ ? detailRows() : fetch({}, {}, false, 0), written);
}

// Holds the rows read again after a post. When they are the rows held before plus the
// written one (added, or changed and perhaps moved by the order), grids hear of just that
// row; anything else (another user's changes) counts as new rows.
void DataSet::takeWrittenRows(std::vector<Row> fresh, const Row& written) {
    int at = -1;
    // The written row is found by its converted values; the first equal row wins.
    for (int i = 0; i < int(fresh.size()) && at < 0; ++i)
        if (fresh[i].values == written.values)
            at = i;
    // from is -1 for a new row, which had no place among the held rows.
    const int from = state_ == State::Insert ? -1 : current_;
    const auto othersUnchanged = [&] {
        std::vector<const Row*> now, before;
        for (int i = 0; i < int(fresh.size()); ++i)
            if (i != at)
                now.push_back(&fresh[i]);
        for (int i = 0; i < int(rows_.size()); ++i)
            if (i != from)
                before.push_back(&rows_[i]);
        // All other rows must match the old ones one for one, in order, by their originals.
        return std::equal(now.begin(), now.end(), before.begin(), before.end(),
                          [](const Row* a, const Row* b) { return a->originals == b->originals; });
    };
    // If the written row was not found or other rows differ, the whole set is replaced, keeping
    // the found row current or else the old index clamped.
    if (at < 0 || !othersUnchanged()) {
        const int before = current_;
        rows_ = std::move(fresh);
        current_ = at >= 0 ? at : rows_.empty() ? -1 : std::clamp(before, 0, int(rows_.size()) - 1);
        emit rowsReplaced();
    } else if (from < 0) {
        // For a new row that alone appeared, grids hear of one insertion at its sorted place.
        emit rowAboutToBeInserted(at);
        rows_ = std::move(fresh);
        current_ = at;
        emit rowInserted(at);
    } else {
        // For an edited row, a move is announced only if the order placed it elsewhere, and its
        // change in either case.
        if (at != from)
            emit rowAboutToBeMoved(from, at);
        rows_ = std::move(fresh);
        current_ = at;
        if (at != from)
            emit rowMoved(from, at);
        emit rowChanged(at);
    }
    emit rowsReloaded();
}
