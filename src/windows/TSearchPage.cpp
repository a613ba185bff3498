/*
 * Builds one search page from the layout chosen by `page`: a filter panel whose line edits map one
 * to one onto the working query's conditions, three buttons, and a ResultGrid fed by that query.
 * The constructor sizes `boxes_` and `pickButtons_` to the condition count before buildFilterPanel
 * and addBox fill them, each slot found by conditionIndex from the condition's box name. Query, or
 * Enter in any box, collects the boxes' texts in condition order and opens the query. The query's
 * opened, rowsAppended and finished signals then stream rows into the grid. Export, print and row
 * activation read back what the query and grid hold, and a language change refills the status
 * list.
 */
#include "windows/TSearchPage.h"

#include "domain/EventStatus.h"
#include "domain/SearchRecord.h"
#include "domain/TTrainingDataModule.h"
#include "domain/WorkingQuery.h"
#include "exchange/SearchExport.h"
#include "i18n/RegionalDates.h"
#include "lookups/Pickers.h"
#include "widgets/ActionGuard.h"
#include "widgets/FormTranslator.h"
#include "widgets/GridLayout.h"
#include "widgets/GridPrintJob.h"
#include "widgets/ResultGrid.h"
#include "windows/TExportWizard.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <stdexcept>

using SearchPageLayouts::Pick;

TSearchPage::TSearchPage(SearchStatements::Page page, TTrainingDataModule* module, Pickers* pickers,
                         const QString& userName, QWidget* parent)
    : QWidget(parent), layout_(SearchPageLayouts::layout(page)), module_(module), pickers_(pickers),
      query_(module->workingQuery(page)) {
    setObjectName(layout_.objectName);
    const auto& conditions = query_->definition().conditions;
    // Both vectors are sized to the condition count before the panel is built, because addBox
    // writes into them by condition index rather than appending.
    boxes_.assign(conditions.size(), nullptr);
    pickButtons_.assign(conditions.size(), nullptr);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The filter panel is added before the grid so it sits on top, and the grid is added with
    // stretch 1 so extra height goes to the results.
    layout->addWidget(buildFilterPanel());

    grid_ = new ResultGrid(this);
    grid_->setObjectName(layout_.objectName + QStringLiteral("Grid"));
    ResultGrid::Options options;
    options.fitWidth = layout_.fitWidth;
    options.captionContext = "SearchPageLayouts";
    grid_->setColumns(SearchStatements::resultColumns(page), layout_.columns, layout_.sortColumn,
                      layout_.descending, options);
    // The grid's layout key is built from the user name and the page's object name, so the key
    // depends on both who is signed in and which page this is.
    grid_->setLayoutKey(GridLayout::keyFor(userName, layout_.objectName));
    userName_ = userName;
    layout->addWidget(grid_, 1);
    connect(grid_, &ResultGrid::rowActivated, this, &TSearchPage::openRow);
    // Stop in the grid goes straight to the query, and the rows appended so far stay in the grid.
    connect(grid_, &ResultGrid::stopRequested, query_, &WorkingQuery::stop);
    connectQuery();
}

// Linear search over the statement's conditions by box name. A name that no condition carries is a
// mismatch between layout and statement, so it throws logic_error instead of returning an index.
int TSearchPage::conditionIndex(const QString& name) const {
    const auto& conditions = query_->definition().conditions;
    for (size_t i = 0; i < conditions.size(); ++i)
        if (conditions[i].box == name)
            return int(i);
    throw std::logic_error("a search box without its condition: " + name.toStdString());
}

QWidget* TSearchPage::buildFilterPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("FilterPanel"));
    auto* outer = new QHBoxLayout(panel);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* rows = new QVBoxLayout;
    for (const auto& row : layout_.rows) {
        auto* line = new QHBoxLayout;
        for (const SearchPageLayouts::Box& box : row) {
            // The label names the box's condition; the window's language file translates it.
            auto* label = new QLabel(box.label, panel);
            // Every character except ASCII letters is stripped for the object name, so "Request
            // Date" becomes "RequestDateLabel".
            label->setObjectName(QString(box.label).remove(QRegularExpression(QStringLiteral("[^A-Za-z]"))) +
                                 QStringLiteral("Label"));
            line->addWidget(label);
            // A date range takes two conditions, named by appending " (from)" and " (to)" to the
            // label. The label's buddy is the from box, so the label's shortcut focuses the start
            // of the range.
            if (box.isDateRange()) {
                QWidget* from = addBox(box, box.label + QStringLiteral(" (from)"), false);
                QWidget* to = addBox(box, box.label + QStringLiteral(" (to)"), true);
                label->setBuddy(boxes_[size_t(conditionIndex(box.label + QStringLiteral(" (from)")))]);
                line->addWidget(from);
                line->addWidget(to);
            } else {
                line->addWidget(addBox(box, box.label, false));
                label->setBuddy(boxes_[size_t(conditionIndex(box.label))]);
            }
            line->addSpacing(8);
        }
        line->addStretch(1);
        rows->addLayout(line);
    }
    outer->addLayout(rows, 1);

    exportButton_ = new QPushButton(QStringLiteral("Export"), panel);
    exportButton_->setObjectName(QStringLiteral("ExportButton"));
    printButton_ = new QPushButton(QStringLiteral("Print"), panel);
    printButton_->setObjectName(QStringLiteral("PrintButton"));
    queryButton_ = new QPushButton(QStringLiteral("Query"), panel);
    queryButton_->setObjectName(QStringLiteral("QueryButton"));
    queryButton_->setDefault(true);
    for (QPushButton* button : {exportButton_, printButton_, queryButton_})
        outer->addWidget(button, 0, Qt::AlignBottom);
    connect(exportButton_, &QPushButton::clicked, this, &TSearchPage::exportResult);
    connect(printButton_, &QPushButton::clicked, this, &TSearchPage::printResult);
    connect(queryButton_, &QPushButton::clicked, this, &TSearchPage::runQuery);
    return panel;
}

