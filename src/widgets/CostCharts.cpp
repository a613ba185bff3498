/*
 * Fills two chart views, one with a grouped bar series of budget against actual and one with a
 * line series, and renders both to images. Each set call first clears its chart's series and axes
 * through reset. It then adds one new series with a category axis along the bottom and a value
 * axis from zero up the left. pictures briefly resizes each chart to the requested size to render
 * it, then restores the on-screen geometry.
 */
#include "widgets/CostCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>

namespace {
// The view receives the new chart; object names are derived from the given name, so each chart and
// view can be found by name.
QChartView* makeView(const QString& name, QWidget* parent) {
    auto* chart = new QChart;
    chart->setObjectName(name + QStringLiteral("Chart"));
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name + QStringLiteral("View"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(240, 200);
    return view;
}

// The value axis from 0 to a little above the largest amount.
QValueAxis* amountAxis(double largest) {
    auto* axis = new QValueAxis;
    // Adds ten percent of headroom above the top amount; with no positive amount the range is 0 to
    // 1, so the axis never collapses. applyNiceNumbers may then widen the range to round tick
    // values.
    axis->setRange(0, largest > 0 ? largest * 1.1 : 1);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->applyNiceNumbers();
    return axis;
}

void reset(QChart* chart, const QString& title) {
    // removeAllSeries deletes the series, but removeAxis only detaches an axis, so each axis is
    // deleted here rather than piling up on every refresh.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(title);
}
// The series with the categories along the bottom (slanted when many) and the amounts up the left.
void addWithAxes(QChart* chart, QAbstractSeries* series, const QStringList& categories, double largest) {
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    // More than six category labels are slanted by -60 degrees so that neighbouring labels have
    // room.
    x->setLabelsAngle(categories.size() > 6 ? -60 : 0);
    chart->addAxis(x, Qt::AlignBottom);
    // The series must already be in the chart, and the axis added to it, before attachAxis can
    // bind them.
    series->attachAxis(x);
    QValueAxis* y = amountAxis(largest);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->setAlignment(Qt::AlignBottom);
}

} // namespace

CostCharts::CostCharts(QWidget* parent)
    : QWidget(parent), bars_(makeView(QStringLiteral("CostBars"), this)),
      line_(makeView(QStringLiteral("CostLine"), this)) {
    setObjectName(QStringLiteral("CostCharts"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bars_, 1);
    layout->addWidget(line_, 1);
}

QChart* CostCharts::barChart() const {
    return bars_->chart();
}
QChart* CostCharts::lineChart() const {
    return line_->chart();
}

void CostCharts::setBars(const QString& title, const QStringList& categories,
                         const std::vector<double>& budget, const std::vector<double>& actual) {
    QChart* chart = bars_->chart();
    reset(chart, title);
    auto* budgetSet = new QBarSet(tr("Budget"));
    auto* actualSet = new QBarSet(tr("Actual"));
    double largest = 0;
    // The loop runs over the categories, so budget and actual must hold at least that many
    // entries; they are indexed without a check.
    for (size_t i = 0; i < size_t(categories.size()); ++i) {
        *budgetSet << budget[i];
        *actualSet << actual[i];
        // Takes the larger of both sets, so the taller bar of each pair fits under the axis top.
        largest = std::max({largest, budget[i], actual[i]});
    }
    auto* series = new QBarSeries;
    // Budget is appended first, so in each category its bar comes before the actual one.
    series->append(budgetSet);
    series->append(actualSet);
    addWithAxes(chart, series, categories, largest);
}

void CostCharts::setLine(const QString& title, const QStringList& periods,
                         const std::vector<double>& values) {
    QChart* chart = line_->chart();
    reset(chart, title);
    auto* series = new QLineSeries;
    series->setName(tr("Actual"));
    series->setPointsVisible(true);
    double largest = 0;
    for (size_t i = 0; i < size_t(periods.size()); ++i) {
        // X values are the period indexes 0, 1, 2, ..., so point i sits over the i-th label of the
        // category axis.
        series->append(double(i), values[i]);
        // largest starts at 0, so negative values leave the axis top at the largest positive
        // value, or at 1 if there is none.
        largest = std::max(largest, values[i]);
    }
    addWithAxes(chart, series, periods, largest);
}

void CostCharts::clear() {
    // Both charts lose their series, axes and title.
    reset(bars_->chart(), {});
    reset(line_->chart(), {});
}

std::vector<QImage> CostCharts::pictures(const QSize& size) const {
    std::vector<QImage> images;
    for (QChartView* view : {bars_, line_}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // The white fill gives the parts of the image the scene does not cover a defined colour.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // A scene drawn at the picture's size, not the window's: the same picture whatever the window.
        const QRectF shown = view->chart()->geometry();
        view->chart()->resize(size);
        // Source and target are the same rectangle at the picture's size, so the scene is drawn
        // one to one, without scaling.
        view->scene()->render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
        // A chart that has never been laid out has an empty geometry, so the view's size is used
        // instead.
        view->chart()->setGeometry(shown.isEmpty() ? QRectF(QPointF(0, 0), view->size()) : shown);
        images.push_back(std::move(image));
    }
    return images;
}
