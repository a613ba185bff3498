/*
 * Draws events as a calendar for a period around an anchor day, in one of several modes including
 * an agenda list. All geometry comes from a CalendarSheet built on demand from the mode, anchor,
 * week start, events and widget size. Any change to these discards the sheet, and painting, hit
 * tests and tooltips then read the rebuilt one. The view keeps a selected day and event, reports a
 * dragged event as moveAsked with a day offset, and reports opening or creating events through
 * eventOpened and newEventAsked.
 */
#include "widgets/EventCalendarView.h"

#include "widgets/StatusLook.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

// The week starts on the system locale's first day; the anchor and selected day start at today.
EventCalendarView::EventCalendarView(QWidget* parent)
    : QWidget(parent), anchor_(QDate::currentDate()), weekStart_(QLocale().firstDayOfWeek()),
      selectedDay_(QDate::currentDate()) {
    setObjectName(QStringLiteral("EventCalendarView"));
    // Strong focus lets the arrow, page and Enter keys work after a click or Tab.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
}

EventCalendarView::~EventCalendarView() = default;

// The anchor is unchanged, but the signal still goes out so listeners hear of the mode change too.
void EventCalendarView::setMode(Mode mode) {
    mode_ = mode;
    relayout();
    emit anchorChanged(anchor_);
}

void EventCalendarView::setAnchor(const QDate& day) {
    if (!day.isValid())
        return;
    anchor_ = day;
    // A selected day still within firstDay() to lastDay() stays selected; otherwise the selection
    // moves to the new anchor.
    if (selectedDay_ < firstDay() || selectedDay_ > lastDay())
        selectedDay_ = day;
    relayout();
    emit anchorChanged(anchor_);
}

void EventCalendarView::setWeekStart(Qt::DayOfWeek day) {
    weekStart_ = day;
    relayout();
}

void EventCalendarView::setEvents(std::vector<CalendarEvent> events) {
    events_ = std::move(events);
    // The selected event is dropped when it is no longer among the events, so Enter cannot open a
    // vanished one.
    if (!selectedEvent_.isEmpty() &&
        std::none_of(events_.begin(), events_.end(),
                     [this](const CalendarEvent& e) { return e.eventNo == selectedEvent_; }))
        selectedEvent_.clear();
    relayout();
}

const CalendarSheet& EventCalendarView::sheet() const {
    // The rectangle is shrunk by one pixel so outlines on the right and bottom edges stay inside
    // the widget; each text line gets the font's height plus 2.
    if (!sheet_)
        sheet_ = std::make_unique<CalendarSheet>(mode_, anchor_, weekStart_, events_,
                                                 rect().adjusted(0, 0, -1, -1), fontMetrics().height() + 2);
    return *sheet_;
}

void EventCalendarView::relayout() {
    // Resetting first makes usedHeight below come from a sheet built for the new state.
    sheet_.reset();
    // An agenda is as long as its events; the scroll area around the view shows it all.
    setMinimumHeight(mode_ == Mode::Agenda ? sheet().usedHeight() + 2 : minimumSizeHint().height());
    update();
}

void EventCalendarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The sheet's rectangles depend on the size; the next paint rebuilds it.
    sheet_.reset();
}

// Uses the first event with that number. Outside the agenda a tile can span several day cells, so
// it is clipped to the day's cell before taking its centre. A null point means no such event or no
// tile on that day.
QPoint EventCalendarView::tileCentre(const QString& eventNo, const QDate& day) const {
    for (size_t i = 0; i < events_.size(); ++i)
        if (events_[i].eventNo == eventNo) {
            const int tile = sheet().tileOf(int(i), day);
            if (tile < 0)
                return {};
            QRect part = sheet().tiles()[size_t(tile)].rect;
            for (const CalendarSheet::Cell& cell : sheet().cells())
                if (cell.day == day && mode_ != Mode::Agenda)
                    part &= cell.rect;
            return part.center();
        }
    return {};
}

// Points at the cell's horizontal centre, 3 pixels above its bottom edge; a day not on the sheet
// gives a null point.
QPoint EventCalendarView::dayPoint(const QDate& day) const {
    for (const CalendarSheet::Cell& cell : sheet().cells())
        if (cell.day == day)
            return QPoint(cell.rect.center().x(), cell.rect.bottom() - 3);
    return {};
}

QString EventCalendarView::eventAt(const QPoint& point) const {
    const int tile = sheet().tileAt(point);
    return tile < 0 ? QString() : events_[size_t(sheet().tiles()[size_t(tile)].event)].eventNo;
}

void EventCalendarView::selectDay(const QDate& day) {
    selectedDay_ = day;
    selectedEvent_.clear();
    // Going outside the shown period moves the anchor, which also rebuilds the sheet.
    if (day < firstDay() || day > lastDay())
        setAnchor(day);
    update();
}

