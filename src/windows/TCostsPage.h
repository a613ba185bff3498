#pragma once

#include "domain/TrainingCostQuery.h"
#include "widgets/ResultGrid.h"

#include <QWidget>

class CostCharts;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class TTrainingDataModule;

// "Costs": budget and actual cost of the training events of a period, per department, event
// type, course, month, quarter or year, in a result grid, with the period's totals, and beside
// it bars of budget against actual per department and a line of the actual cost per month.
class TCostsPage : public QWidget {
    Q_OBJECT
public:
    TCostsPage(TTrainingDataModule* module, const QString& userName, QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QComboBox* dimensionBox() const { return dimension_; }
    QPushButton* showButton() const { return show_; }
    ResultGrid* grid() const { return grid_; }
    CostCharts* charts() const { return charts_; }
    QLabel* totalsLabel() const { return totals_; }
    const TrainingCostQuery::Totals& totals() const { return shownTotals_; }

    // Works the figures out for the boxes' period and dimension.
    void showCosts();
    void printGrid();
    void exportGrid();
    // The charts in the report preview (print, PDF), or as a PNG picture.
    void printCharts();
    void saveChartPicture(const QString& path = {});

private:
    TrainingCostQuery costQuery() const;
    QString title() const;

    TTrainingDataModule* module_;
    QString userName_;
    QDateEdit* from_;
    QDateEdit* to_;
    QComboBox* dimension_;
    QPushButton* show_;
    QPushButton* print_;
    QPushButton* export_;
    QPushButton* printCharts_;
    QPushButton* saveCharts_;
    ResultGrid* grid_;
    CostCharts* charts_;
    QLabel* totals_;
    std::shared_ptr<ResultStore> rows_;
    TrainingCostQuery::Totals shownTotals_;
};
