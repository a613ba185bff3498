#pragma once

#include "domain/CalendarEvent.h"
#include "reports/ReportDocument.h"
#include "widgets/CalendarSheet.h"

#include <QPageSize>
#include <vector>

class MsgLangRes;
class QWidget;

// The calendar as it is shown (a month or a week), laid out on one landscape page of the
// report engine's page model: the period as title, what the calendar is narrowed to, the
// legend, then the same sheet the screen shows.
class CalendarPrintout {
public:
    CalendarPrintout(CalendarSheet::Mode mode, const QDate& anchor, Qt::DayOfWeek weekStart,
                     std::vector<CalendarEvent> events, const MsgLangRes& messages);

    void setFilterText(const QString& text) { filterText_ = text; }
    void setPaper(const QPageSize& paper) { paper_ = paper; }
    QString title() const;
    ReportDocument document() const;
    // The report preview, modal; returns when it is closed.
    void showPreview(QWidget* parent) const;

private:
    CalendarSheet::Mode mode_;
    QDate anchor_;
    Qt::DayOfWeek weekStart_;
    std::vector<CalendarEvent> events_;
    QString filterText_;
    QPageSize paper_;
    const MsgLangRes& messages_;
};
