/*
 * Task panel: a two-level tree of groups, with one line per task kind the user may see, each
 * titled with its count. reload computes the counts, on a BackgroundRead when the module has
 * reading connections and in place otherwise, and showCounts applies them. A kind's rows are read
 * only when its line is expanded, up to RowLimit, with a closing line for the rest. Activating a
 * row opens its record through SearchRecord and asks for the record page. A timer, the Refresh
 * button and writes to the request, event and event-trainee tables all call reload.
 */
#include "windows/TTaskPanel.h"

#include "domain/QualificationReminder.h"
#include "domain/SearchRecord.h"
#include "domain/TTrainingDataModule.h"
#include "domain/TaskListQuery.h"
#include "engine/BackgroundRead.h"
#include "widgets/ActionGuard.h"
#include "widgets/FormTranslator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace {

// Five minutes in milliseconds: 5 × 60 × 1000 = 300000.
constexpr int DefaultRefresh = 5 * 60 * 1000;
constexpr int KindRole = Qt::UserRole;    // on a kind's line: its TaskKind::Kind
constexpr int KeyRole = Qt::UserRole + 1; // on a record's line: its key
// On a kind's line: whether its rows have been read since the last counts.
constexpr int LoadedRole = Qt::UserRole + 2;

// A kind titled T with a count of 3 shows as "T (3)".
QString countedTitle(TaskKind::Kind kind, int count) {
    return QStringLiteral("%1 (%2)").arg(TaskKind::title(kind)).arg(count);
}

// Enter opens the current line, as a double-click does.
class TaskTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    std::function<void(QTreeWidgetItem*)> onEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Enter on the current line goes to onEnter when one is set; every other key, and Enter
        // with no line or no handler, keeps the tree's default handling.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() && onEnter) {
            onEnter(currentItem());
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};

} // namespace

TTaskPanel::TTaskPanel(TTrainingDataModule* module, const SignedInUser& user, QWidget* parent)
    : QWidget(parent), module_(module), user_(user), kinds_(TaskKind::visibleTo(user, module->messages())) {
    setObjectName(QStringLiteral("TaskPanel"));
    // Expiring qualifications are listed for the departments the user looks after, if any.
    ActionGuard::run(this, [this] {
        qualificationDepartments_ =
            QualificationReminder(module_->database(), module_->dialect()).departments(user_.UserName);
    });
    if (qualificationDepartments_.isEmpty())
        std::erase(kinds_, TaskKind::Kind::ExpiringQualifications);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("TaskSummary"));
    FormTranslator::keepAsShown(summary_);
    auto* refresh = new QToolButton(this);
    refresh->setObjectName(QStringLiteral("TaskRefreshButton"));
    refresh->setText(QStringLiteral("Refresh"));
    refresh->setToolTip(tr("Count again"));
    bar->addWidget(summary_, 1);
    bar->addWidget(refresh);
    layout->addLayout(bar);

    auto* tree = new TaskTree(this);
    tree_ = tree;
    tree_->setObjectName(QStringLiteral("TaskTree"));
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({QStringLiteral("Task"), QStringLiteral("Date")});
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree_->header()->setStretchLastSection(false);
    layout->addWidget(tree_, 1);

    for (TaskKind::Kind kind : kinds_) {
        const TaskKind::Group group = TaskKind::group(kind);
        QTreeWidgetItem* groupItem = nullptr;
        // Groups are made on the first kind that belongs to them; a group line keeps its group
        // value under KindRole.
        for (int i = 0; i < tree_->topLevelItemCount(); ++i)
            if (tree_->topLevelItem(i)->data(0, KindRole).toInt() == int(group))
                groupItem = tree_->topLevelItem(i);
        if (!groupItem) {
            groupItem = new QTreeWidgetItem(tree_, {TaskKind::groupTitle(group)});
            groupItem->setData(0, KindRole, int(group));
            QFont bold = groupItem->font(0);
            bold.setBold(true);
            groupItem->setFont(0, bold);
            groupItem->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(groupItem, {TaskKind::title(kind)});
        item->setData(0, KindRole, int(kind));
        // Each kind line shows an expand arrow before any counts are known; showCounts then hides
        // it where the count is 0.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    if (kinds_.empty())
        summary_->setText(tr("Your rights show no tasks."));

    // On a record line Enter opens the record. On a group or kind line it toggles expansion, and
    // expanding a kind reads its rows through itemExpanded.
    tree->onEnter = [this](QTreeWidgetItem* item) {
        if (item->data(0, KeyRole).isValid())
            openItem(item);
        else
            item->setExpanded(!item->isExpanded());
    };
    connect(tree_, &QTreeWidget::itemExpanded, this, &TTaskPanel::loadRows);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item->data(0, KeyRole).isValid())
            openItem(item);
    });
    connect(refresh, &QToolButton::clicked, this, &TTaskPanel::reload);
    for (DataSet* table : {module_->RequestTable, module_->EventTable, module_->EventTraineeTable})
        connect(table, &DataSet::dataWritten, this, &TTaskPanel::reload);
    refresh_ = new QTimer(this);
    refresh_->setObjectName(QStringLiteral("TaskRefreshTimer"));
    connect(refresh_, &QTimer::timeout, this, &TTaskPanel::reload);
    refresh_->start(DefaultRefresh);
    // The counts go to a background reader only when the module has reading connections; otherwise
    // reload counts on the user interface thread.
    if (module_->readingConnections()) {
        background_ = new BackgroundRead(module_->readingConnections(), this);
        connect(background_, &BackgroundRead::failed, this, [this](const QString& error) {
            summary_->setText(tr("The tasks cannot be counted: %1").arg(error));
        });
    }
    reload();
}

