#pragma once

#include "engine/QueryConnection.h"
#include "lookups/LookupDescription.h"

#include <QDialog>
#include <QVariant>
#include <memory>

class GroupByBox;
class QEventLoop;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QueryStreamer;
class ResultGrid;
class ResultStore;

// A modal list of one whole table to pick a row from, built from a LookupDescription and shown
// in the program's result grid (header sorting everywhere; filter lists, grouping and the
// group-by box where the member has them). Double-click, Enter (or the Select button where
// there is one) chooses the current row and closes; any other way of closing chooses nothing.
// The rows are read by load(), once per showing, in one forward-only query that also joins
// the looked-up names.
class TLookupDialog : public QDialog {
    Q_OBJECT
public:
    TLookupDialog(LookupDescription description, const QSqlDatabase& db, const SqlDialect& dialect,
                  QWidget* parent = nullptr);

    const LookupDescription& description() const { return description_; }

    // The caller's current value: members that open on it make its row current at load().
    void setInput(const QVariant& value) { input_ = value; }
    const QVariant& input() const { return input_; }

    // Where the rows are read while the dialog shows; without it load() reads them all first.
    void setReadingConnections(ConnectionFactory connections) { connections_ = std::move(connections); }

    // Reads the table afresh and makes the opening row current. With reading connections it
    // returns with the first rows and the rest streams in; the opening row is made current
    // when it comes. Throws DatabaseError when the table cannot be read, so call it before
    // showing the dialog.
    void load();
    bool isLoading() const;

    // The chosen row's key; invalid while nothing was chosen.
    const QVariant& chosenKey() const { return chosen_; }
    QString resultText() const { return chosen_.isValid() ? chosen_.toString() : QString(); }
    int resultInt() const { return chosen_.isValid() ? chosen_.toInt() : 0; }

    ResultGrid* grid() const { return grid_; }
    QLineEdit* filterBox() const { return filter_; }      // null for members without a filter
    QPushButton* selectButton() const { return select_; } // null for members without one
    GroupByBox* groupByBox() const;                       // null for members without one
    // The key of the current row; invalid when there is none.
    QVariant currentKey() const;
    // The keys of the rows shown, in the order shown (group lines left out, groups expanded).
    QVariantList shownKeys() const;

    // Stores the key of a row of the result and closes.
    void choose(int storeRow);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildFilterRow(QVBoxLayout* layout);
    void buildSelectStrip(QVBoxLayout* layout);
    // Makes the shown row with this key current, or else the first shown row.
    void makeCurrent(const QVariant& key);
    int rowOfKey(const QVariant& key, int from) const; // -1 when no row from `from` on holds it
    void startStreaming();
    void rowsArrived(int from);

    LookupDescription description_;
    LookupQuery query_;
    QVariant input_;
    QVariant chosen_;
    int keyColumn_ = -1; // in the grid's result
    ConnectionFactory connections_;
    QueryStreamer* streamer_ = nullptr;
    std::shared_ptr<ResultStore> streamed_;
    bool inputFound_ = false;
    int inputRow_ = -1; // the opening row, once it has come
    QString readingError_;
    bool ended_ = false;
    QEventLoop* waiting_ = nullptr; // while load() waits for the first rows

    ResultGrid* grid_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QPushButton* select_ = nullptr;
};