void EventCalendarView::paintSheet(QPainter& painter, const CalendarSheet& sheet,
                                   const std::vector<CalendarEvent>& events, const QString& selectedEvent,
                                   const QDate& selectedDay) {
    const QColor grid(0xB0, 0xB0, 0xB0);
    // Cells are drawn first, then labels, then tiles, so tiles lie over the grid. Today is pale
    // yellow, other days in the period white and the rest grey; agenda rows are grey without a
    // grid.
    for (const CalendarSheet::Cell& cell : sheet.cells()) {
        if (sheet.mode() == CalendarSheet::Mode::Agenda) {
            painter.fillRect(cell.rect, QColor(0xEE, 0xEE, 0xEE));
        } else {
            painter.fillRect(cell.rect, cell.day == QDate::currentDate() ? QColor(0xFF, 0xF6, 0xD5)
                                        : cell.inPeriod                  ? QColor(Qt::white)
                                                                         : QColor(0xF2, 0xF2, 0xF2));
            painter.setPen(grid);
            painter.drawRect(cell.rect);
        }
        if (cell.day == selectedDay) {
            painter.setPen(QPen(QColor(0x33, 0x33, 0x33), 2, Qt::DotLine));
            painter.drawRect(cell.rect.adjusted(1, 1, -1, -1));
        }
    }
    const QFont base = painter.font();
    for (const CalendarSheet::Label& label : sheet.labels()) {
        QFont font = base;
        font.setBold(label.strong);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(label.rect, int(label.alignment), label.text);
    }
    for (const CalendarSheet::Tile& tile : sheet.tiles()) {
        const CalendarEvent& event = events[size_t(tile.event)];
        const QColor colour = StatusLook::colour(event.statusKind);
        // A whole-day event is a filled bar; a timed one a pale tile with a coloured edge.
        painter.fillRect(tile.rect,
                         event.isWholeDay() ? StatusLook::fill(event.statusKind) : QColor(0xFA, 0xFA, 0xFA));
        // The coloured edge is a fifth of a text line and at least 3 pixels: a line height of 20
        // gives 4.
        const int edge = std::max(3, sheet.lineHeight() / 5);
        painter.fillRect(QRect(tile.rect.left(), tile.rect.top(), edge, tile.rect.height()), colour);
        const bool selected = !selectedEvent.isEmpty() && event.eventNo == selectedEvent;
        painter.setPen(QPen(selected ? Qt::black : colour, selected ? 2 : 1));
        painter.drawRect(tile.rect);
        QFont font = base;
        font.setStrikeOut(event.statusKind == EventStatus::Kind::Canceled);
        painter.setFont(font);
        painter.setPen(Qt::black);
        QStringList lines = tile.lines;
        // Arrows mark an event that goes on before or after this tile.
        if (tile.continuesBefore && !lines.isEmpty())
            lines.first().prepend(QStringLiteral("\u25C2 "));
        if (tile.continuesAfter && !lines.isEmpty())
            lines.first().append(QStringLiteral(" \u25B8"));
        const QRect textRect = tile.rect.adjusted(edge + 3, 0, -2, 0);
        // Metrics come from the painter's device so eliding matches what is drawn; each line is
        // shortened on its own to the text width.
        const QFontMetrics metrics(font, painter.device());
        QStringList shown;
        for (const QString& line : lines)
            shown << metrics.elidedText(line, Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown.join(QLatin1Char('\n')));
    }
    painter.setFont(base);
}

void EventCalendarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSheet(painter, sheet(), events_, selectedEvent_, selectedDay_);
    // While dragging, the day under the pointer gets a dashed outline.
    if (dragging_ && dropDay_.isValid())
        for (const CalendarSheet::Cell& cell : sheet().cells())
            if (cell.day == dropDay_) {
                painter.setPen(QPen(Qt::black, 2, Qt::DashLine));
                painter.drawRect(cell.rect.adjusted(2, 2, -2, -2));
            }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void EventCalendarView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    // A press outside every day keeps the selected day, and a press off any tile clears the
    // selected event. The press itself is remembered for a possible drag.
    if (const std::optional<QDate> day = sheet().dayAt(point))
        selectedDay_ = *day;
    selectedEvent_ = eventAt(point);
    pressedEvent_ = selectedEvent_;
    pressedDay_ = selectedDay_;
    pressPoint_ = point;
    dragging_ = false;
    update();
}

void EventCalendarView::mouseMoveEvent(QMouseEvent* event) {
    // Only a pressed event drags, only when movable_ is set and never in the agenda.
    if (pressedEvent_.isEmpty() || !movable_ || mode_ == Mode::Agenda)
        return QWidget::mouseMoveEvent(event);
    const QPoint point = event->position().toPoint();
    // Movements shorter than the platform's drag distance stay a click.
    if (!dragging_ && (point - pressPoint_).manhattanLength() < QApplication::startDragDistance())
        return;
    dragging_ = true;
    setCursor(Qt::DragMoveCursor);
    dropDay_ = sheet().dayAt(point).value_or(QDate());
    update();
}

