/*
 * Training costs page: a period, a dimension and buttons above a rule text, a splitter with the
 * result grid and the cost charts, and a totals line. Each showCosts() builds a fresh
 * TrainingCostQuery from the module's database, dialect and cancel texts. It fills the grid with
 * the chosen dimension's lines and the charts with the per-department and per-month lines, and
 * keeps the period totals. Print and Export use the rows of the last showCosts(), and the chart
 * outputs redraw the charts' current content. All outputs share a title built from the boxes'
 * values at the time they run.
 */
#include "windows/TCostsPage.h"

#include "domain/TTrainingDataModule.h"
#include "i18n/MsgLangRes.h"
#include "reports/PicturePages.h"
#include "reports/TablePages.h"
#include "widgets/ActionGuard.h"
#include "widgets/CostCharts.h"
#include "widgets/GridLayout.h"
#include "widgets/ReportPreview.h"
#include "windows/ResultActions.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
using Dimension = TrainingCostQuery::Dimension;
using K = FieldFormat::Kind;

// The status texts that count as canceled: both English spellings, plus the translated StrCanceled
// message when it is not empty. A message equal to one of the spellings appears twice in the list.
QStringList canceledTexts(const TTrainingDataModule& module) {
    QStringList texts{QStringLiteral("Canceled"), QStringLiteral("Cancelled")};
    if (const QString word = module.messages().text(QStringLiteral("StrCanceled")); !word.isEmpty())
        texts << word;
    return texts;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Formatted by the default QLocale, the same one used for dates in title().
QString money(double amount) {
    return QLocale().toCurrencyString(amount);
}
} // namespace

TCostsPage::TCostsPage(TTrainingDataModule* module, const QString& userName, QWidget* parent)
    : QWidget(parent), module_(module), userName_(userName) {
    setObjectName(QStringLiteral("CostsPage"));
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    // The period starts as the whole current calendar year, 1 January to 31 December.
    const int year = QDate::currentDate().year();
    const auto dateBox = [this](const QString& name, const QDate& date) {
        auto* box = new QDateEdit(date, this);
        box->setObjectName(name);
        box->setCalendarPopup(true);
        box->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        return box;
    };
    from_ = dateBox(QStringLiteral("CostsFromBox"), QDate(year, 1, 1));
    to_ = dateBox(QStringLiteral("CostsToBox"), QDate(year, 12, 31));
    dimension_ = new QComboBox(this);
    dimension_->setObjectName(QStringLiteral("CostsDimensionBox"));
    // Each item stores its enum value as int data, which showCosts() converts back. The first
    // item, Department, is the one selected at start.
    for (Dimension d : {Dimension::Department, Dimension::EventType, Dimension::Course, Dimension::Month,
                        Dimension::Quarter, Dimension::Year})
        dimension_->addItem(TrainingCostQuery::dimensionName(d), int(d));
    const auto label = [this](const QString& name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setBuddy(buddy);
        return l;
    };
    filters->addWidget(label(QStringLiteral("CostsFromLabel"), tr("&From"), from_));
    filters->addWidget(from_);
    filters->addWidget(label(QStringLiteral("CostsToLabel"), tr("&To"), to_));
    filters->addWidget(to_);
    filters->addWidget(label(QStringLiteral("CostsDimensionLabel"), tr("&Per"), dimension_));
    filters->addWidget(dimension_);
    show_ = button(QStringLiteral("CostsShowButton"), tr("&Show"), this);
    show_->setDefault(true);
    print_ = button(QStringLiteral("CostsPrintButton"), tr("Print"), this);
    export_ = button(QStringLiteral("CostsExportButton"), tr("Export"), this);
    printCharts_ = button(QStringLiteral("CostsPrintChartsButton"), tr("Print Charts"), this);
    saveCharts_ = button(QStringLiteral("CostsSaveChartsButton"), tr("Save Charts as Picture"), this);
    filters->addWidget(show_);
    filters->addStretch(1);
    for (QPushButton* b : {print_, export_, printCharts_, saveCharts_})
        filters->addWidget(b);
    layout->addLayout(filters);

    auto* rule = new QLabel(tr("An event counts in the period of its scheduled start date. Its cost is "
                               "shared among the departments "
                               "of its trainees by head count; an event without trainees is unassigned. A "
                               "canceled event's budget "
                               "is released; what it actually cost still counts."),
                            this);
    rule->setObjectName(QStringLiteral("CostsRuleLabel"));
    rule->setWordWrap(true);
    layout->addWidget(rule);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("CostsSplitter"));
    grid_ = new ResultGrid(split);
    grid_->setObjectName(QStringLiteral("CostsGrid"));
    ResultGrid::Options options;
    options.statusStrip = false;
    options.captionContext = "TCostsPage";
    // As on the conflicts page, the columns come from an empty store so they match toStore()
    // before the first query.
    grid_->setColumns(TrainingCostQuery::toStore({})->columns(),
                      {{QT_TR_NOOP("Code"), QStringLiteral("Code")},
                       {QT_TR_NOOP("Name"), QStringLiteral("Name")},
                       {QT_TR_NOOP("Budget"), QStringLiteral("Budget"), K::Money},
                       {QT_TR_NOOP("Actual"), QStringLiteral("Actual"), K::Money},
                       {QT_TR_NOOP("Difference"), QStringLiteral("Difference"), K::Money},
                       {QT_TR_NOOP("Events"), QStringLiteral("Events"), K::Integer}},
                      -1, false, options);
    grid_->setLayoutKey(GridLayout::keyFor(userName_, QStringLiteral("CostsGrid")));
    charts_ = new CostCharts(split);
    split->addWidget(grid_);
    split->addWidget(charts_);
    // Equal stretch factors give the grid and the charts the same share of width.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    totals_ = new QLabel(this);
    totals_->setObjectName(QStringLiteral("CostsTotalsLabel"));
    layout->addWidget(totals_);

    connect(show_, &QPushButton::clicked, this, &TCostsPage::showCosts);
    connect(print_, &QPushButton::clicked, this, &TCostsPage::printGrid);
    connect(export_, &QPushButton::clicked, this, &TCostsPage::exportGrid);
    connect(printCharts_, &QPushButton::clicked, this, &TCostsPage::printCharts);
    // A lambda, so the call gets an empty path and the save dialog asks for one.
    connect(saveCharts_, &QPushButton::clicked, this, [this] { saveChartPicture(); });
}

