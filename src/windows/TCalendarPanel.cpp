/*
 * Builds the event calendar tab: a bar of view modes, paging, refresh and print, a row of six
 * filter drop-downs, the calendar view in a scroll area, and a legend. Changes of anchor or
 * filter, writes to the event or trainee tables, and a repeating timer all call reload, which
 * reads the events of the view's shown days through the current filters. Opening and creating
 * events run under ActionGuard and then emit eventPageWanted for the event page. Without any right
 * to training events the panel holds only a notice, and the members that check view_, refresh_ or
 * status_ then do nothing.
 */
#include "windows/TCalendarPanel.h"

#include "domain/EventCalendarQuery.h"
#include "domain/EventMove.h"
#include "domain/EventStatus.h"
#include "domain/LookupQuery.h"
#include "domain/NewEvent.h"
#include "domain/ScreenKeys.h"
#include "domain/SearchRecord.h"
#include "domain/TTrainingDataModule.h"
#include "widgets/ActionGuard.h"
#include "widgets/CalendarLegend.h"
#include "widgets/CalendarPrintout.h"
#include "widgets/EventCalendarView.h"
#include "widgets/FormTranslator.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// 2 × 60 × 1000 = 120 000 ms; setRefreshInterval can change or stop it.
constexpr int DefaultRefresh = 2 * 60 * 1000; // other users' changes show within two minutes

