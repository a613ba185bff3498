#pragma once

#include "windows/SearchPageLayouts.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class Pickers;
class QComboBox;
class QLineEdit;
class QPushButton;
class ResultGrid;
class TTrainingDataModule;
class WorkingQuery;

// One search page: filter boxes across the top ("?" buttons beside some of them fill them in),
// "Export", "Print" and "Query" at the right, the result grid below. "Query" runs the page's
// working query with the boxes' texts; rows show as they arrive, and Stop keeps those read so
// far. A double-click or Enter on a row makes its record current on the record page, which
// recordOpened() then asks to show.
class TSearchPage : public QWidget {
    Q_OBJECT
public:
    TSearchPage(SearchStatements::Page page, TTrainingDataModule* module, Pickers* pickers,
                const QString& userName, QWidget* parent = nullptr);

    const SearchPageLayouts::Layout& layout() const { return layout_; }
    WorkingQuery* query() const { return query_; }
    ResultGrid* grid() const { return grid_; }
    // The box of a condition of the page's statement (its name, as "Request Date (from)").
    QLineEdit* box(const QString& conditionName) const;
    QComboBox* statusBox() const { return statusBox_; }
    QPushButton* queryButton() const { return queryButton_; }
    QPushButton* exportButton() const { return exportButton_; }
    QPushButton* printButton() const { return printButton_; }
    // The "?" button that fills in a condition's box.
    QPushButton* pickButton(const QString& conditionName) const;

    // The boxes' texts, one per condition of the statement, in its order.
    QStringList boxTexts() const;
    void runQuery();
    // The result grid as it stands, under the page's title, in the report preview.
    void printResult();
    // The export wizard on the last search's rows, in the query's own order.
    void exportResult();
    // Opens an exported file with the desktop's program; tests put in their own.
    void setExportOpener(std::function<bool(const QString& path)> opener) { openExport_ = std::move(opener); }
    void openRow(int storeRow);

signals:
    void recordOpened();

protected:
    void changeEvent(QEvent* event) override;

private:
    void fillStatusList();
    QWidget* buildFilterPanel();
    QWidget* addBox(const SearchPageLayouts::Box& box, const QString& conditionName, bool pickAtRight);
    void fill(SearchPageLayouts::Pick pick, QLineEdit* edit);
    int conditionIndex(const QString& name) const;
    void connectQuery();

    const SearchPageLayouts::Layout& layout_;
    TTrainingDataModule* module_;
    Pickers* pickers_;
    WorkingQuery* query_;
    ResultGrid* grid_ = nullptr;
    std::vector<QLineEdit*> boxes_;         // by condition
    std::vector<QPushButton*> pickButtons_; // by condition; null where there is none
    QComboBox* statusBox_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* queryButton_ = nullptr;
    QString userName_;
    std::function<bool(const QString& path)> openExport_;
};