void EventCalendarView::mouseReleaseEvent(QMouseEvent* event) {
    const QString eventNo = pressedEvent_;
    const bool dropped = dragging_;
    // The press state is cleared on every release, so the next press starts afresh.
    pressedEvent_.clear();
    dragging_ = false;
    unsetCursor();
    update();
    if (!dropped || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const std::optional<QDate> target = sheet().dayAt(event->position().toPoint());
    dropDay_ = {};
    // Off the grid or back on the pressed day, nothing is asked.
    if (!target || *target == pressedDay_)
        return;
    // The offset counts from the pressed day, not the event's first day: pressed on the 3rd and
    // dropped on the 5th gives 2, dropped on the 1st gives -2.
    emit moveAsked(eventNo, int(pressedDay_.daysTo(*target)));
}

void EventCalendarView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    const QPoint point = event->position().toPoint();
    // Clearing the pressed event keeps the second click from starting a drag.
    pressedEvent_.clear();
    // A tile wins over its day; the agenda offers no new event on a day.
    if (const QString eventNo = eventAt(point); !eventNo.isEmpty()) {
        emit eventOpened(eventNo);
        return;
    }
    if (mode_ != Mode::Agenda)
        if (const std::optional<QDate> day = sheet().dayAt(point))
            emit newEventAsked(*day);
}

void EventCalendarView::keyPressEvent(QKeyEvent* event) {
    // Up and Down move seven days outside the agenda and one day in it.
    const int step = mode_ == Mode::Agenda ? 1 : 7;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!selectedEvent_.isEmpty())
            emit eventOpened(selectedEvent_);
        else if (selectedDay_.isValid())
            emit newEventAsked(selectedDay_);
        return;
    case Qt::Key_Left:
        return selectDay(selectedDay_.addDays(-1));
    case Qt::Key_Right:
        return selectDay(selectedDay_.addDays(1));
    case Qt::Key_Up:
        return selectDay(selectedDay_.addDays(-step));
    case Qt::Key_Down:
        return selectDay(selectedDay_.addDays(step));
    case Qt::Key_PageUp:
        // Page keys move the anchor by one period of the current mode.
        return setAnchor(CalendarSheet::step(mode_, anchor_, -1));
    case Qt::Key_PageDown:
        return setAnchor(CalendarSheet::step(mode_, anchor_, 1));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        break;
    case Qt::Key_Space: {
        // Steps through the events of the selected day.
        std::vector<QString> onDay;
        for (const CalendarEvent& e : events_)
            if (e.covers(selectedDay_))
                onDay.push_back(e.eventNo);
        if (onDay.empty())
            return;
        auto it = std::find(onDay.begin(), onDay.end(), selectedEvent_);
        // Cycles in events_ order: with A, B and C on the day and B selected, Space selects C,
        // then A; with none of them selected it starts at A.
        selectedEvent_ = (it == onDay.end() || std::next(it) == onDay.end()) ? onDay.front() : *std::next(it);
        update();
        return;
    }
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

QString EventCalendarView::toolTipFor(const CalendarEvent& event) const {
    const QLocale locale;
    // The first line holds the number and title; a multi-day event then shows both days joined by
    // a dash.
    QStringList lines{event.eventNo + QStringLiteral(" ") + event.title};
    QString days = locale.toString(event.firstDay, QLocale::ShortFormat);
    if (event.lastDay != event.firstDay)
        days += QStringLiteral(" \u2013 ") + locale.toString(event.lastDay, QLocale::ShortFormat);
    days += QStringLiteral(", ") +
            (event.isWholeDay() ? QStringLiteral("all day") : CalendarSheet::timeText(event));
    lines << days;
    lines << QStringLiteral("Status: %1 %2").arg(StatusLook::mark(event.statusKind), event.status);
    if (!event.classroom.isEmpty())
        lines << QStringLiteral("Classroom: ") + event.classroom;
    if (!event.instructor.isEmpty())
        lines << QStringLiteral("Instructor: ") + event.instructor;
    return lines.join(QLatin1Char('\n'));
}

bool EventCalendarView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int tile = sheet().tileAt(help->pos());
        // Over a tile the event's details show, over a day with hidden events a hint shows, and
        // elsewhere any tooltip is hidden; the event is consumed in every case.
        if (tile >= 0)
            QToolTip::showText(help->globalPos(),
                               toolTipFor(events_[size_t(sheet().tiles()[size_t(tile)].event)]), this);
        else if (const std::optional<QDate> day = sheet().dayAt(help->pos());
                 day && sheet().hiddenOn(*day) > 0)
            QToolTip::showText(help->globalPos(), tr("More events on this day: see the week or agenda."),
                               this);
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::event(event);
}