// Text-only tool buttons, so each caption shows without an icon.
QToolButton* toolButton(QWidget* parent, const QString& name, const QString& text, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

TCalendarPanel::TCalendarPanel(TTrainingDataModule* module, const SignedInUser& user, QWidget* parent)
    : QWidget(parent), module_(module), user_(user) {
    setObjectName(QStringLiteral("CalendarPanel"));
    auto* layout = new QVBoxLayout(this);
    const MsgLangRes& messages = module_->messages();
    const QString right = user_.right(ScreenKeys::TrainingEvents);
    // Rights are compared as message texts, so the test uses the text the message table gives for
    // no access. Returning here leaves view_, refresh_ and the filter pointers null.
    if (right == messages.text(LevelKeys::None)) {
        auto* notice = new QLabel(tr("Your rights do not include the training events."), this);
        notice->setObjectName(QStringLiteral("CalendarNoRights"));
        notice->setAlignment(Qt::AlignCenter);
        layout->addWidget(notice);
        return;
    }
    // Kept for startEvent, which ignores a request for a new event when this is false.
    mayInsert_ = AccessRights::allows(AccessRights::Operation::Insert, right, messages);

    auto* bar = new QHBoxLayout;
    auto* modes = new QButtonGroup(this);
    // Each button's group id is int(mode), so idClicked can cast the id back to the view mode.
    const std::pair<const char*, EventCalendarView::Mode> modeButtons[] = {
        {"Month", EventCalendarView::Mode::Month},
        {"Week", EventCalendarView::Mode::Week},
        {"Agenda", EventCalendarView::Mode::Agenda}};
    for (const auto& [name, mode] : modeButtons) {
        QToolButton* button =
            toolButton(this, QStringLiteral("Calendar%1Button").arg(QLatin1String(name)), QLatin1String(name),
                       tr("Show a %1").arg(QString::fromLatin1(name).toLower()));
        button->setCheckable(true);
        // Month starts checked; a QButtonGroup is exclusive by default, so one mode stays checked.
        button->setChecked(mode == EventCalendarView::Mode::Month);
        modes->addButton(button, int(mode));
        bar->addWidget(button);
    }
    QToolButton* previous = toolButton(this, QStringLiteral("CalendarPreviousButton"), QStringLiteral("<"),
                                       tr("Previous month or week (Page Up)"));
    QToolButton* today =
        toolButton(this, QStringLiteral("CalendarTodayButton"), QStringLiteral("Today"), tr("Show today"));
    QToolButton* next = toolButton(this, QStringLiteral("CalendarNextButton"), QStringLiteral(">"),
                                   tr("Next month or week (Page Down)"));
    period_ = new QLabel(this);
    period_->setObjectName(QStringLiteral("CalendarPeriod"));
    FormTranslator::keepAsShown(period_);
    QFont bold = period_->font();
    bold.setBold(true);
    period_->setFont(bold);
    QToolButton* refresh = toolButton(this, QStringLiteral("CalendarRefreshButton"),
                                      QStringLiteral("Refresh"), tr("Read the events again (F5)"));
    refresh->setShortcut(QKeySequence::Refresh);
    QToolButton* print = toolButton(this, QStringLiteral("CalendarPrintButton"), QStringLiteral("Print"),
                                    tr("Print the month or week shown (an agenda prints its month)"));
    for (QWidget* w :
         {static_cast<QWidget*>(previous), static_cast<QWidget*>(today), static_cast<QWidget*>(next)})
        bar->addWidget(w);
    bar->addWidget(period_, 1);
    bar->addWidget(refresh);
    bar->addWidget(print);
    layout->addLayout(bar);

    auto* filters = new QGridLayout;
    // addFilter appends to filters_, so the order of these calls sets the filters' column order
    // and the order of parts in filterText.
    classroom_ = addFilter(QStringLiteral("Classroom"), QStringLiteral("Classroom"));
    instructor_ = addFilter(QStringLiteral("Instructor"), QStringLiteral("Instructor"));
    course_ = addFilter(QStringLiteral("Course"), QStringLiteral("Course"));
    eventType_ = addFilter(QStringLiteral("EventType"), tr("Event type"));
    department_ = addFilter(QStringLiteral("Department"), tr("Trainees' department"));
    status_ = addFilter(QStringLiteral("Status"), QStringLiteral("Status"));
    // Each filter gets a caption made from its tooltip in grid row 0, with the box under it in row
    // 1; the buddy link sends the caption's mnemonic focus to the box.
    for (int i = 0; i < int(filters_.size()); ++i) {
        auto* caption = new QLabel(filters_[size_t(i)]->toolTip(), this);
        caption->setObjectName(filters_[size_t(i)]->objectName() + QStringLiteral("Label"));
        caption->setBuddy(filters_[size_t(i)]);
        filters->addWidget(caption, 0, i);
        filters->addWidget(filters_[size_t(i)], 1, i);
    }
    layout->addLayout(filters);

    // Made without a parent: setWidget below gives the scroll area ownership of it.
    view_ = new EventCalendarView;
    // Dragging events to other days is allowed only with the edit right.
    view_->setMovable(AccessRights::allows(AccessRights::Operation::Edit, right, messages));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("CalendarScroll"));
    scroll->setWidgetResizable(true);
    scroll->setWidget(view_);
    layout->addWidget(scroll, 1);
    layout->addWidget(new CalendarLegend(messages, this));

    // Filled before the index-change connections below exist, so the first fill does not start a
    // read of its own.
    loadFilterChoices();
    for (QComboBox* box : filters_)
        connect(box, &QComboBox::currentIndexChanged, this, &TCalendarPanel::reload);
    connect(modes, &QButtonGroup::idClicked, this,
            [this](int mode) { view_->setMode(EventCalendarView::Mode(mode)); });
    connect(previous, &QToolButton::clicked, this,
            [this] { view_->setAnchor(CalendarSheet::step(view_->mode(), view_->anchor(), -1)); });
    connect(next, &QToolButton::clicked, this,
            [this] { view_->setAnchor(CalendarSheet::step(view_->mode(), view_->anchor(), 1)); });
    connect(today, &QToolButton::clicked, this, [this] { view_->setAnchor(QDate::currentDate()); });
    // Refresh also reloads the filter choices, so new courses or instructors appear; the timer
    // only reads the events again.
    connect(refresh, &QToolButton::clicked, this, [this] {
        loadFilterChoices();
        reload();
    });
    connect(print, &QToolButton::clicked, this, &TCalendarPanel::print);
    // Paging and Today move the anchor, and this connection makes each move read the events of the
    // new period.
    connect(view_, &EventCalendarView::anchorChanged, this, &TCalendarPanel::reload);
    connect(view_, &EventCalendarView::eventOpened, this, &TCalendarPanel::openEvent);
    connect(view_, &EventCalendarView::newEventAsked, this, &TCalendarPanel::startEvent);
    connect(view_, &EventCalendarView::moveAsked, this, &TCalendarPanel::moveEvent);
    // An event stored anywhere in this program shows at once (its trainees decide the
    // department filter).
    for (DataSet* table : {module_->EventTable, module_->EventTraineeTable})
        connect(table, &DataSet::dataWritten, this, &TCalendarPanel::reload);
    refresh_ = new QTimer(this);
    refresh_->setObjectName(QStringLiteral("CalendarRefreshTimer"));
    connect(refresh_, &QTimer::timeout, this, &TCalendarPanel::reload);
    refresh_->start(DefaultRefresh);
    // The first read, for the period the view shows when it is made.
    reload();
}

QComboBox* TCalendarPanel::addFilter(const QString& name, const QString& caption) {
    auto* box = new QComboBox(this);
    box->setObjectName(QStringLiteral("Calendar%1Filter").arg(name));
    FormTranslator::keepAsShown(box); // the database's values, and the statuses in use
    box->setToolTip(caption);
    // With a minimum of 8 characters, long names do not widen the filter row.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    filters_.push_back(box);
    return box;
}

