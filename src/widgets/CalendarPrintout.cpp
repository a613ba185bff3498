/*
 * Lays out a calendar page for the report engine: a title, an optional filter line, a status
 * legend, then a CalendarSheet filling the rest of the page, turned into frames, fills and
 * one-line text items. All positions are in hundredths of a millimetre on a landscape page.
 * showPreview() builds the document anew each time and offers only PDF export.
 */
#include "widgets/CalendarPrintout.h"

#include "reports/FontTwins.h"
#include "reports/TablePages.h"
#include "widgets/ReportPreview.h"
#include "widgets/StatusLook.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QtMath>

namespace {

// Units are hundredths of a millimetre, the scale document() gives the paper size.
constexpr int Margin = 1000;    // 10 mm
constexpr int LineHeight = 380; // 3.8 mm
constexpr int FontSize = 280;   // 2.8 mm em height

ReportFont font(int size, bool bold = false) {
    ReportFont f{FontTwins::familyFor(QStringLiteral("Arial")), size, bold, false, false};
    return f;
}

// Elides the line to the box width, then places it by that elided width: centred, right-aligned or
// at the left edge. The baseline centres the font's line height in the box and adds the ascent; a
// box 380 high with line height 300 and ascent 240 puts it at top + 280.
TextItem text(const QRect& box, const QString& line, const ReportFont& f, Qt::Alignment alignment,
              const QColor& colour = Qt::black) {
    const QFontMetricsF metrics(f.toQFont());
    const QString shown = metrics.elidedText(line, Qt::ElideRight, box.width());
    const int width = qCeil(metrics.horizontalAdvance(shown));
    int x = box.left();
    if (alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2;
    else if (alignment & Qt::AlignRight)
        x = box.right() - width;
    const int y = box.top() + (box.height() - qRound(metrics.height())) / 2 + qRound(metrics.ascent());
    TextItem item;
    item.box = box;
    item.font = f;
    item.color = colour;
    item.lines = {TextLine{shown, QPoint(x, y)}};
    item.clipped = shown != line;
    item.alignment = alignment;
    return item;
}

// An invalid frame colour gives no edges, which the tile stripe uses to draw a fill alone.
RectItem box(const QRect& rect, const QColor& frame, const QColor& fill = {}) {
    RectItem item;
    item.box = rect;
    item.frame = frame.isValid() ? Qt::Edges(Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge)
                                 : Qt::Edges();
    item.frameColor = frame;
    item.fill = fill;
    return item;
}

} // namespace

// Agenda has no page layout here, so it prints as the month grid.
CalendarPrintout::CalendarPrintout(CalendarSheet::Mode mode, const QDate& anchor, Qt::DayOfWeek weekStart,
                                   std::vector<CalendarEvent> events, const MsgLangRes& messages)
    : mode_(mode == CalendarSheet::Mode::Agenda ? CalendarSheet::Mode::Month : mode), anchor_(anchor),
      weekStart_(weekStart), events_(std::move(events)), paper_(TablePageSettings::paperFor(QLocale())),
      messages_(messages) {}

QString CalendarPrintout::title() const {
    return QCoreApplication::translate("CalendarPrintout", "Training calendar: ") +
           CalendarSheet::periodTitle(mode_, anchor_, weekStart_);
}

ReportDocument CalendarPrintout::document() const {
    // For A4 this gives 21000 by 29700; the page keeps the portrait size with landscape
    // orientation, while layout uses the swapped extent, 29700 wide, leaving 27700 between
    // margins.
    const QSizeF paperMm = paper_.size(QPageSize::Millimeter) * 100;
    const QSize paper(qRound(paperMm.width()), qRound(paperMm.height()));
    const QSize extent = paper.transposed(); // landscape
    ReportDocumentBuilder builder;
    builder.startPage(paper, QPageLayout::Landscape);
    const int width = extent.width() - 2 * Margin;
    int y = Margin;
    builder.add(
        text(QRect(Margin, y, width, LineHeight * 2), title(), font(FontSize * 2, true), Qt::AlignLeft));
    y += LineHeight * 2;
    if (!filterText_.isEmpty()) {
        builder.add(text(QRect(Margin, y, width, LineHeight), filterText_, font(FontSize), Qt::AlignLeft));
        y += LineHeight;
    }
    // The legend: each status with its colour and mark.
    int x = Margin;
    // Each legend entry takes 3200 units: a swatch 260 square set 60 down, then its name from 380
    // to the right. The shapes note after the entries runs to the right margin.
    for (EventStatus::Kind kind : EventStatus::all) {
        builder.add(box(QRect(x, y + 60, LineHeight - 120, LineHeight - 120), StatusLook::colour(kind),
                        StatusLook::fill(kind)));
        const QString name = StatusLook::mark(kind) + QLatin1Char(' ') + EventStatus::text(kind, messages_);
        builder.add(text(QRect(x + LineHeight, y, 3000, LineHeight), name, font(FontSize), Qt::AlignLeft));
        x += 3200;
    }
    builder.add(text(QRect(x, y, width - x + Margin, LineHeight),
                     QCoreApplication::translate("CalendarPrintout",
                                                 "Filled bar: whole days; pale tile: from its start time"),
                     font(FontSize), Qt::AlignLeft));
    y += LineHeight + LineHeight / 2;

    // The sheet gets what is left down to the bottom margin.
    const CalendarSheet sheet(mode_, anchor_, weekStart_, events_,
                              QRect(Margin, y, width, extent.height() - Margin - y), LineHeight);
    const QColor grid(0xB0, 0xB0, 0xB0);
    // Cells outside the month get a light grey fill.
    for (const CalendarSheet::Cell& cell : sheet.cells())
        builder.add(box(cell.rect, grid, cell.inPeriod ? QColor() : QColor(0xF2, 0xF2, 0xF2)));
    for (const CalendarSheet::Label& label : sheet.labels())
        builder.add(text(label.rect, label.text, font(FontSize, label.strong), label.alignment));
    for (const CalendarSheet::Tile& tile : sheet.tiles()) {
        const CalendarEvent& event = events_[size_t(tile.event)];
        const QColor colour = StatusLook::colour(event.statusKind);
        // Whole-day tiles take the pale status fill, timed ones white, both framed in the status
        // colour; the next item is a solid 80-wide stripe of that colour on the left edge.
        builder.add(box(tile.rect, colour,
                        event.isWholeDay() ? StatusLook::fill(event.statusKind) : QColor(Qt::white)));
        builder.add(box(QRect(tile.rect.left(), tile.rect.top(), 80, tile.rect.height()), {}, colour));
        QStringList lines = tile.lines;
        if (tile.continuesBefore)
            lines.first().prepend(QStringLiteral("\u25C2 "));
        if (tile.continuesAfter)
            lines.first().append(QStringLiteral(" \u25B8"));
        // Each layout gives every tile its headline, so lines is never empty here; the tile height
        // is split evenly among the lines, and text starts 120 in to clear the stripe.
        const int lineBox = tile.rect.height() / int(lines.size());
        for (int i = 0; i < int(lines.size()); ++i)
            builder.add(text(QRect(tile.rect.left() + 120, tile.rect.top() + i * lineBox,
                                   tile.rect.width() - 160, lineBox),
                             lines[i], font(FontSize), Qt::AlignLeft));
    }
    return builder.build();
}

void CalendarPrintout::showPreview(QWidget* parent) const {
    ReportPreview preview(document(), title(), parent);
    preview.setExportFormats({ExportFormat::Pdf});
    preview.exec();
}
