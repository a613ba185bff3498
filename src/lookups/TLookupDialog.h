#pragma once

#include "lookups/LookupDescription.h"

#include <QDialog>
#include <QVariant>

class LookupGrid;
class LookupGroupModel;
class QComboBox;
class LookupRowsModel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QVBoxLayout;

// A modal list of one whole table to pick a row from, built from a LookupDescription.
// Double-click, Enter (or the Select button where there is one) chooses the current row and
// closes; any other way of closing chooses nothing. The rows are read by load(), once per
// showing, in one forward-only query that also joins the looked-up names.
class TLookupDialog : public QDialog {
    Q_OBJECT
public:
    TLookupDialog(LookupDescription description, const QSqlDatabase& db, const SqlDialect& dialect,
                  QWidget* parent = nullptr);

    const LookupDescription& description() const { return description_; }

    // The caller's current value: members that open on it make its row current at load().
    void setInput(const QVariant& value) { input_ = value; }
    const QVariant& input() const { return input_; }

    // Reads the table afresh and makes the opening row current. Throws DatabaseError, so
    // call it before showing the dialog.
    void load();

    // The chosen row's key; invalid while nothing was chosen.
    const QVariant& chosenKey() const { return chosen_; }
    QString resultText() const { return chosen_.isValid() ? chosen_.toString() : QString(); }
    int resultInt() const { return chosen_.isValid() ? chosen_.toInt() : 0; }

    LookupGrid* grid() const { return grid_; }
    LookupRowsModel* rows() const { return rows_; }
    QSortFilterProxyModel* shownRows() const { return shown_; }
    QLineEdit* filterBox() const { return filter_; }      // null for members without a filter
    QPushButton* selectButton() const { return select_; } // null for members without one
    // The key of the current row; invalid when there is none.
    QVariant currentKey() const;

    // Stores the key of the row at `index` (of the grid's model) and closes; a group's own
    // row opens or closes instead.
    void choose(const QModelIndex& index);

    // Groups the rows by the values of a grid column; -1 lists them plainly again.
    void groupBy(int column);
    int groupColumn() const;
    LookupGroupModel* groupedRows() const { return grouped_; }
    QComboBox* groupByBox() const { return groupBox_; } // null for members without one

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildFilterRow(QVBoxLayout* layout);
    void buildSelectStrip(QVBoxLayout* layout);
    void buildGroupRow(QVBoxLayout* layout);
    void offerGroupingInHeader();
    void fitColumns();
    void applyFilter(const QString& text);
    // Makes the shown row with this key current, or else the first shown row.
    void makeCurrent(const QVariant& key);

    LookupDescription description_;
    LookupQuery query_;
    QVariant input_;
    QVariant chosen_;
    bool columnsFitted_ = false;

    LookupRowsModel* rows_ = nullptr;
    QSortFilterProxyModel* shown_ = nullptr;
    LookupGrid* grid_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QPushButton* select_ = nullptr;
    LookupGroupModel* grouped_ = nullptr;
    QComboBox* groupBox_ = nullptr;
};
