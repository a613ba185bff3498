#pragma once

#include "engine/ChangeRecorder.h"
#include "engine/ResultStore.h"
#include "engine/SqlDialect.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <map>
#include <memory>
#include <optional>

// The change history of one database: every row the program stores or deletes through its data
// sets (and the rows a deletion takes with it), one history row per column with its old and new
// value, when (UTC) and by whom. Written in the transaction of the change it records. A password
// is never written: only that it changed. The history can be switched off for the database, and
// rows older than a number of days pruned; both are settings of the database.
class ChangeHistory : public ChangeRecorder {
public:
    // Makes the history table where the database lacks it.
    ChangeHistory(const QSqlDatabase& db, const SqlDialect& dialect, const QString& userName);

    void record(const RowChange& change) override;
    void beginBulk() override;
    void endBulk() override;
    // Records the deletion of the rows of `table` whose `column` equals `value`, before a
    // statement deletes them (a cascade); their key is the value they are deleted by.
    void recordDeletesWhere(const QString& table, const QString& column, const QVariant& value);

    bool isEnabled() const { return enabled_; }
    // Why the database keeps no history (its table could not be made); empty when it can.
    const QString& unavailableReason() const { return unavailable_; }
    void setEnabled(bool enabled);
    // Rows older than this many days go when pruned; 0: none.
    int keepDays() const;
    void setKeepDays(int days);
    // Deletes the rows recorded before `before` (UTC); returns how many went.
    int pruneBefore(const QDateTime& before);
    // Prunes by the kept number of days, counted back from `nowUtc`; 0 kept days prunes nothing.
    int prune(const QDateTime& nowUtc);

    // What the history page filters by; empty texts and invalid dates do not filter. Tables,
    // keys and users match exactly (any letter case); the period covers whole days, in UTC.
    struct Filter {
        QStringList tables;
        QString key;
        QString user;
        QDate from;
        QDate to;
    };
    // The rows that pass, newest first: ChangedAt, UserName, TableName, RecordKey, Operation,
    // ColumnName, OldValue, NewValue.
    std::shared_ptr<ResultStore> rows(const Filter& filter) const;
    static std::vector<ResultStore::Column> rowColumns();

    // The text a value is recorded as (dates ISO 8601, True/False, "." decimals; NULL stays NULL).
    static QVariant recordedText(const QVariant& value);
    // Stands for a password's old and new value.
    static QString passwordChangedText();

private:
    void write(const std::vector<RowChange>& changes);
    QString insertText(int rows) const;
    // An insert prepared for a bulk run, with the values bound to it last: a value that is the
    // same as the last time (the time, the user, the table, mostly the column) is not bound
    // again, which is most of the binding's cost.
    struct PreparedInsert {
        QSqlQuery query;
        std::vector<QVariant> bound;
    };
    PreparedInsert& preparedInsert(int rows);

    QSqlDatabase db_;
    const SqlDialect& dialect_;
    QString userName_;
    bool enabled_ = true;
    QString unavailable_;
    // While a bulk run lasts, the insert of each number of rows is prepared once.
    int bulkRuns_ = 0;
    std::map<int, PreparedInsert> preparedInserts_;
};
