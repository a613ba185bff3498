/*
 * Builds the training-matrix page on top of the qualification page. The constructor adds the
 * saved-selection bar and a colour legend, and addFilters adds the position, group and
 * only-selected controls. read() turns the boxes into a QualificationFilter, runs
 * QualificationQuery for today, keeps the result as matrix_, and gives the grid its columns, its
 * rows and a cell-style callback. That callback, cellStyle and openCell all index matrix_ by store
 * row and column, so they rely on read() having filled matrix_ from the same data the grid shows.
 * Saved selections go out through currentFilter and come back through applyFilter.
 */
#include "windows/TTrainingMatrixPage.h"

#include "domain/QualificationQuery.h"
#include "domain/TTrainingDataModule.h"
#include "lookups/Pickers.h"
#include "widgets/FieldFormat.h"
#include "widgets/ResultGrid.h"
#include "widgets/SavedChoicesBar.h"

#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// Light tints, so the black letter stays readable on each and in print.
QColor colourOf(QualificationState state) {
    // Each state has its own tint. Planned breaks out of the switch and takes the tint returned
    // after it, as does any state value the switch does not list.
    switch (state) {
    case QualificationState::Current:
        return QColor(0xc8, 0xe6, 0xc9);
    case QualificationState::Expiring:
        return QColor(0xff, 0xe0, 0x82);
    case QualificationState::Expired:
        return QColor(0xef, 0x9a, 0x9a);
    case QualificationState::Missing:
        return QColor(0xe0, 0xe0, 0xe0);
    case QualificationState::Planned:
        break;
    }
    return QColor(0xb3, 0xd4, 0xfc);
}

// Tooltip dates are formatted through FieldFormat the same way the grid formats a Date field.
QString day(const QVariant& value) {
    return FieldFormat::toText(FieldFormat::Kind::Date, value);
}
} // namespace

TTrainingMatrixPage::TTrainingMatrixPage(TTrainingDataModule* module, Pickers* pickers,
                                         const SignedInUser& user, QWidget* parent)
    : TQualificationPage(module, pickers, user, QStringLiteral("TrainingMatrixPage"), tr("Training Matrix"),
                         parent),
      selections_(user.UserName) {
    // build() comes before the inserts below, which cast layout() to a QVBoxLayout and place
    // widgets at fixed positions in it.
    build();
    // The bar stores QualificationFilter values under the user's name. Saving asks currentFilter
    // for what the boxes say now, and loading pushes a stored filter back through applyFilter.
    auto* selections = SavedChoicesBar::over<QualificationFilter>(
        selections_, [this] { return currentFilter(); },
        [this](const QualificationFilter& loaded) { applyFilter(loaded); }, tr("Save Selection"));
    selections->setObjectName(QStringLiteral("SavedSelectionsBar"));
    selections->setContentsMargins(6, 0, 6, 0);
    // Index 1 puts the bar right after the layout's first item, and the legend inserted at index 2
    // follows the bar.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, selections);
    // The legend in colour and in letters, so it reads in black and white too.
    QStringList parts;
    // One span per state: the tint as its background, the state's letter inside it, then the
    // state's name. This way the legend matches both the letters and the colours of the cells.
    for (QualificationState state : QualificationStates::all())
        parts << QStringLiteral("<span style=\"background-color:%1\">&nbsp;%2&nbsp;</span> %3")
                     .arg(colourOf(state).name(), QString(QualificationStates::letter(state)),
                          QualificationStates::name(state));
    legend_ = new QLabel(parts.join(QStringLiteral(" &nbsp; ")), this);
    legend_->setObjectName(QStringLiteral("LegendLabel"));
    legend_->setTextFormat(Qt::RichText);
    legend_->setContentsMargins(6, 3, 6, 3);
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, legend_);
    // rowActivated carries only the store row, so the column is taken from the view's current
    // index and mapped from shown to store column. With no valid index, -1 is passed, which
    // openCell treats as no course and opens the employee.
    connect(grid_, &ResultGrid::rowActivated, this, [this](int storeRow) {
        const QModelIndex current = grid_->view()->currentIndex();
        openCell(storeRow, current.isValid() ? grid_->model()->storeColumn(current.column()) : -1);
    });
}

