#pragma once

#include "engine/ResultView.h"
#include "widgets/ResultModel.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>

class ColumnFilterList;
class GridHeader;
class GroupByBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeView;

// The read-only grid of a search result or a lookup. Header clicks sort (Shift+click adds a
// key), each header's filter button lists the column's values, headers dragged onto the
// group-by box group the rows (several levels, each group with its row count), the active
// filter shows in a line under the grid with a button that clears it. Rows may stream in while
// the grid is in use; sorting, filtering and grouping of large results are worked out off the
// window's thread, with a busy indicator, and the current row stays current. Each user's layout
// of each grid is kept between runs once a layout key is set. Enter or a double-click on a row
// activates it; Ctrl+C copies the selected rows as tab-separated text with the column titles.
class ResultGrid : public QWidget {
    Q_OBJECT
public:
    using Column = ResultModel::Column;
    struct Options {
        bool filters = true;    // filter buttons on the headers
        bool grouping = true;   // grouping by dragging or by the header menu
        bool groupByBox = true; // the group-by box shows at first
        bool fitWidth = false;  // the columns share the grid's width
        bool resizableColumns = true;
        bool statusStrip = true; // row count, busy indicator and Stop under the grid
        // The class whose translations title the columns: the captions given are the English
        // ones, shown translated and translated again when the language is loaded later.
        const char* captionContext = nullptr;
    };

    explicit ResultGrid(QWidget* parent = nullptr);
    ~ResultGrid() override;

    // The result's columns, the shown ones and the sort on load (a shown column; -1: none).
    void setColumns(std::vector<ResultStore::Column> storeColumns, std::vector<Column> shown, int sortColumn,
                    bool descending, Options options);
    // Remembers this user's layout of this grid under the key, and applies the one kept.
    void setLayoutKey(const QString& key);
    void resetLayout();

    // The rows: all at once, or streamed in between beginLoading and endLoading.
    void setRows(std::shared_ptr<ResultStore> rows);
    void clear();
    // Rows that their owner appends to while they are read (rowsAppended()); a fresh store when none.
    void beginLoading(std::shared_ptr<ResultStore> rows = nullptr);
    void appendRows(std::shared_ptr<ResultStore> batch);
    // The rows given by setRows() grew by their owner's hand.
    void rowsAppended();
    void endLoading(bool complete);
    bool isLoading() const { return loading_; }
    // Sorting, filtering or grouping being worked out.
    bool isArranging() const { return job_ != nullptr; }
    // Lets events run until the arrangement asked for is shown (for tests and callers that must read it).
    void waitUntilArranged();

    // The grid's view of the rows, in store columns.
    const ResultView::Spec& spec() const { return spec_; }
    void sortBy(int shownColumn, bool addKey);
    void setSort(std::vector<ResultView::SortKey> shownKeys);
    void groupBy(int shownColumn, int level = -1); // -1: innermost
    void ungroup(int shownColumn);
    // A filter on a shown column (filter.column is a shown column); Kind::Values with no value removes it.
    void setColumnFilter(ResultView::ColumnFilter filter);
    void clearFilters();
    void setFindText(const QString& text);
    // Opens the filter list of a shown column under its header; the list closes itself.
    ColumnFilterList* openFilterList(int shownColumn);
    void openCustomFilter(int shownColumn);
    QString filterDescription() const;

    ResultModel* model() const { return model_; }
    QTreeView* view() const { return view_; }
    GridHeader* header() const { return header_; }
    GroupByBox* groupByBox() const { return groupBox_; }
    QWidget* filterLine() const { return filterLine_; }
    QToolButton* clearFilterButton() const { return clearFilter_; }
    QLabel* statusLabel() const { return status_; }
    QProgressBar* busyIndicator() const { return busy_; }
    QPushButton* stopButton() const { return stop_; }

    int currentStoreRow() const;
    bool setCurrentStoreRow(int storeRow);
    // The value of a field (any result column) in a store row.
    QVariant value(int storeRow, const QString& field) const;
    // The selected rows as tab-separated text, titles first, columns as shown.
    QString selectionAsText() const;
    void copySelection() const;
    void expandAll();
    void collapseAll();

    // Typing in the grid moves to the first row whose search column starts with what was typed
    // (letters typed in quick succession add up): the first sorted column, else this one.
    void setSearchFallbackColumn(int shownColumn) { fallbackColumn_ = shownColumn; }
    int searchColumn() const;
    bool moveToFirstStartingWith(const QString& text);

signals:
    void rowActivated(int storeRow);
    void stopRequested();
    void arranged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Job;
    void build();
    void translateCaptions();
    void applyFixedTexts();
    void buildStatusStrip();
    void connectHeader();
    void showHeaderMenu(const QPoint& at);
    void specChanged();
    void grew();
    bool showsStoreOrder() const; // nothing sorted, filtered, found or grouped
    void rearrange();
    void startJob();
    void jobDone(std::shared_ptr<Job> job);
    void apply(ResultView::Arrangement arrangement);
    void updateMarks();
    void updateStatus();
    void activate(const QModelIndex& index);
    void typed(const QString& text);
    void fitDefaultWidths();
    void fitToWidth();
    void indentFirstColumn(int levels);
    void saveLayout();
    void applyLayout(const struct GridLayout& layout);
    void applyChosenFilter(int shownColumn, int entry, int valueIndex, const std::vector<int>& valueRows);
    QStringList expandedGroups() const;
    void restoreExpanded(const QStringList& paths);
    QString groupPath(int group) const;
    int storeColumnOf(int shownColumn) const { return model_->storeColumn(shownColumn); }

    Options options_;
    std::vector<QString> englishCaptions_; // with a caption context: the captions as given
    int initialSortColumn_ = -1;
    bool initialDescending_ = false;
    ResultModel* model_ = nullptr;
    QTreeView* view_ = nullptr;
    GridHeader* header_ = nullptr;
    GroupByBox* groupBox_ = nullptr;
    QWidget* filterLine_ = nullptr;
    QLabel* filterText_ = nullptr;
    QToolButton* clearFilter_ = nullptr;
    QWidget* statusStrip_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* busy_ = nullptr;
    QPushButton* stop_ = nullptr;
    QTimer* loadingRearrange_ = nullptr;
    QTimer* layoutSave_ = nullptr;

    ResultView::Spec spec_;
    std::shared_ptr<Job> job_;
    bool again_ = false; // arrange once more when the running job ends
    bool loading_ = false;
    bool widthsSettled_ = false;
    std::vector<int> naturalWidths_; // what each column's contents want, for grids fitted to their width
    int indentedLevels_ = 0;         // group levels the first column was widened for
    bool restoringLayout_ = false;
    QString layoutKey_;
    int fallbackColumn_ = 0;
    QString typed_;
    QElapsedTimer sinceTyped_;
};