// Only second-level lines are searched, so a group line whose group value equals a kind's number
// under KindRole is never returned.
QTreeWidgetItem* TTaskPanel::kindItem(TaskKind::Kind kind) const {
    for (int g = 0; g < tree_->topLevelItemCount(); ++g)
        for (int i = 0; i < tree_->topLevelItem(g)->childCount(); ++i)
            if (QTreeWidgetItem* item = tree_->topLevelItem(g)->child(i);
                item->data(0, KindRole).toInt() == int(kind))
                return item;
    return nullptr;
}

int TTaskPanel::count(TaskKind::Kind kind) const {
    // `counts_` lines up with `kinds_` by index. Before the first counts arrive the loop finds
    // nothing and the result is -1.
    for (size_t i = 0; i < kinds_.size() && i < counts_.size(); ++i)
        if (kinds_[i] == kind)
            return counts_[i];
    return -1;
}

void TTaskPanel::setRefreshInterval(int milliseconds) {
    // Zero or a negative interval stops the automatic refresh; the button and table writes still
    // reload.
    if (milliseconds > 0)
        refresh_->start(milliseconds);
    else
        refresh_->stop();
}

void TTaskPanel::reload() {
    if (kinds_.empty())
        return;
    if (background_) {
        // The worker gets copies of the kinds, departments and messages, so it does not read the
        // panel's members while they may change. The dialect is taken by reference.
        const std::vector<TaskKind::Kind> kinds = kinds_;
        const QStringList departments = qualificationDepartments_;
        const SqlDialect& dialect = module_->dialect();
        const MsgLangRes messages = module_->messages();
        // The panel owns the reader, which hands over nothing once the panel is gone.
        background_->start([this, kinds, departments, &dialect, messages](const QSqlDatabase& db) {
            TaskListQuery query(db, dialect, messages);
            query.setQualificationDepartments(departments);
            const std::vector<int> counts = query.counts(kinds, QDate::currentDate());
            // The worker returns a function instead of calling showCounts itself, so the tree is
            // updated by whatever runs that function.
            return std::function<void()>([this, counts] { showCounts(counts); });
        });
        return;
    }
    const TaskListQuery query = taskQuery();
    std::vector<int> counts;
    // If counting fails in place, the guard returns false and the previous counts and titles
    // remain.
    if (!ActionGuard::run(this, [&] { counts = query.counts(kinds_, QDate::currentDate()); }))
        return;
    showCounts(counts);
}

