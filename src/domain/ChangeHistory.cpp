/*
 * Records row changes into the ChangeHistory table, one history row per changed column, and reads
 * them back for the history page. Data sets hand it RowChange values through record, and cascades
 * call recordDeletesWhere for the rows a statement is about to delete. Both end in write, which
 * turns each change into eight-value rows and inserts them up to RowsPerStatement at a time.
 * Between beginBulk and its matching endBulk, write reuses one prepared insert per row count and
 * rebinds only the values that differ from the last ones bound. Whether anything is recorded, and
 * for how many days, are stored through DatabaseProperties.
 */
#include "domain/ChangeHistory.h"

#include "domain/DatabaseProperties.h"
#include "engine/ColumnValues.h"
#include "engine/ResultStore.h"
#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"

#include <QSqlRecord>
#include <algorithm>

namespace {
const QString Table = QStringLiteral("ChangeHistory");
const QString EnabledProperty = QStringLiteral("ChangeHistoryEnabled");
const QString KeepDaysProperty = QStringLiteral("ChangeHistoryKeepDays");
// The history columns in insert order. write's eight values per row, the eight placeholders in
// insertText and the SELECT in rows all follow this order, so a column added here must be added in
// all three.
const QStringList Columns{QStringLiteral("ChangedAt"), QStringLiteral("UserName"),
                          QStringLiteral("TableName"), QStringLiteral("RecordKey"),
                          QStringLiteral("Operation"), QStringLiteral("ColumnName"),
                          QStringLiteral("OldValue"),  QStringLiteral("NewValue")};
// Rows per INSERT statement: well under every backend's limit of bound values.
constexpr int RowsPerStatement = 100;

// Gives the Operation text for a change kind; Delete, and any value outside the three kinds, both
// yield "Delete".
QString operationName(RowChange::Kind kind) {
    switch (kind) {
    case RowChange::Kind::Insert:
        return QStringLiteral("Insert");
    case RowChange::Kind::Update:
        return QStringLiteral("Update");
    case RowChange::Kind::Delete:
        break;
    }
    return QStringLiteral("Delete");
}

// Only the Password column of the User table, matched in any letter case, is masked; a change with
// no table never is.
bool isPassword(const RowChange& change, const QString& column) {
    return change.table && change.table->name == QLatin1String("User") &&
           column.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0;
}
} // namespace

// ensureTable or the property read may throw DatabaseError. Either one leaves the history off,
// with the error text as unavailableReason, instead of failing the construction.
ChangeHistory::ChangeHistory(const QSqlDatabase& db, const SqlDialect& dialect, const QString& userName)
    : db_(db), dialect_(dialect), userName_(userName) {
    try {
        SchemaInstaller::ensureTable(db_, dialect_, Table);
        // With no stored setting, the history starts enabled.
        enabled_ = DatabaseProperties(db_, dialect_).boolValue(EnabledProperty, true);
    } catch (const DatabaseError& e) {
        // A login that may not create tables still works; it only records nothing.
        enabled_ = false;
        unavailable_ = e.text();
    }
}

QString ChangeHistory::passwordChangedText() {
    return QStringLiteral("(changed)");
}

// Turns a value into a locale-free text, so the history reads the same on every workstation. An
// invalid or null value becomes a null QString variant, stored as NULL rather than as an empty
// text. Example: the double 0.1 gives "0.1" at 15 significant digits, and a 3-byte array gives "(3
// bytes)".
QVariant ChangeHistory::recordedText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QVariant(QMetaType(QMetaType::QString));
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QStringLiteral("(%1 bytes)").arg(value.toByteArray().size());
    default:
        return value.toString();
    }
}

void ChangeHistory::record(const RowChange& change) {
    if (enabled_)
        write({change});
}

// Reads the rows about to be deleted so that each becomes a Delete change carrying its non-empty
// old values; blob columns are not read. The key is the cascade's value, not each row's own key,
// so every row of one cascade shares one RecordKey. With no matching rows, write gets an empty
// list and inserts nothing.
void ChangeHistory::recordDeletesWhere(const QString& table, const QString& column, const QVariant& value) {
    if (!enabled_)
        return;
    const TableDef& def = TableCatalogue::get(table);
    QStringList names;
    std::vector<const ColumnDef*> read;
    for (const ColumnDef& c : def.columns)
        if (c.type != ColumnType::Blob) {
            names << dialect_.quote(c.name);
            read.push_back(&c);
        }
    QSqlQuery query =
        Sql::run(db_,
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                     .arg(names.join(QStringLiteral(", ")), dialect_.table(def.name), dialect_.quote(column)),
                 {value});
    std::vector<RowChange> changes;
    while (query.next()) {
        RowChange change;
        change.kind = RowChange::Kind::Delete;
        change.table = &def;
        change.key = value.toString();
        // names and read are filled in the same loop, so query column i is always read[i].
        for (int i = 0; i < int(read.size()); ++i) {
            const QVariant old = ColumnValues::fromDatabase(*read[size_t(i)], query.value(i));
            if (!ColumnValues::isEmpty(old))
                change.columns.push_back({read[size_t(i)]->name, old, {}});
        }
        changes.push_back(std::move(change));
    }
    write(changes);
}

