/*
 * Implements the recertification due page on top of TQualificationPage. The constructor calls
 * build(), which runs this class's addFilters() to create the days box, then adds a row of two
 * bulk-action buttons and sets up the grid's columns. read() asks QualificationQuery for the rows
 * in the four gap states, filtered by department and the chosen number of days from today.
 * selectedRows() turns the grid's selection into employee and course pairs in display order, which
 * requestTraining() and enrolInEvent() hand to BulkTrainingActions.
 */
#include "windows/TRecertificationDuePage.h"

#include "domain/QualificationQuery.h"
#include "domain/TTrainingDataModule.h"
#include "lookups/Pickers.h"
#include "widgets/ActionGuard.h"
#include "widgets/GridLayout.h"
#include "widgets/ResultGrid.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTreeView>

namespace {
using Kind = FieldFormat::Kind;
// Shown columns: caption, field, kind.
const std::vector<ResultGrid::Column>& shownColumns() {
    // Built once on first call; the captions are only marked with QT_TR_NOOP and are translated
    // later by the grid under captionContext.
    static const std::vector<ResultGrid::Column> columns = {
        {QT_TR_NOOP("Employee No"), QStringLiteral("EmployeeNo"), Kind::Text},
        {QT_TR_NOOP("Name"), QStringLiteral("FullName"), Kind::Text},
        {QT_TR_NOOP("Department"), QStringLiteral("DepartmentName"), Kind::Text},
        {QT_TR_NOOP("Position"), QStringLiteral("PositionName"), Kind::Text},
        {QT_TR_NOOP("Course"), QStringLiteral("CourseCode"), Kind::Text},
        {QT_TR_NOOP("Course Name"), QStringLiteral("CourseName"), Kind::Text},
        {QT_TR_NOOP("State"), QStringLiteral("State"), Kind::Text},
        {QT_TR_NOOP("Last Completed"), QStringLiteral("LastCompleted"), Kind::Date},
        {QT_TR_NOOP("Due Date"), QStringLiteral("DueDate"), Kind::Date},
        {QT_TR_NOOP("Planned"), QStringLiteral("PlannedDate"), Kind::Date},
    };
    return columns;
}
// Only rows in these four states are requested; any other state is left off the page.
const std::vector<QualificationState> Gaps = {QualificationState::Expiring, QualificationState::Expired,
                                              QualificationState::Missing, QualificationState::Planned};
} // namespace

TRecertificationDuePage::TRecertificationDuePage(TTrainingDataModule* module, Pickers* pickers,
                                                 const SignedInUser& user, QWidget* parent)
    : TQualificationPage(module, pickers, user, QStringLiteral("RecertificationDuePage"),
                         tr("Recertification Due"), parent) {
    // Must run first: it calls the addFilters() override, which creates daysBox_, and it creates
    // grid_, which the set-up below uses.
    build();
    requestButton_ = new QPushButton(tr("Request Training..."), this);
    requestButton_->setObjectName(QStringLiteral("RequestTrainingButton"));
    requestButton_->setToolTip(tr("One training request per selected row"));
    enrolButton_ = new QPushButton(tr("Add to Event..."), this);
    enrolButton_->setObjectName(QStringLiteral("AddToEventButton"));
    enrolButton_->setToolTip(tr("The selected employees as trainees of an event"));
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(6, 0, 6, 3);
    actions->addWidget(requestButton_);
    actions->addWidget(enrolButton_);
    actions->addStretch(1);
    // Relies on build() having given the page a QVBoxLayout; the action row lands below the note
    // label.
    static_cast<QBoxLayout*>(layout())->addLayout(actions);
    connect(requestButton_, &QPushButton::clicked, this, &TRecertificationDuePage::requestTraining);
    connect(enrolButton_, &QPushButton::clicked, this, &TRecertificationDuePage::enrolInEvent);

    ResultGrid::Options options;
    options.captionContext = "TRecertificationDuePage";
    // QualificationQuery::columns() describes the store's columns, while shownColumns() picks and
    // captions the visible ones.
    grid_->setColumns(QualificationQuery::columns(), shownColumns(), 8, false, options);
    // The key combines user and page, so each user's column layout for this page is kept
    // separately.
    grid_->setLayoutKey(GridLayout::keyFor(user_.UserName, objectName()));
    connect(grid_, &ResultGrid::rowActivated, this, [this](int storeRow) {
        // The activated row's EmployeeNo is the key used to open the employee on its record page.
        openRecord(SearchStatements::Page::Employees, grid_->value(storeRow, QStringLiteral("EmployeeNo")));
    });
}

