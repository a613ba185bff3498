#pragma once

#include "engine/ChangeRecorder.h"
#include "engine/SqlDialect.h"
#include "engine/TableCatalogue.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

class LookupTable;
struct BoundStatement;
class UserPrompt;

// A named, ordered view of one table with a current row and a state, the way the screens
// work with data: navigate, insert, edit, post, cancel, delete, read and write columns by
// name. Rules hang on the eight record-rule points. A master (a table with a single-column
// key and no master of its own) keeps only a window of rows around the current one and
// moves through the table by key; a detail holds the rows of its master's current row.
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class RulePoint {
        BeforeInsert,
        AfterInsert,
        BeforeEdit,
        AfterEdit,
        BeforePost,
        AfterPost,
        AfterCancel,
        BeforeDelete
    };
    using Rule = std::function<void(DataSet&)>;

    struct DisplayColumn {
        QString name;
        QString codeColumn;
        LookupTable* lookup = nullptr;
        QString resultColumn;
        int width = 0; // 0: not cut
    };

    DataSet(QString name, const TableDef& table, const QSqlDatabase& db, const SqlDialect& dialect,
            QObject* parent = nullptr);
    ~DataSet() override;

    // The text of the DatabaseError a post or delete is refused with when another user changed
    // or removed the row (or its master row) after it was read.
    static QString concurrencyRefusal();

    // --- set-up, before open() ---
    void setColumns(const QStringList& columns); // the columns read; default: all but blobs
    // The order of a detail's rows (after the link columns) or of a table without a single
    // key. Display columns may be named: the rows are then sorted by them once read.
    void setOrder(const QStringList& columns, Qt::SortOrder direction = Qt::AscendingOrder);
    void setMaster(DataSet* master,
                   const QList<QPair<QString, QString>>& links); // detail column <- master column
    void addDisplayColumn(const DisplayColumn& column);
    void setRequired(const QStringList& columns); // columns a post refuses to leave empty
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    void setPrompt(UserPrompt* prompt) { prompt_ = prompt; }
    UserPrompt* prompt() const { return prompt_; }
    void addRule(RulePoint point, Rule rule);
    // Statements that must succeed together with this row's delete, in one transaction.
    void addDeleteStep(Rule step);
    // Statements stored together with a new row, in one transaction.
    void addInsertStep(Rule step);
    // Told of every row stored or deleted, in the same transaction; none by default.
    void setChangeRecorder(ChangeRecorder* recorder) { recorder_ = recorder; }
    ChangeRecorder* changeRecorder() const { return recorder_; }

    const QString& name() const { return name_; }
    QString dataSourceName() const; // "RequestTable" -> "RequestDS"
    const TableDef& table() const { return table_; }
    QSqlDatabase database() const { return db_; }
    const SqlDialect& dialect() const { return dialect_; }
    DataSet* master() const { return master_; }
    bool isDetail() const { return master_ != nullptr; }
    QStringList columnNames() const;
    bool hasColumn(const QString& column) const;
    int width(const QString& column) const; // text width; 0 for other columns
    bool isRequired(const QString& column) const;

    // --- life ---
    void open();
    void close();
    bool isOpen() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }
    bool isModified() const { return modified_; }
    // Whether the column was written since the edit or insert began (even with the same value).
    bool isColumnWritten(const QString& column) const;
    // The text that names a row in a change history: its key values, or for a row without a key
    // the values that link it to its master (" / " between values).
    QString keyText(const QVariantList& values) const;
    QString currentKeyText() const; // of the current row; empty when there is none

    // --- navigation; each move first finishes nothing: call post() or cancel() before ---
    bool isEmpty() const;
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    // Whether the current row is the table's first / last one, whatever bof() and eof() say
    // (they turn true only when a step tries to go past an end). A master asks the database
    // only when its current row is at the edge of the rows it holds.
    bool isFirstRow() const;
    bool isLastRow() const;
    void first();
    void last();
    void next();
    void prior();
    // Makes the row with this key current; false (and nothing moves) when there is none.
    bool locate(const QVariant& key);
    int recordCount();
    void refresh();

    // --- the rows held in memory (a detail's rows, or a master's window), for grids ---
    int rowCount() const { return int(rows_.size()); }
    int currentIndex() const { return current_; }
    // Makes the held row `index` current (finishing a pending edit first). The row is found
    // again if storing the edit reordered the rows; false when it is no longer there.
    bool setCurrentIndex(int index);
    // A column of a held row, display columns too; the edit buffer for the current row.
    QVariant valueAt(int index, const QString& column) const;

    // Appending many rows at once, as an import does. While one is held, a row inserted is
    // stored with every rule as always, but not read back to be shown; the data set's details
    // leave their rows unread (new rows have none); the insert statement is prepared once; and
    // dataWritten is told once at the end. When it is released the data set reads its rows again
    // and shows the last row stored.
    class BulkAppend {
    public:
        explicit BulkAppend(DataSet& table);
        ~BulkAppend();
        BulkAppend(const BulkAppend&) = delete;
        BulkAppend& operator=(const BulkAppend&) = delete;

    private:
        DataSet& table_;
    };

    // --- changes; rules may throw Abort, the database DatabaseError ---
    void insert();
    void append() { insert(); }
    void edit();
    void post();
    void cancel();
    void remove();

    // --- columns of the current row (display columns too) ---
    QVariant value(const QString& column) const;
    QString text(const QString& column) const { return value(column).toString(); }
    // A value typed by a user: a text over the column's width is refused (ValueError).
    // Writing while browsing first enters edit, with its rules.
    void setValue(const QString& column, const QVariant& value);
    // A value written by the program: a text over the width is cut to it.
    void assignValue(const QString& column, const QVariant& value);