void TTrainingMatrixPage::addFilters(QHBoxLayout* line) {
    positionBox_ = addPickBox(line, tr("Position"), QStringLiteral("PositionBox"), [this] {
        // The condition compares position codes, so the chosen position's code is written.
        const int id = pickers_->PickPosition();
        // PickPosition gives 0 when nothing was picked, and the box is then left empty.
        return id ? module_->PositionLookupTable->value(id, QStringLiteral("PositionCode")).toString()
                  : QString();
    });
    auto* caption = new QLabel(tr("Group"), this);
    caption->setObjectName(QStringLiteral("GroupBoxLabel"));
    groupBox_ = new QLineEdit(this);
    groupBox_->setObjectName(QStringLiteral("GroupBox"));
    groupBox_->setMaximumWidth(90);
    caption->setBuddy(groupBox_);
    // Pressing Enter in the group box calls showRows directly, so a typed group takes effect
    // without another control.
    connect(groupBox_, &QLineEdit::returnPressed, this, &TQualificationPage::showRows);
    line->addWidget(caption);
    line->addWidget(groupBox_);
    onlySelected_ = new QCheckBox(tr("Only the selected employees"), this);
    onlySelected_->setObjectName(QStringLiteral("OnlySelectedBox"));
    // Ticking or unticking fills or clears employees_ at once. The list only reaches the query
    // later, through currentFilter in the next read.
    connect(onlySelected_, &QCheckBox::toggled, this, &TTrainingMatrixPage::followOnlySelected);
    line->addWidget(onlySelected_);
}

void TTrainingMatrixPage::followOnlySelected(bool only) {
    // Both ways start from an empty list, so unticking drops every earlier choice.
    employees_.clear();
    if (!only)
        return;
    // Each selected row is mapped back to its store row through StoreRowRole, and from there to
    // the employee number in matrix_. Rows outside matrix_ are skipped.
    for (const QModelIndex& index : grid_->view()->selectionModel()->selectedRows()) {
        const int row = index.data(ResultModel::StoreRowRole).toInt();
        if (row >= 0 && row < int(matrix_.employees().size()))
            employees_ << matrix_.employees()[size_t(row)].no;
    }
    // If nothing usable was selected, the box is unticked again with its signals blocked. This
    // keeps followOnlySelected from being entered again and leaves employees_ empty.
    if (employees_.isEmpty()) {
        QMessageBox::information(this, title(), tr("Select the employees' rows first."));
        const QSignalBlocker blocker(onlySelected_);
        onlySelected_->setChecked(false);
    }
}

// Built from the boxes as they read now, with position and group trimmed. The employee list is
// whatever followOnlySelected or applyFilter last left.
QualificationFilter TTrainingMatrixPage::currentFilter() const {
    QualificationFilter filter;
    filter.departments = departments();
    filter.positionCode = positionBox_->text().trimmed();
    filter.groupCode = groupBox_->text().trimmed();
    filter.employeeNos = employees_;
    return filter;
}

// Departments are shown joined by a comma and a blank. The box is ticked exactly when the loaded
// list has employees, and its signals are blocked so that followOnlySelected does not swap the
// loaded list for the current grid selection.
void TTrainingMatrixPage::applyFilter(const QualificationFilter& filter) {
    departmentBox()->setText(filter.departments.join(QStringLiteral(", ")));
    positionBox_->setText(filter.positionCode);
    groupBox_->setText(filter.groupCode);
    employees_ = filter.employeeNos;
    const QSignalBlocker blocker(onlySelected_);
    onlySelected_->setChecked(!employees_.isEmpty());
}