QWidget* TSearchPage::addBox(const SearchPageLayouts::Box& box, const QString& conditionName,
                             bool pickAtRight) {
    // The condition is looked up first, so an unknown name throws before any widget is made for
    // it.
    const int condition = conditionIndex(conditionName);
    auto* holder = new QWidget(this);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(1);
    QLineEdit* edit = nullptr;
    // The status combo is editable with NoInsert: any text can be typed, but typed values are
    // never added to the list. Its line edit is what goes into `boxes_`, so boxTexts reads it like
    // any plain box.
    if (box.statusList) {
        statusBox_ = new QComboBox(holder);
        statusBox_->setObjectName(QStringLiteral("StatusBox"));
        statusBox_->setEditable(true);
        statusBox_->setInsertPolicy(QComboBox::NoInsert);
        FormTranslator::keepAsShown(statusBox_); // the statuses as the database holds them
        fillStatusList();
        edit = statusBox_->lineEdit();
    } else {
        edit = new QLineEdit(holder);
        edit->setMinimumWidth(box.isDateRange() ? 80 : 90);
    }
    // Compiled once and shared by every call.
    static const QRegularExpression notLetters(QStringLiteral("[^A-Za-z]"));
    edit->setObjectName(QString(conditionName).remove(notLetters) + QStringLiteral("Box"));
    // Enter in a box searches, as the Query button does.
    connect(edit, &QLineEdit::returnPressed, this, &TSearchPage::runQuery);
    boxes_[size_t(condition)] = edit;
    QPushButton* button = nullptr;
    if (box.pick != Pick::None) {
        button = new QPushButton(QStringLiteral("?"), holder);
        button->setObjectName(edit->objectName() + QStringLiteral("Pick"));
        button->setFixedWidth(22);
        button->setToolTip(tr("Pick from a list"));
        // The lambda keeps the pick kind by value and the edit's pointer; the edit and the button
        // share `holder`, so the edit is there for as long as the button can be clicked.
        connect(button, &QPushButton::clicked, this, [this, pick = box.pick, edit] { fill(pick, edit); });
        pickButtons_[size_t(condition)] = button;
    }
    // A pair's "?" buttons sit on its outer sides: left of the from box, right of the to box.
    if (button && !pickAtRight)
        line->addWidget(button);
    // The combo, not its inner line edit, goes into the layout when the box is a status list;
    // either way it takes the row's spare width.
    line->addWidget(box.statusList ? static_cast<QWidget*>(statusBox_) : edit, 1);
    if (button && pickAtRight)
        line->addWidget(button);
    return holder;
}

// Runs inside ActionGuard::run like the page's other actions. Only the employee and course pickers
// get the box's current text to start from. The picker's result always replaces the box's text, so
// an empty result clears the box.
void TSearchPage::fill(Pick pick, QLineEdit* edit) {
    ActionGuard::run(this, [&] {
        QString text;
        switch (pick) {
        case Pick::Employee:
            text = pickers_->PickEmployee(edit->text());
            break;
        case Pick::Course:
            text = pickers_->PickCourse(edit->text());
            break;
        case Pick::Instructor:
            text = pickers_->PickInstructor();
            break;
        case Pick::TrainingType:
            text = pickers_->PickTrainingType();
            break;
        case Pick::EventType:
            text = pickers_->PickEventType();
            break;
        case Pick::Department:
            text = pickers_->PickDepartment();
            break;
        case Pick::Resource:
            text = pickers_->PickResource();
            break;
        case Pick::Position:
            // The condition compares position codes, so the chosen position's code is written.
            if (const int id = pickers_->PickPosition())
                text = module_->PositionLookupTable->value(id, QStringLiteral("PositionCode")).toString();
            break;
        case Pick::Date:
            // The picked date is written in the current locale with the regional short format.
            text = QLocale().toString(pickers_->PickDate(), RegionalDates::shortDateFormat());
            break;
        case Pick::None:
            // Returns from the lambda without touching the edit.
            return;
        }
        edit->setText(text);
    });
}