void TRecertificationDuePage::addFilters(QHBoxLayout* line) {
    auto* caption = new QLabel(tr("Due within"), this);
    caption->setObjectName(QStringLiteral("DaysBoxLabel"));
    daysBox_ = new QSpinBox(this);
    daysBox_->setObjectName(QStringLiteral("DaysBox"));
    // From 0 (only expired, missing and planned, plus what is due today) up to 3650 days; it
    // starts at 60.
    daysBox_->setRange(0, 3650);
    daysBox_->setSuffix(tr(" days"));
    daysBox_->setValue(60);
    caption->setBuddy(daysBox_);
    line->addWidget(caption);
    line->addWidget(daysBox_);
}

std::shared_ptr<ResultStore> TRecertificationDuePage::read() {
    QualificationFilter filter;
    filter.departments = departments();
    // Built on each read with freshly loaded options and today's date, so a page left open over
    // midnight uses the new day on its next Show.
    const auto rows = QualificationQuery(module_->dialect(), options())
                          .rows(module_->database(), filter, QDate::currentDate(), daysBox_->value(), Gaps,
                                QualificationQuery::Order::Any);
    grid_->setRows(rows);
    // With 12 rows and 60 days the note reads "12 qualifications expired, missing or due within 60
    // days."
    noteLabel()->setText(QStringLiteral("%1 qualifications expired, missing or due within %2 days.")
                             .arg(rows->rowCount())
                             .arg(daysBox_->value()));
    return rows;
}

std::vector<BulkTrainingActions::EmployeeCourse> TRecertificationDuePage::selectedRows() const {
    std::vector<int> storeRows;
    const QModelIndexList selected = grid_->view()->selectionModel()->selectedRows();
    for (const QModelIndex& index : selected)
        if (const int row = index.data(ResultModel::StoreRowRole).toInt();
            row >= 0 && !grid_->model()->isGroup(index))
            storeRows.push_back(row);
    // Falls back to the current row only when nothing else was selected and there is a current
    // row.
    if (storeRows.empty() && grid_->currentStoreRow() >= 0)
        storeRows.push_back(grid_->currentStoreRow());
    // In the order the grid shows them, not the order they were clicked.
    const std::vector<int> order = grid_->model()->storeRowsInOrder();
    // A set makes each store row count once, however often it was listed.
    const QSet<int> wanted(storeRows.begin(), storeRows.end());
    std::vector<BulkTrainingActions::EmployeeCourse> rows;
    // If store rows 7 and 2 were selected and the grid shows 2 above 7, the result is [2, 7].
    for (int row : order)
        if (wanted.contains(row))
            rows.push_back({grid_->value(row, QStringLiteral("EmployeeNo")).toString(),
                            grid_->value(row, QStringLiteral("CourseCode")).toString()});
    return rows;
}

bool TRecertificationDuePage::haveSelection(const std::vector<BulkTrainingActions::EmployeeCourse>& rows) {
    if (!rows.empty())
        return true;
    QMessageBox::information(this, title(), tr("Select the rows to act on first."));
    return false;
}

void TRecertificationDuePage::report(const QString& action, const BulkTrainingActions::Outcome& outcome,
                                     const QString& createdWhat) {
    // The Warning icon appears whenever any row was refused; the text comes from the outcome's own
    // summary.
    QMessageBox box(outcome.refused.isEmpty() ? QMessageBox::Information : QMessageBox::Warning, action,
                    outcome.summary(createdWhat), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("BulkOutcomeBox"));
    box.exec();
}

void TRecertificationDuePage::requestTraining() {
    const auto rows = selectedRows();
    if (!haveSelection(rows))
        return;
    ActionGuard::run(this, [&] {
        // Every request needs an instructor; one is chosen for all of them.
        const QString instructor = pickers_->PickInstructor();
        // An empty pick means the user cancelled, so nothing is created and no report is shown.
        if (instructor.isEmpty())
            return;
        // Runs inside ActionGuard, so a failure while creating requests is handled there rather
        // than escaping the click.
        const auto outcome = BulkTrainingActions(*module_).createRequests(rows, instructor);
        report(tr("Request Training"), outcome, tr("training requests"));
    });
}

void TRecertificationDuePage::enrolInEvent() {
    const auto rows = selectedRows();
    if (!haveSelection(rows))
        return;
    ActionGuard::run(this, [&] {
        const QString eventNo = pickers_->PickEvent(QString());
        if (eventNo.isEmpty())
            return;
        // Rows (E1,C1), (E1,C2), (E2,C1) give employees [E1, E2], in the order shown.
        QStringList employees;
        for (const auto& row : rows)
            if (!employees.contains(row.employeeNo)) // an employee due for two courses is added once
                employees << row.employeeNo;
        const auto outcome = BulkTrainingActions(*module_).enrolInEvent(eventNo, employees);
        report(tr("Add to Event"), outcome, tr("trainees"));
    });
}