// Built anew on each call, so every query uses the module's current database and dialect.
TrainingCostQuery TCostsPage::costQuery() const {
    return TrainingCostQuery(module_->database(), module_->dialect(), canceledTexts(*module_));
}

// Reads the boxes when called, so a title shows the current selection even if that differs from
// the figures last shown. For example: "Training costs per department, <from> - <to>".
QString TCostsPage::title() const {
    return tr("Training costs per %1, %2 - %3")
        .arg(dimension_->currentText().toLower(), QLocale().toString(from_->date(), QLocale::ShortFormat),
             QLocale().toString(to_->date(), QLocale::ShortFormat));
}

// A period ending before it starts is refused, and focus goes to the To box. Equal dates are
// allowed and give a one-day period.
void TCostsPage::showCosts() {
    if (from_->date() > to_->date()) {
        QMessageBox::warning(this, tr("Costs"), tr("The period ends before it starts."));
        to_->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ActionGuard::run(this, [this] {
        const TrainingCostQuery query = costQuery();
        const QDate from = from_->date(), to = to_->date();
        const auto dimension = Dimension(dimension_->currentData().toInt());
        const auto lines = query.lines(dimension, from, to);
        // When the chosen dimension is already Department or Month, its lines are reused. Per
        // Course that makes three lines() queries; per Department or per Month it makes two. The
        // totals come from a further query.
        const auto departments =
            dimension == Dimension::Department ? lines : query.lines(Dimension::Department, from, to);
        const auto months = dimension == Dimension::Month ? lines : query.lines(Dimension::Month, from, to);
        // Kept in a member so totals() gives the figures last shown.
        shownTotals_ = query.totals(from, to);

        rows_ = TrainingCostQuery::toStore(lines);
        grid_->setRows(rows_);
        QStringList names;
        std::vector<double> budget, actual;
        for (const auto& l : departments) {
            // A line without a caption is labelled by its code in the bar chart.
            names << (l.caption.isEmpty() ? l.code : l.caption);
            budget.push_back(l.budget);
            actual.push_back(l.actual);
        }
        charts_->setBars(tr("Budget and actual cost per department"), names, budget, actual);
        QStringList periods;
        std::vector<double> perMonth;
        for (const auto& l : months) {
            periods << l.code;
            perMonth.push_back(l.actual);
        }
        charts_->setLine(tr("Actual cost per month"), periods, perMonth);
        // Difference is budget minus actual, so spending over budget gives a negative figure. For
        // example, budget 5000 and actual 5600 give -600 in the locale's currency.
        totals_->setText(tr("Total of %1 events: budget %2, actual %3, difference %4")
                             .arg(shownTotals_.events)
                             .arg(money(shownTotals_.budget), money(shownTotals_.actual),
                                  money(shownTotals_.budget - shownTotals_.actual)));
    });
    QApplication::restoreOverrideCursor();
}

void TCostsPage::printGrid() {
    ResultActions::print(*grid_, title(), this);
}

void TCostsPage::exportGrid() {
    std::vector<ResultGrid::Column> columns = grid_->model()->shownColumns();
    ResultActions::exportRows(rows_, columns, title(), userName_, this);
}

void TCostsPage::printCharts() {
    // Charts are rendered at 1600x1000 and laid out on the paper size of the system locale, with
    // today's date. The preview offers only PDF export.
    const std::vector<QImage> pictures = charts_->pictures(QSize(1600, 1000));
    ReportPreview preview(PicturePages::layout(title(), pictures,
                                               TablePageSettings::paperFor(QLocale::system()),
                                               QDate::currentDate()),
                          title(), this);
    preview.setExportFormats({ExportFormat::Pdf});
    preview.exec();
}

// An empty path opens the save dialog. Cancelling it leaves the name empty and nothing is written.
void TCostsPage::saveChartPicture(const QString& path) {
    QString file = path;
    if (file.isEmpty())
        file = QFileDialog::getSaveFileName(this, tr("Save Charts as Picture"), tr("training-costs.png"),
                                            tr("PNG pictures (*.png)"));
    if (file.isEmpty())
        return;
    // Two 1200x800 pictures are placed side by side on a white 2400x800 canvas: the first at x 0,
    // the second at x 1200.
    const std::vector<QImage> pictures = charts_->pictures(QSize(1200, 800));
    QImage both(QSize(2400, 800), QImage::Format_ARGB32_Premultiplied);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, pictures[0]);
    painter.drawImage(1200, 0, pictures[1]);
    painter.end();
    // A failed write is reported with the file name, and the page stays as it was.
    if (!both.save(file, "PNG"))
        QMessageBox::warning(this, tr("Save Charts as Picture"),
                             tr("The picture could not be written to %1.").arg(file));
}
