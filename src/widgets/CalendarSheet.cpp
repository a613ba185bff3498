/*
 * Computes the calendar's layout in the caller's coordinates: a six-week month grid, a one-week
 * grid or a day-by-day agenda of the anchor's month, as cells, labels, event tiles and per-day
 * counts of events that did not fit. The constructor does all the layout once; dayAt(), tileAt(),
 * tileOf() and hiddenOn() then search the stored result. Tiles name events by their index in the
 * vector passed in.
 */
#include "widgets/CalendarSheet.h"

#include "widgets/StatusLook.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace {

// Steps back to the row's first day; +7 keeps the value non-negative. A Wednesday with Monday as
// start goes back (3 - 1 + 7) % 7 = 2 days; with Sunday, (3 - 7 + 7) % 7 = 3 days.
QDate weekStartOf(const QDate& day, Qt::DayOfWeek weekStart) {
    return day.addDays(-((day.dayOfWeek() - int(weekStart) + 7) % 7));
}

// The ISO week number of a row that starts on any day of the week: the week of its Monday.
int isoWeekOfRow(const QDate& rowStart) {
    // A row starting on Sunday moves (1 - 7 + 7) % 7 = 1 day forward to its Monday; a Monday row
    // stays.
    const QDate monday = rowStart.addDays((Qt::Monday - rowStart.dayOfWeek() + 7) % 7);
    return monday.weekNumber();
}

} // namespace

// Month starts on the row holding the 1st; the agenda starts on the 1st itself.
QDate CalendarSheet::firstDay(Mode mode, const QDate& anchor, Qt::DayOfWeek weekStart) {
    switch (mode) {
    case Mode::Month:
        return weekStartOf(QDate(anchor.year(), anchor.month(), 1), weekStart);
    case Mode::Week:
        return weekStartOf(anchor, weekStart);
    case Mode::Agenda:
        break;
    }
    return QDate(anchor.year(), anchor.month(), 1);
}

// The month grid always spans 42 days, so it takes in days of the neighbouring months; the agenda
// ends on the month's last day.
QDate CalendarSheet::lastDay(Mode mode, const QDate& anchor, Qt::DayOfWeek weekStart) {
    switch (mode) {
    case Mode::Month:
        return firstDay(mode, anchor, weekStart).addDays(6 * 7 - 1);
    case Mode::Week:
        return firstDay(mode, anchor, weekStart).addDays(6);
    case Mode::Agenda:
        break;
    }
    return QDate(anchor.year(), anchor.month(), anchor.daysInMonth());
}

// Month and agenda move by whole months; addMonths keeps the day within the target month, so 31
// January steps to February's last day.
QDate CalendarSheet::step(Mode mode, const QDate& anchor, int direction) {
    return mode == Mode::Week ? anchor.addDays(7 * direction) : anchor.addMonths(direction);
}

// Week titles carry the ISO week of the row and its first and last dates; other modes show month
// name and year.
QString CalendarSheet::periodTitle(Mode mode, const QDate& anchor, Qt::DayOfWeek weekStart) {
    const QLocale locale;
    if (mode != Mode::Week)
        return locale.standaloneMonthName(anchor.month()) + QLatin1Char(' ') + QString::number(anchor.year());
    const QDate first = firstDay(mode, anchor, weekStart);
    return QCoreApplication::translate("CalendarSheet", "Week %1: %2 to %3")
        .arg(isoWeekOfRow(first))
        .arg(locale.toString(first, QLocale::ShortFormat),
             locale.toString(first.addDays(6), QLocale::ShortFormat));
}

QString CalendarSheet::clockText(const QTime& time) {
    // Some short formats still carry seconds; an event's time has none worth showing.
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // A format such as "HH:mm:ss" loses ":ss" and becomes "HH:mm".
    format.remove(seconds);
    return QLocale().toString(time, format);
}

// Empty for events with no start time; the end, when set, follows an en dash.
QString CalendarSheet::timeText(const CalendarEvent& event) {
    if (!event.startTime)
        return {};
    QString text = clockText(*event.startTime);
    if (event.endTime)
        text += QStringLiteral("\u2013") + clockText(*event.endTime);
    return text;
}