// All rows of the changes go in a few multi-row statements: a post costs about one statement
// more, not one per column.
void ChangeHistory::write(const std::vector<RowChange>& changes) {
    // One timestamp serves all rows of this call: the current UTC date and time rebuilt from their
    // parts, normalised as the ChangedAt column stores it and then bound the way the dialect
    // wants.
    const QVariant when = dialect_.boundMoment(
        ColumnValues::normalized(*TableCatalogue::get(Table).column(QStringLiteral("ChangedAt")),
                                 [] {
                                     const QDateTime utc = QDateTime::currentDateTimeUtc();
                                     return QDateTime(utc.date(), utc.time());
                                 }())
            .toDateTime());
    std::vector<QVariantList> rows;
    for (const RowChange& change : changes) {
        const QString table = change.table ? change.table->name : QString();
        const auto add = [&](const QString& column, const QVariant& before, const QVariant& after) {
            // RecordKey keeps at most the first 100 characters of the key.
            rows.push_back({when, userName_, table, change.key.left(100), operationName(change.kind), column,
                            before, after});
        };
        // A change with no columns still leaves one row, with an empty column name and NULL old
        // and new values, so that the operation itself is recorded.
        if (change.columns.empty())
            add({}, recordedText({}), recordedText({}));
        for (const RowChange::Column& c : change.columns) {
            // A password's old value is recorded as NULL and its new value as "(changed)",
            // whatever the real values were.
            if (isPassword(change, c.name))
                add(c.name, recordedText({}), passwordChangedText());
            else
                add(c.name, recordedText(c.before), recordedText(c.after));
        }
    }
    // Example: 250 rows go as statements of 100, 100 and 50 rows; std::min clamps the last chunk.
    for (size_t start = 0; start < rows.size(); start += RowsPerStatement) {
        const size_t end = std::min(rows.size(), start + RowsPerStatement);
        // Outside a bulk run, each chunk is prepared, bound and executed afresh, and nothing is
        // kept.
        if (bulkRuns_ == 0) {
            QSqlQuery query = Sql::prepare(db_, insertText(int(end - start)));
            for (size_t i = start; i < end; ++i)
                for (const QVariant& v : rows[i])
                    query.addBindValue(v);
            Sql::exec(query);
            continue;
        }
        // In a bulk run, the insert prepared for this chunk size is reused. position runs across
        // the whole chunk, eight values per row, matching the layout of bound.
        PreparedInsert& insert = preparedInsert(int(end - start));
        int position = 0;
        for (size_t i = start; i < end; ++i)
            for (const QVariant& v : rows[i]) {
                QVariant& last = insert.bound[size_t(position)];
                // Null and empty texts compare equal as QVariants; the database tells them apart.
                if (v.typeId() != last.typeId() || v.isNull() != last.isNull() || v != last) {
                    insert.query.bindValue(position, v);
                    last = v;
                }
                ++position;
            }
        Sql::exec(insert.query);
    }
}