void TCalendarPanel::loadFilterChoices() {
    struct Source {
        QComboBox* box;
        const char* table;
        const char* key;
        const char* text;
    };
    // Each source names a table, the column stored as item data and the column shown as item text.
    const Source sources[] = {{classroom_, "TrainingClndResources", "ResourceID", "Caption"},
                              {instructor_, "TrainingInstructor", "InstructorCode", "InstructorName"},
                              {course_, "TrainingCourse", "CourseCode", "CourseName"},
                              {eventType_, "TrainingEventType", "TypeCode", "TypeDescription"},
                              {department_, "Department", "DepartmentNo", "DepartmentName"}};
    // A status's data is its shown text, so the status filter passes the word the user sees in the
    // current language.
    LookupQuery::Choices statuses;
    for (EventStatus::Kind kind : EventStatus::all) {
        const QString text = EventStatus::text(kind, module_->messages());
        statuses.append({text, text});
    }
    ActionGuard::run(this, [&] {
        const LookupQuery lookups(module_->database(), module_->dialect());
        for (const Source& source : sources) {
            const LookupQuery::Choices choices = lookups.choices(
                QLatin1String(source.table), QLatin1String(source.key), QLatin1String(source.text));
            // Blocks currentIndexChanged while the box is cleared and filled, so refilling does
            // not start a read per box.
            const QSignalBlocker blocker(source.box);
            // The key of the current choice; "(All)" carries no data.
            const QVariant kept = source.box->currentData();
            source.box->clear();
            source.box->addItem(tr("(All)"));
            for (const auto& [text, value] : choices)
                source.box->addItem(text.isEmpty() ? value.toString() : text, value);
            // If the kept key is gone, findData gives -1 and std::max selects 0, "(All)".
            source.box->setCurrentIndex(std::max(0, source.box->findData(kept)));
        }
    });
    // The statuses are the words of the language in use, which the window may load after this
    // panel was made: the list is made again each time, keeping the chosen status.
    const QSignalBlocker blocker(status_);
    // Kept by position, not by text, because the texts change with the language while the order of
    // EventStatus::all stays the same; -1 on an empty box becomes 0.
    const int chosen = std::max(0, status_->currentIndex());
    status_->clear();
    status_->addItem(tr("(All)"));
    for (const auto& [text, value] : statuses)
        status_->addItem(text, value);
    status_->setCurrentIndex(chosen);
}

void TCalendarPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // status_ is null on a panel without rights, and also while the constructor has not yet made
    // the filters.
    if (event->type() == QEvent::LanguageChange && status_)
        loadFilterChoices();
}

CalendarFilter TCalendarPanel::filter() const {
    if (!view_)
        return {};
    // "(All)" has no data, so its string fields are empty; classroom keeps its key as a QVariant
    // instead of a string.
    return {classroom_->currentData(),
            instructor_->currentData().toString(),
            course_->currentData().toString(),
            eventType_->currentData().toString(),
            department_->currentData().toString(),
            status_->currentData().toString()};
}

// Only filters not on "(All)" appear, for example "Course: First Aid; Event type: Workshop".
QString TCalendarPanel::filterText() const {
    QStringList parts;
    for (QComboBox* box : filters_)
        if (box->currentIndex() > 0)
            parts << QStringLiteral("%1: %2").arg(box->toolTip(), box->currentText());
    return parts.join(QStringLiteral("; "));
}

void TCalendarPanel::setRefreshInterval(int milliseconds) {
    if (!refresh_)
        return;
    // A zero or negative interval stops the timer, and refreshInterval then reports 0.
    if (milliseconds > 0)
        refresh_->start(milliseconds);
    else
        refresh_->stop();
}

int TCalendarPanel::refreshInterval() const {
    // A stopped timer reports 0, matching what setRefreshInterval takes to mean "off".
    return refresh_ && refresh_->isActive() ? refresh_->interval() : 0;
}

void TCalendarPanel::showPeriod() {
    period_->setText(CalendarSheet::periodTitle(view_->mode(), view_->anchor(), view_->weekStart()));
}

void TCalendarPanel::reload() {
    if (!view_)
        return;
    // The title is set before the read, so paging updates it even when the read fails.
    showPeriod();
    const EventCalendarQuery query(module_->database(), module_->dialect(), module_->messages());
    // A failed read keeps what was shown; a timer's read says nothing either way but the message.
    ActionGuard::run(this,
                     [&] { view_->setEvents(query.events(view_->firstDay(), view_->lastDay(), filter())); });
}

void TCalendarPanel::print() {
    if (!view_)
        return;
    // The printout uses the events already shown and does not read them again.
    CalendarPrintout printout(view_->mode(), view_->anchor(), view_->weekStart(), view_->events(),
                              module_->messages());
    // The printout states which filters were in force.
    printout.setFilterText(filterText());
    ActionGuard::run(this, [&] { printout.showPreview(this); });
}

void TCalendarPanel::openEvent(const QString& eventNo) {
    bool found = false;
    if (!ActionGuard::run(
            this, [&] { found = SearchRecord::open(*module_, SearchStatements::Page::Events, eventNo); }))
        return;
    // The event was not found, so the calendar is read again to drop it.
    if (found)
        emit eventPageWanted();
    else
        reload(); // removed by someone else meanwhile
}

void TCalendarPanel::startEvent(const QDate& day) {
    if (!mayInsert_)
        return;
    // The page is asked for only when starting the new event succeeded.
    if (ActionGuard::run(this, [&] { NewEvent::start(*module_, day); }))
        emit eventPageWanted();
}

void TCalendarPanel::moveEvent(const QString& eventNo, int days) {
    // The move's result is not used; the reload below runs either way.
    ActionGuard::run(this, [&] { EventMove::moveBy(*module_, eventNo, days); });
    reload(); // moved or not, show what is stored
}