// Joins the status mark, the start time when asked for and set, the event number and a non-empty
// title with spaces; the agenda asks for no time, having shown it already.
QString CalendarSheet::headline(const CalendarEvent& event, bool withTime) {
    QStringList parts{StatusLook::mark(event.statusKind)};
    if (event.startTime && withTime)
        parts << clockText(*event.startTime);
    parts << event.eventNo;
    if (!event.title.isEmpty())
        parts << event.title;
    return parts.join(QLatin1Char(' '));
}

// A line height of at least 1 keeps the lane and row arithmetic off zero. Month lays out six rows,
// Week one.
CalendarSheet::CalendarSheet(Mode mode, const QDate& anchor, Qt::DayOfWeek weekStart,
                             const std::vector<CalendarEvent>& events, const QRect& area, int lineHeight)
    : mode_(mode), anchor_(anchor), weekStart_(weekStart), first_(firstDay(mode, anchor, weekStart)),
      last_(lastDay(mode, anchor, weekStart)), area_(area), lineHeight_(std::max(1, lineHeight)) {
    if (mode == Mode::Agenda)
        layOutAgenda(events);
    else
        layOutWeeks(events, mode == Mode::Month ? 6 : 1);
}

void CalendarSheet::layOutWeeks(const std::vector<CalendarEvent>& events, int weeks) {
    const QLocale locale;
    const int header = lineHeight_ + lineHeight_ / 3;
    const int weekColumn = lineHeight_ * 5 / 2;
    const int left = area_.left() + weekColumn;
    const int width = area_.width() - weekColumn;
    // Each column edge is computed from the full width, so rounding never accumulates and the last
    // column ends at the right edge.
    const auto columnX = [&](int column) { return left + column * width / 7; };
    const int rowHeight = (area_.height() - header) / weeks;
    // A month tile shows one line; a week tile the event's classroom and instructor too.
    const int tileLines = mode_ == Mode::Week ? 3 : 1;
    const int laneHeight = tileLines * lineHeight_ + lineHeight_ / 4;
    // Lanes that fit below the day-number line and its quarter-line gap. With line height 380 and
    // a month row of 2800: laneHeight 475, capacity (2800 - 475) / 475 = 4.
    const int capacity = std::max(0, (rowHeight - lineHeight_ - lineHeight_ / 4) / laneHeight);

    for (int column = 0; column < 7; ++column) {
        // Maps a column to a Qt day number: with Sunday (7) as start, column 0 gives (6 + 0) % 7 +
        // 1 = 7 and column 1 gives 1, Monday.
        const int day = (int(weekStart_) - 1 + column) % 7 + 1;
        labels_.push_back({QRect(columnX(column), area_.top(), columnX(column + 1) - columnX(column), header),
                           locale.dayName(day, QLocale::ShortFormat), Qt::AlignCenter, true});
    }
    labels_.push_back({QRect(area_.left(), area_.top(), weekColumn, header),
                       QCoreApplication::translate("CalendarSheet", "Wk"), Qt::AlignCenter, true});

    // Sorts indices, not events, so tiles keep the caller's indices. Earlier first days come
    // first; a missing start time counts as midnight.
    std::vector<int> order(events.size());
    std::iota(order.begin(), order.end(), 0);
    // Longer events first, so they keep one lane across their days; whole days before timed ones.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const CalendarEvent& x = events[size_t(a)];
        const CalendarEvent& y = events[size_t(b)];
        if (x.firstDay != y.firstDay)
            return x.firstDay < y.firstDay;
        if (x.dayCount() != y.dayCount())
            return x.dayCount() > y.dayCount();
        if (x.isWholeDay() != y.isWholeDay())
            return x.isWholeDay();
        return x.startTime.value_or(QTime(0, 0)) < y.startTime.value_or(QTime(0, 0));
    });

    for (int week = 0; week < weeks; ++week) {
        const QDate rowStart = first_.addDays(7 * week);
        const QDate rowEnd = rowStart.addDays(6);
        const int top = area_.top() + header + week * rowHeight;
        labels_.push_back({QRect(area_.left(), top, weekColumn, lineHeight_),
                           QString::number(isoWeekOfRow(rowStart)), Qt::AlignCenter, false});
        for (int column = 0; column < 7; ++column) {
            const QDate day = rowStart.addDays(column);
            const QRect rect(columnX(column), top, columnX(column + 1) - columnX(column), rowHeight);
            // In Month mode days of other months are outside the period, and the printout greys
            // them.
            const bool inPeriod = mode_ == Mode::Week || day.month() == anchor_.month();
            cells_.push_back({day, rect, inPeriod});
            // The first of a month and every day of a week view show the month name too; today's
            // label is marked strong.
            const QString number = day.day() == 1 || mode_ == Mode::Week
                                       ? locale.toString(day, QStringLiteral("d MMM"))
                                       : QString::number(day.day());
            labels_.push_back({QRect(rect.left() + lineHeight_ / 4, top, rect.width() / 2, lineHeight_),
                               number, Qt::AlignLeft | Qt::AlignVCenter, day == QDate::currentDate()});
        }
        // Lanes start empty in each row, so an event spanning rows may take a different lane in
        // each. An event takes the lowest lane free on all its days in the row.
        std::vector<std::vector<bool>> lanes; // lane -> the seven days, taken or not
        std::vector<int> hidden(7, 0);
        for (int index : order) {
            const CalendarEvent& event = events[size_t(index)];
            if (event.lastDay < rowStart || event.firstDay > rowEnd)
                continue;
            const QDate from = std::max(event.firstDay, rowStart);
            const QDate to = std::min(event.lastDay, rowEnd);
            const int c0 = int(rowStart.daysTo(from));
            const int c1 = int(rowStart.daysTo(to));
            size_t lane = 0;
            for (; lane < lanes.size(); ++lane)
                if (std::none_of(lanes[lane].begin() + c0, lanes[lane].begin() + c1 + 1,
                                 [](bool b) { return b; }))
                    break;
            if (lane == lanes.size())
                lanes.emplace_back(7, false);
            // The lane is marked even past capacity, so each hidden event keeps a lane of its own
            // and later events on those days pass over it.
            std::fill(lanes[lane].begin() + c0, lanes[lane].begin() + c1 + 1, true);
            // Events in lanes beyond capacity get no tile; each of their days in this row counts
            // one more hidden event.
            if (int(lane) >= capacity) {
                for (int c = c0; c <= c1; ++c)
                    ++hidden[size_t(c)];
                continue;
            }
            Tile tile;
            tile.event = index;
            tile.from = from;
            tile.to = to;
            // These flags mark an event cut at this row's edge, where the printout adds arrows.
            tile.continuesBefore = event.firstDay < from;
            tile.continuesAfter = event.lastDay > to;
            const int y = top + lineHeight_ + lineHeight_ / 4 + int(lane) * laneHeight;
            // Tiles are inset 2 units on each side, sit below the day-number line, and are one
            // lane apart with a quarter-line gap.
            tile.rect =
                QRect(columnX(c0) + 2, y, columnX(c1 + 1) - columnX(c0) - 4, laneHeight - lineHeight_ / 4);
            tile.lines << headline(event);
            if (tileLines > 1) {
                // Classroom and instructor are added even when empty, so week tiles keep three
                // lines.
                tile.lines << event.classroom << event.instructor;
            }
            tiles_.push_back(std::move(tile));
        }
        for (int column = 0; column < 7; ++column) {
            if (hidden[size_t(column)] == 0)
                continue;
            // cells_ holds seven cells per row in order, so week * 7 + column finds this day's
            // cell.
            const QRect& cell = cells_[size_t(week * 7 + column)].rect;
            hidden_.emplace_back(rowStart.addDays(column), hidden[size_t(column)]);
            labels_.push_back({QRect(cell.center().x(), top,
                                     cell.right() - cell.center().x() - lineHeight_ / 4, lineHeight_),
                               QStringLiteral("+%1 more").arg(hidden[size_t(column)]),
                               Qt::AlignRight | Qt::AlignVCenter, false});
        }
    }
    usedHeight_ = area_.height();
}