std::shared_ptr<ResultStore> TTrainingMatrixPage::read() {
    const QualificationOptions settings = options();
    const QualificationFilter filter = currentFilter();
    // Rows are read for today's date with settings.expiringDays, the window the note below calls
    // "due within". TrainingMatrix::fromRows then folds them into matrix_.
    const auto pairs = QualificationQuery(module_->dialect(), settings)
                           .rows(module_->database(), filter, QDate::currentDate(), settings.expiringDays);
    matrix_ = TrainingMatrix::fromRows(*pairs);

    using Kind = FieldFormat::Kind;
    // Four fixed columns come first, then one per course, then the three totals. A course column's
    // title has two lines: its code, and TrainingMatrix::percent of compliant over required
    // followed by a per cent sign.
    std::vector<ResultGrid::Column> shown = {{tr("Employee No"), QStringLiteral("EmployeeNo"), Kind::Text},
                                             {tr("Name"), QStringLiteral("FullName"), Kind::Text},
                                             {tr("Department"), QStringLiteral("DepartmentName"), Kind::Text},
                                             {tr("Position"), QStringLiteral("PositionName"), Kind::Text}};
    for (const TrainingMatrix::Course& course : matrix_.courses())
        shown.push_back({QStringLiteral("%1\n%2%")
                             .arg(course.code)
                             .arg(TrainingMatrix::percent(course.compliant, course.required)),
                         course.code, Kind::Text});
    shown.push_back({tr("Held"), TrainingMatrix::CompliantColumn, Kind::Integer});
    shown.push_back({tr("Required"), TrainingMatrix::RequiredColumn, Kind::Integer});
    shown.push_back({QStringLiteral("%"), TrainingMatrix::PercentColumn, Kind::Integer});
    ResultGrid::Options gridOptions;
    // Shown columns are matched to matrix_.storeColumns() by field name, which for a course column
    // is its code.
    grid_->setColumns(matrix_.storeColumns(), shown, 1, false, gridOptions);
    const auto store = matrix_.toStore();
    grid_->setRows(store);
    // The grid hands over shown columns, and these are turned into store columns before cellStyle
    // is asked. The course lookup therefore stays right however the shown and store columns
    // differ.
    grid_->model()->setCellStyle([this](int storeRow, int shownColumn, int role) {
        return cellStyle(storeRow, grid_->model()->storeColumn(shownColumn), role);
    });

    // Totals are summed over employees, so every required qualification counts once. For example,
    // 3 of 4 and 1 of 4 give 4 held of 8 required.
    int required = 0, held = 0;
    for (const TrainingMatrix::Employee& employee : matrix_.employees()) {
        required += employee.required;
        held += employee.compliant;
    }
    noteLabel()->setText(
        QStringLiteral("%1 employees, %2 courses: %3 of %4 required qualifications held (%5%). "
                       "Expiring: due within %6 days.")
            .arg(matrix_.employees().size())
            .arg(matrix_.courses().size())
            .arg(held)
            .arg(required)
            .arg(TrainingMatrix::percent(held, required))
            .arg(settings.expiringDays));
    return store;
}

QVariant TTrainingMatrixPage::cellStyle(int storeRow, int storeColumn, int role) const {
    // Columns that belong to no course, such as names and totals, yield -1 and get no style.
    const int course = matrix_.courseOfStoreColumn(storeColumn);
    if (course < 0)
        return {};
    // A null cell means the employee's position does not require that course, and only the tooltip
    // says so.
    const TrainingMatrix::Cell* cell = matrix_.cell(storeRow, course);
    if (!cell)
        return role == Qt::ToolTipRole ? QVariant(tr("Not required by the position")) : QVariant();
    switch (role) {
    case Qt::BackgroundRole:
        return QBrush(colourOf(cell->state));
    case Qt::ForegroundRole:
        // Black text on every tint, whatever the palette would otherwise choose.
        return QBrush(Qt::black);
    case Qt::ToolTipRole: {
        const TrainingMatrix::Course& c = matrix_.courses()[size_t(course)];
        QStringList lines = {QStringLiteral("%1 %2").arg(c.code, c.name),
                             QualificationStates::name(cell->state)};
        if (cell->lastCompleted.isValid())
            lines << QStringLiteral("Qualified: %1").arg(day(cell->lastCompleted));
        if (cell->dueDate.isValid())
            lines << QStringLiteral("Due: %1").arg(day(cell->dueDate));
        else if (cell->lastCompleted.isValid())
            lines << QStringLiteral("Due: never");
        if (cell->plannedDate.isValid())
            lines << QStringLiteral("Planned: %1").arg(day(cell->plannedDate));
        return lines.join(QLatin1Char('\n'));
    }
    default:
        return {};
    }
}

void TTrainingMatrixPage::openCell(int storeRow, int storeColumn) {
    // Rows outside matrix_ are ignored, so the employee lookup below stays in range.
    if (storeRow < 0 || storeRow >= int(matrix_.employees().size()))
        return;
    const int course = matrix_.courseOfStoreColumn(storeColumn);
    if (course >= 0)
        openRecord(SearchStatements::Page::Courses, matrix_.courses()[size_t(course)].code);
    else
        openRecord(SearchStatements::Page::Employees, matrix_.employees()[size_t(storeRow)].no);
}