void TTaskPanel::waitForCounts() {
    // Blocks until a background count has finished; without a reader there is nothing to wait for.
    if (background_)
        background_->wait();
}

void TTaskPanel::showCounts(const std::vector<int>& counts) {
    counts_ = counts;
    total_ = 0;
    for (size_t i = 0; i < kinds_.size(); ++i) {
        total_ += counts_[i];
        QTreeWidgetItem* item = kindItem(kinds_[i]);
        item->setText(0, countedTitle(kinds_[i], counts_[i]));
        item->setChildIndicatorPolicy(counts_[i] > 0 ? QTreeWidgetItem::ShowIndicator
                                                     : QTreeWidgetItem::DontShowIndicator);
        QFont font = item->font(0);
        font.setBold(counts_[i] > 0);
        item->setFont(0, font);
        // Rows read earlier may be stale now: read them again where they are open.
        item->setData(0, LoadedRole, false);
        if (item->isExpanded())
            loadRows(item);
        else
            qDeleteAll(item->takeChildren());
    }
    summary_->setText(total_ == 0 ? tr("Nothing needs attention.")
                                  : QStringLiteral("%1 things need attention.").arg(total_));
    emit totalChanged(total_);
}

TaskListQuery TTaskPanel::taskQuery() const {
    TaskListQuery query(module_->database(), module_->dialect(), module_->messages());
    query.setQualificationDepartments(qualificationDepartments_);
    return query;
}

void TTaskPanel::loadRows(QTreeWidgetItem* item) {
    // Group lines have no parent and carry no rows.
    if (!item->parent() || item->data(0, LoadedRole).toBool())
        return; // a group, or read already
    const auto kind = TaskKind::Kind(item->data(0, KindRole).toInt());
    const TaskListQuery query = taskQuery();
    std::vector<TaskRow> rows;
    if (!ActionGuard::run(this, [&] { rows = query.rows(kind, QDate::currentDate(), RowLimit); }))
        return;
    qDeleteAll(item->takeChildren());
    const QLocale locale;
    for (const TaskRow& row : rows) {
        auto* child = new QTreeWidgetItem(item, {row.text, locale.toString(row.date, QLocale::ShortFormat)});
        child->setData(0, KeyRole, row.key);
    }
    const int total = count(kind);
    // When the count exceeds the rows read, a closing line tells how many are left out: a count of
    // 57 with 50 rows gives "... and 7 more". That line has no KeyRole, so it opens nothing.
    if (total > int(rows.size()))
        new QTreeWidgetItem(
            item, {QStringLiteral("... and %1 more (see the search pages)").arg(total - int(rows.size()))});
    item->setData(0, LoadedRole, true);
}

void TTaskPanel::openItem(QTreeWidgetItem* item) {
    const auto kind = TaskKind::Kind(item->parent()->data(0, KindRole).toInt());
    const TaskKind::Record record = TaskKind::record(kind);
    // Request records open on the Requests page and employee records on the Employees page; every
    // other record kind opens on the Events page.
    const SearchStatements::Page page = record == TaskKind::Record::Request ? SearchStatements::Page::Requests
                                        : record == TaskKind::Record::Employee
                                            ? SearchStatements::Page::Employees
                                            : SearchStatements::Page::Events;
    bool found = false;
    if (!ActionGuard::run(this, [&] { found = SearchRecord::open(*module_, page, item->data(0, KeyRole)); }))
        return;
    // A key whose record is not found means the list is out of date, so the counts are read again
    // instead of switching pages.
    if (found)
        emit recordPageWanted(record);
    else
        reload();
}