// For each day of the month with events, adds a header row, itself a cell so dayAt() finds it,
// then one row per covering event, whole-day ones first, then by start time. A multi-day event
// shows on each of its days.
void CalendarSheet::layOutAgenda(const std::vector<CalendarEvent>& events) {
    const QLocale locale;
    const int rowHeight = lineHeight_ + lineHeight_ / 3;
    int y = area_.top();
    bool any = false;
    for (QDate day = first_; day <= last_; day = day.addDays(1)) {
        std::vector<int> onDay;
        for (int i = 0; i < int(events.size()); ++i)
            if (events[size_t(i)].covers(day))
                onDay.push_back(i);
        if (onDay.empty())
            continue;
        std::stable_sort(onDay.begin(), onDay.end(), [&](int a, int b) {
            const CalendarEvent& x = events[size_t(a)];
            const CalendarEvent& y = events[size_t(b)];
            if (x.isWholeDay() != y.isWholeDay())
                return x.isWholeDay();
            return x.startTime.value_or(QTime(0, 0)) < y.startTime.value_or(QTime(0, 0));
        });
        any = true;
        const QRect header(area_.left(), y, area_.width(), rowHeight);
        cells_.push_back({day, header, true});
        labels_.push_back({header.adjusted(lineHeight_ / 4, 0, 0, 0),
                           QStringLiteral("%1 (week %2)")
                               .arg(locale.toString(day, QLocale::LongFormat))
                               .arg(isoWeekOfRow(weekStartOf(day, Qt::Monday))),
                           Qt::AlignLeft | Qt::AlignVCenter, true});
        y += rowHeight;
        for (int index : onDay) {
            const CalendarEvent& event = events[size_t(index)];
            Tile tile;
            tile.event = index;
            tile.from = day;
            tile.to = day;
            tile.continuesBefore = event.firstDay < day;
            tile.continuesAfter = event.lastDay > day;
            tile.rect = QRect(area_.left() + lineHeight_, y + 1, area_.width() - lineHeight_, rowHeight - 2);
            const QString when = event.isWholeDay() ? QCoreApplication::translate("CalendarSheet", "All day")
                                                    : timeText(event);
            QStringList parts{when, headline(event, false)};
            for (const QString& name : {event.classroom, event.instructor})
                if (!name.isEmpty())
                    parts << name;
            QString line = parts.join(QStringLiteral("  \u00B7  "));
            // An event of three days from the 3rd, shown on the 4th, gets "(day 2 of 3)".
            if (event.dayCount() > 1)
                line += QStringLiteral("  (day %1 of %2)")
                            .arg(event.firstDay.daysTo(day) + 1)
                            .arg(event.dayCount());
            tile.lines << line;
            tiles_.push_back(std::move(tile));
            y += rowHeight;
        }
    }
    if (!any) {
        labels_.push_back({QRect(area_.left(), y, area_.width(), rowHeight * 2),
                           QCoreApplication::translate("CalendarSheet", "No training events in this month."),
                           Qt::AlignCenter, false});
        y += rowHeight * 2;
    }
    // Rows are not bounded by the area, so usedHeight_ can exceed area_.height().
    usedHeight_ = y - area_.top();
}

// Cells are tried first; in the agenda, event rows lie outside every cell, so a tile gives its own
// day.
std::optional<QDate> CalendarSheet::dayAt(const QPoint& point) const {
    for (const Cell& cell : cells_)
        if (cell.rect.contains(point))
            return cell.day;
    if (mode_ == Mode::Agenda) // a tile row belongs to the day above it
        if (int tile = tileAt(point); tile >= 0)
            return tiles_[size_t(tile)].from;
    return std::nullopt;
}

int CalendarSheet::tileAt(const QPoint& point) const {
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i].rect.contains(point))
            return int(i);
    return -1;
}

// An event cut across rows has one tile per row, and in the agenda one per day; an invalid day
// matches the first of them.
int CalendarSheet::tileOf(int event, const QDate& day) const {
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i].event == event && (!day.isValid() || (day >= tiles_[i].from && day <= tiles_[i].to)))
            return int(i);
    return -1;
}

// Zero for any day without overflow, including days outside the sheet.
int CalendarSheet::hiddenOn(const QDate& day) const {
    for (const auto& [d, count] : hidden_)
        if (d == day)
            return count;
    return 0;
}