QLineEdit* TSearchPage::box(const QString& conditionName) const {
    return boxes_[size_t(conditionIndex(conditionName))];
}

QPushButton* TSearchPage::pickButton(const QString& conditionName) const {
    return pickButtons_[size_t(conditionIndex(conditionName))];
}

// One text per entry of `boxes_`, in condition order, which is the list runQuery passes to
// WorkingQuery::open.
QStringList TSearchPage::boxTexts() const {
    QStringList texts;
    for (const QLineEdit* edit : boxes_)
        texts << edit->text();
    return texts;
}

// opened hands the shared result store to the grid, rowsAppended adds rows as they arrive, and
// finished ends loading with the complete flag. Only a non-empty error clears the grid and reports
// the error. A stopped search with no error keeps the rows read so far.
void TSearchPage::connectQuery() {
    connect(query_, &WorkingQuery::opened, grid_,
            [this](std::shared_ptr<ResultStore> rows) { grid_->beginLoading(std::move(rows)); });
    connect(query_, &WorkingQuery::rowsAppended, grid_, &ResultGrid::rowsAppended);
    connect(query_, &WorkingQuery::finished, this, [this](bool complete, const QString& error) {
        grid_->endLoading(complete);
        if (error.isEmpty())
            return;
        grid_->clear();
        QMessageBox::critical(this, QStringLiteral("Error"), error);
    });
}

void TSearchPage::exportResult() {
    if (!query_->isOpen()) {
        QMessageBox::information(this, QStringLiteral("Export"),
                                 tr("There is nothing to export yet: press Query first."));
        return;
    }
    // Exporting while rows are still arriving is refused so the wizard never works on a store that
    // is still growing.
    if (query_->isReading()) {
        QMessageBox::information(this, tr("Export"),
                                 tr("The search is still reading rows; export when it has finished, "
                                    "or press Stop to export the rows read so far."));
        return;
    }
    const SearchStatements::Page page = layout_.page;
    // Fields the grid shows are titled as their grid column is; the others by their names.
    std::vector<ExportColumn> columns = searchExportColumns(page);
    // For each export column, a shown grid column on the same field with a non-empty caption gives
    // it its title. Fields that are not shown keep their own title.
    for (ExportColumn& column : columns)
        for (const ResultGrid::Column& shown : grid_->model()->shownColumns())
            if (shown.field == column.field && !shown.caption.isEmpty())
                column.title = shown.caption;
    TExportWizard wizard(query_->rows(), std::move(columns),
                         module_->messages().text(SearchPageLayouts::printTitleKey(page)), userName_, this);
    // The custom opener is handed over only when one was set, so the wizard otherwise keeps its
    // own.
    if (openExport_)
        wizard.setFileOpener(openExport_);
    wizard.exec();
}

void TSearchPage::printResult() {
    // The title is looked up at every press, so a change of language shows in the next print.
    GridPrintJob job(*grid_, module_->messages().text(SearchPageLayouts::printTitleKey(layout_.page)));
    job.showPreview(this);
}

void TSearchPage::runQuery() {
    // The texts are read before the guarded open. If open fails, the guard returns false and the
    // grid is emptied.
    const QStringList texts = boxTexts();
    if (!ActionGuard::run(this, [&] { query_->open(texts); }))
        grid_->clear(); // the query stays closed; the boxes keep their text
}

void TSearchPage::openRow(int storeRow) {
    // The key is read from the store row through the statement's key field. A row without a valid
    // key opens nothing and emits nothing.
    const QVariant key = grid_->value(storeRow, query_->definition().keyField);
    if (!key.isValid())
        return;
    ActionGuard::run(this, [&] { SearchRecord::open(*module_, layout_.page, key); });
    // recordOpened is emitted after the guarded open whatever that open returned.
    emit recordOpened();
}

// The event statuses as the database holds them: the words of the language in use, which the
// window loads after the page is made.
void TSearchPage::fillStatusList() {
    // The typed text is kept across the refill. setCurrentIndex(-1) leaves no item chosen before
    // the text is put back, so refilling does not replace the user's filter with the first status.
    const QString typed = statusBox_->currentText();
    statusBox_->clear();
    for (EventStatus::Kind kind : EventStatus::all)
        statusBox_->addItem(EventStatus::text(kind, module_->messages()));
    statusBox_->setCurrentIndex(-1);
    statusBox_->setEditText(typed);
}

void TSearchPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only pages that have a status box refill it.
    if (event->type() == QEvent::LanguageChange && statusBox_)
        fillStatusList();
}