// Example: rows = 2 gives INSERT INTO the table (the eight quoted columns) VALUES (?, ?, ?, ?, ?,
// ?, ?, ?), (?, ?, ?, ?, ?, ?, ?, ?).
QString ChangeHistory::insertText(int rows) const {
    QStringList quoted;
    for (const QString& c : Columns)
        quoted << dialect_.quote(c);
    const QStringList groups(rows, QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(dialect_.table(Table), quoted.join(QStringLiteral(", ")), groups.join(QStringLiteral(", ")));
}

// While a bulk run lasts, the insert of each number of rows is prepared once.
ChangeHistory::PreparedInsert& ChangeHistory::preparedInsert(int rows) {
    auto prepared = preparedInserts_.find(rows);
    if (prepared == preparedInserts_.end()) {
        // Bound values are QVariant() at first, which no written value is (a NULL is a typed
        // null text), so each is bound the first time.
        PreparedInsert insert{Sql::prepare(db_, insertText(rows)),
                              std::vector<QVariant>(size_t(rows * Columns.size()))};
        // std::map keeps references to its elements valid as other sizes are added, so the
        // returned reference holds until endBulk clears the map.
        prepared = preparedInserts_.emplace(rows, std::move(insert)).first;
    }
    return prepared->second;
}

void ChangeHistory::beginBulk() {
    ++bulkRuns_;
}

// Bulk runs nest: only the endBulk that balances the outermost beginBulk drops the prepared
// inserts.
void ChangeHistory::endBulk() {
    if (--bulkRuns_ == 0)
        preparedInserts_.clear();
}

// The setting is stored first; if storing throws, the in-memory flag keeps its old value.
void ChangeHistory::setEnabled(bool enabled) {
    DatabaseProperties(db_, dialect_).setValue(EnabledProperty, enabled);
    enabled_ = enabled;
}

// A missing, unreadable or negative setting counts as 0, which means no pruning.
int ChangeHistory::keepDays() const {
    return std::max(0, DatabaseProperties(db_, dialect_).intValue(KeepDaysProperty, 0));
}

// A negative number of days is stored as 0.
void ChangeHistory::setKeepDays(int days) {
    DatabaseProperties(db_, dialect_).setValue(KeepDaysProperty, std::max(0, days));
}

// The cutoff goes through the same UTC conversion and ChangedAt normalisation as write, so stored
// times and the cutoff compare alike. The affected-row count is read before the commit.
int ChangeHistory::pruneBefore(const QDateTime& before) {
    const QDateTime utc = before.toUTC();
    WriteTransaction transaction(db_, dialect_);
    QSqlQuery query =
        Sql::run(db_,
                 QStringLiteral("DELETE FROM %1 WHERE %2 < ?")
                     .arg(dialect_.table(Table), dialect_.quote(QStringLiteral("ChangedAt"))),
                 {ColumnValues::normalized(*TableCatalogue::get(Table).column(QStringLiteral("ChangedAt")),
                                           QDateTime(utc.date(), utc.time()))});
    const int gone = query.numRowsAffected();
    transaction.commit();
    return gone;
}

int ChangeHistory::prune(const QDateTime& nowUtc) {
    const int days = keepDays();
    // Example: with 30 kept days, rows recorded before nowUtc minus 30 days are deleted.
    return days > 0 ? pruneBefore(nowUtc.addDays(-days)) : 0;
}

// Builds a WHERE clause from only the filters given, with ? placeholders whose values are
// collected in the same order. Texts are upper-cased on both sides, so letter case never matters.
// The to date becomes the next day's midnight, compared with <. So from and to set to one day
// select that day from 00:00 up to, but not including, the next 00:00.
std::shared_ptr<ResultStore> ChangeHistory::rows(const Filter& filter) const {
    QStringList conditions;
    QVariantList values;
    const auto q = [this](const char* name) { return dialect_.quote(QString::fromLatin1(name)); };
    if (!filter.tables.isEmpty()) {
        QStringList marks;
        for (const QString& t : filter.tables) {
            marks << QStringLiteral("?");
            values << t.toUpper();
        }
        conditions
            << QStringLiteral("UPPER(%1) IN (%2)").arg(q("TableName"), marks.join(QStringLiteral(", ")));
    }
    if (!filter.key.isEmpty()) {
        conditions << QStringLiteral("UPPER(%1) = ?").arg(q("RecordKey"));
        values << filter.key.toUpper();
    }
    if (!filter.user.isEmpty()) {
        conditions << QStringLiteral("UPPER(%1) = ?").arg(q("UserName"));
        values << filter.user.toUpper();
    }
    const ColumnDef& at = *TableCatalogue::get(Table).column(QStringLiteral("ChangedAt"));
    if (filter.from.isValid()) {
        conditions << QStringLiteral("%1 >= ?").arg(q("ChangedAt"));
        values << ColumnValues::normalized(at, QDateTime(filter.from, QTime(0, 0)));
    }
    if (filter.to.isValid()) {
        conditions << QStringLiteral("%1 < ?").arg(q("ChangedAt"));
        values << ColumnValues::normalized(at, QDateTime(filter.to.addDays(1), QTime(0, 0)));
    }
    QStringList quoted;
    for (const QString& c : Columns)
        quoted << dialect_.quote(c);
    QString statement =
        QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QStringLiteral(", ")), dialect_.table(Table));
    if (!conditions.isEmpty())
        statement += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Every row of one write shares its ChangedAt, so ordering by that column alone would not
    // separate them.
    statement += QStringLiteral(" ORDER BY %1 DESC").arg(q("ChangeID"));
    QSqlQuery query = Sql::prepare(db_, statement);
    query.setForwardOnly(true);
    for (const QVariant& v : values)
        query.addBindValue(v);
    Sql::exec(query);
    auto store = std::make_shared<ResultStore>(rowColumns());
    std::vector<QVariant> row(size_t(Columns.size()));
    while (query.next()) {
        // Only ChangedAt is converted back from its stored form; the other columns pass through as
        // read.
        row[0] = ColumnValues::fromDatabase(at, query.value(0));
        for (int i = 1; i < Columns.size(); ++i)
            row[size_t(i)] = query.value(i);
        store->appendRow(row);
    }
    return store;
}

// ChangedAt is the one date-time column; every other column is text.
std::vector<ResultStore::Column> ChangeHistory::rowColumns() {
    std::vector<ResultStore::Column> columns;
    for (const QString& c : Columns)
        columns.push_back(
            {c, c == QLatin1String("ChangedAt") ? ResultStore::Kind::DateTime : ResultStore::Kind::Text});
    return columns;
}
