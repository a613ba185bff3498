#pragma once

#include "domain/CalendarEvent.h"
#include "widgets/CalendarSheet.h"

#include <QWidget>
#include <memory>
#include <vector>

class QPainter;

// The training events on a month, a week or an agenda, painted from a CalendarSheet. A
// double-click or Enter opens the event under the cursor or selection, or asks for a new
// event on an empty day; dragging a tile to another day asks to move the event. The view
// only says what was asked (its signals); the panel around it decides.
class EventCalendarView : public QWidget {
    Q_OBJECT
public:
    using Mode = CalendarSheet::Mode;

    explicit EventCalendarView(QWidget* parent = nullptr);
    ~EventCalendarView() override;

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    QDate anchor() const { return anchor_; }
    void setAnchor(const QDate& day);
    Qt::DayOfWeek weekStart() const { return weekStart_; }
    void setWeekStart(Qt::DayOfWeek day);
    QDate firstDay() const { return CalendarSheet::firstDay(mode_, anchor_, weekStart_); }
    QDate lastDay() const { return CalendarSheet::lastDay(mode_, anchor_, weekStart_); }

    void setEvents(std::vector<CalendarEvent> events);
    const std::vector<CalendarEvent>& events() const { return events_; }
    // Whether dragging moves events (the user's edit right).
    void setMovable(bool movable) { movable_ = movable; }

    const CalendarSheet& sheet() const;
    QDate selectedDay() const { return selectedDay_; }
    QString selectedEvent() const { return selectedEvent_; }
    // The centre of an event's tile (of its part on a day), for tests; a null point when not shown.
    QPoint tileCentre(const QString& eventNo, const QDate& day = {}) const;
    QPoint dayPoint(const QDate& day) const; // an empty spot of a day's cell, low in it

    // Paints a sheet (for the screen and for images of it).
    static void paintSheet(QPainter& painter, const CalendarSheet& sheet,
                           const std::vector<CalendarEvent>& events, const QString& selectedEvent = {},
                           const QDate& selectedDay = {});

    QSize sizeHint() const override { return {700, 520}; }
    QSize minimumSizeHint() const override { return {420, 320}; }

signals:
    void eventOpened(const QString& eventNo);
    void newEventAsked(const QDate& day);
    void moveAsked(const QString& eventNo, int days);
    void anchorChanged(const QDate& anchor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void relayout();
    void selectDay(const QDate& day);
    QString eventAt(const QPoint& point) const;
    QString toolTipFor(const CalendarEvent& event) const;

    Mode mode_ = Mode::Month;
    QDate anchor_;
    Qt::DayOfWeek weekStart_;
    std::vector<CalendarEvent> events_;
    mutable std::unique_ptr<CalendarSheet> sheet_;
    bool movable_ = false;
    QDate selectedDay_;
    QString selectedEvent_;
    // A press on a tile that may become a drag.
    QString pressedEvent_;
    QDate pressedDay_;
    QPoint pressPoint_;
    bool dragging_ = false;
    QDate dropDay_;
};
