#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <vector>

class QChart;
class QChartView;

// Two charts side by side: bars of budget against actual per category (departments), and a
// line of one amount per period (the actual cost per month). Each can be had as a picture.
class CostCharts : public QWidget {
    Q_OBJECT
public:
    explicit CostCharts(QWidget* parent = nullptr);

    void setBars(const QString& title, const QStringList& categories, const std::vector<double>& budget,
                 const std::vector<double>& actual);
    void setLine(const QString& title, const QStringList& periods, const std::vector<double>& values);
    void clear();

    QChart* barChart() const;
    QChart* lineChart() const;
    // The charts drawn at the given size, bars first.
    std::vector<QImage> pictures(const QSize& size) const;

private:
    QChartView* bars_;
    QChartView* line_;
};
