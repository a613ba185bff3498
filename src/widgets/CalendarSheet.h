#pragma once

#include "domain/CalendarEvent.h"

#include <QDate>
#include <QRect>
#include <QStringList>
#include <optional>
#include <vector>

// The calendar laid out on an area: day cells, event tiles and labels with their rectangles.
// The screen paints it and hit-tests it, and the printout turns the same layout into pages,
// so what is printed is what is shown. Units are the caller's (pixels on screen, hundredths
// of a millimetre on paper).
class CalendarSheet {
public:
    enum class Mode { Month, Week, Agenda };

    struct Cell {
        QDate day;
        QRect rect;
        bool inPeriod = true; // a day of the month shown (month mode shows neighbours' days too)
    };
    // One event on one run of days of one week row (an event over two weeks has two tiles).
    struct Tile {
        int event = -1; // index into the events laid out
        QDate from;
        QDate to;
        QRect rect;
        bool continuesBefore = false;
        bool continuesAfter = false;
        QStringList lines;
    };
    struct Label {
        QRect rect;
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool strong = false;
    };

    // The days a mode shows around a day: the six weeks around its month, its week, its month.
    static QDate firstDay(Mode mode, const QDate& anchor, Qt::DayOfWeek weekStart);
    static QDate lastDay(Mode mode, const QDate& anchor, Qt::DayOfWeek weekStart);
    // The anchor one period further (direction 1) or back (-1).
    static QDate step(Mode mode, const QDate& anchor, int direction);
    static QString periodTitle(Mode mode, const QDate& anchor, Qt::DayOfWeek weekStart);
    // The first line of an event's tile: its status mark, start time, number and title.
    static QString headline(const CalendarEvent& event, bool withTime = true);
    // "9:30 AM–1:00 PM" in the short time format, without seconds; empty for a whole day.
    static QString timeText(const CalendarEvent& event);
    static QString clockText(const QTime& time);

    CalendarSheet(Mode mode, const QDate& anchor, Qt::DayOfWeek weekStart,
                  const std::vector<CalendarEvent>& events, const QRect& area, int lineHeight);

    Mode mode() const { return mode_; }
    const std::vector<Cell>& cells() const { return cells_; }
    const std::vector<Tile>& tiles() const { return tiles_; }
    const std::vector<Label>& labels() const { return labels_; }
    // The whole height the layout needs (an agenda may need more than the area).
    int usedHeight() const { return usedHeight_; }
    int lineHeight() const { return lineHeight_; }

    std::optional<QDate> dayAt(const QPoint& point) const;
    int tileAt(const QPoint& point) const;              // index into tiles(), or -1
    int tileOf(int event, const QDate& day = {}) const; // the tile of an event (on a day), or -1
    int hiddenOn(const QDate& day) const;               // events without room on a day

private:
    void layOutWeeks(const std::vector<CalendarEvent>& events, int weeks);
    void layOutAgenda(const std::vector<CalendarEvent>& events);

    Mode mode_;
    QDate anchor_;
    Qt::DayOfWeek weekStart_;
    QDate first_;
    QDate last_;
    QRect area_;
    int lineHeight_;
    int usedHeight_ = 0;
    std::vector<Cell> cells_;
    std::vector<Tile> tiles_;
    std::vector<Label> labels_;
    std::vector<std::pair<QDate, int>> hidden_;
};