signals:
    void currentRowChanged();
    void stateChanged(DataSet::State state);
    void valueChanged(const QString& column);
    // The held rows changed: read again, or a row added, removed or moved.
    void rowsReloaded();
    // For grids: the held rows were replaced as a whole (another master row, another page,
    // a refresh) ...
    void rowsReplaced();
    // ... or changed one at a time. `about to` comes before the held rows change, the other
    // after; a moved row's `to` is its index once moved.
    void rowAboutToBeInserted(int index);
    void rowInserted(int index);
    void rowAboutToBeRemoved(int index);
    void rowRemoved(int index);
    void rowAboutToBeMoved(int from, int to);
    void rowMoved(int from, int to);
    void rowChanged(int index); // its stored values were read again
    // A row was stored or deleted.
    void dataWritten();
    // A move found nothing further: bof() or eof() changed, the row did not.
    void endReached();

private:
    // BulkAppend
    int bulkAppends_ = 0;
    QVariant lastAppendedKey_;
    bool appendedAny_ = false;
    std::map<QString, QSqlQuery> preparedInserts_;
    struct Row {
        QVariantList values;    // in the program's types
        QVariantList originals; // as read, for naming the row in updates and deletes
    };

    int columnIndex(const QString& column) const;
    const DisplayColumn* displayColumn(const QString& column) const;
    void checkColumnNames() const;
    void sortByDisplayColumns(std::vector<Row>& rows) const;
    void finishDetailsLinkedBy(const QString& column);
    void takeWrittenRows(std::vector<Row> fresh, const Row& written);
    QVariant valueOf(const Row& row, const QString& column) const;
    const ColumnDef& columnDef(int index) const { return *columns_[index]; }
    bool isWindowed() const;
    QString selectList() const;
    QString keyColumn() const;
    void runRules(RulePoint point);
    void checkBrowseMode();
    void discardEdit(); // without rules or notifications: the rows are about to be read again
    void step(bool forward);
    bool hasRowBeyond(bool forward) const;
    void finishDetails();
    void setState(State state);
    void write(const QString& column, const QVariant& value, bool typed);

    Row readRow(const class QSqlQuery& query) const;
    std::vector<Row> fetch(const QString& condition, const QVariantList& values, bool descending,
                           int limit) const;
    std::vector<Row> detailRows() const; // the rows of the master's current row
    void loadDetailRows();
    void onMasterMoved();
    enum class Edge { None, Start, End }; // where a move leaves the data set
    void showWindow(std::vector<Row> rows, int position, Edge edge = Edge::None);
    void moveTo(int index, Edge edge);
    void showAllRows(std::vector<Row> rows); // a detail's or a small table's rows, first current

    void requireMasterRow() const;
    void lockForDelete() const;
    QVariant insertRow(); // the identity the database assigned, if any
    void updateRow();
    void deleteRow();
    void runOnStoredRow(const BoundStatement& statement);
    void recordChange(RowChange::Kind kind, const QVariant& identity);
    void afterWrite(const QVariant& identity);

    QString name_;
    const TableDef& table_;
    QSqlDatabase db_;
    const SqlDialect& dialect_;
    std::vector<const ColumnDef*> columns_;
    QStringList order_;
    Qt::SortOrder orderDirection_ = Qt::AscendingOrder;
    DataSet* master_ = nullptr;
    QList<QPair<QString, QString>> links_;
    std::vector<DisplayColumn> display_;
    QStringList required_;
    bool readOnly_ = false;
    UserPrompt* prompt_ = nullptr;
    ChangeRecorder* recorder_ = nullptr;
    std::vector<DataSet*> details_;
    std::vector<Rule> rules_[8];
    std::vector<Rule> deleteSteps_;
    std::vector<Rule> insertSteps_;

    State state_ = State::Inactive;
    std::vector<Row> rows_;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    Row buffer_;
    bool modified_ = false;
    std::vector<bool> changed_; // per column, while editing
};
