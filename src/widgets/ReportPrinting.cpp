/*
 * Turns a report into printer output. pageOrder() expands the job's range and copies into the
 * exact sequence of page indices. print() walks that sequence, gives each sheet the page's own
 * size and orientation (or the chosen paper), and scales the page onto it. askForJob() fills the
 * job from the print dialog. Copies come from repeating pages in the order rather than from the
 * printer, so the printer's copy count is always set to one.
 */
#include "widgets/ReportPrinting.h"

#include "reports/PainterRenderer.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace ReportPrinting {

namespace {

// The page size is divided by 100 and read as millimetres, so a paperSize of 21000 x 29700 gives a
// 210 x 297 mm sheet. The page's own orientation is kept even when a chosen paper replaces its
// size, and the sheet has no margins.
QPageLayout sheetFor(const ReportPage& page, const std::optional<QPageSize>& paper) {
    const QPageSize size = paper ? *paper : QPageSize(QSizeF(page.paperSize) / 100.0, QPageSize::Millimeter);
    return QPageLayout(size, page.orientation, QMarginsF(), QPageLayout::Millimeter);
}

// The page's extent scaled to fit the sheet, centred on it.
QRectF fitted(const QSizeF& extent, const QRectF& sheet) {
    // The smaller ratio keeps the aspect. An extent of 200 x 100 on a 400 x 400 sheet gives scale
    // 2 and size 400 x 200, placed from y 100 so that it sits centred.
    const double scale = std::min(sheet.width() / extent.width(), sheet.height() / extent.height());
    const QSizeF size = extent * scale;
    return QRectF(sheet.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

} // namespace

// Example: pages 0 to 2 with 2 copies give 0 1 2 0 1 2 collated, and 0 0 1 1 2 2 not collated.
// lastPage is clamped to the report's last page, and a first page past the last gives an empty
// order.
std::vector<int> pageOrder(const ReportDocument& document, const Job& job) {
    const int last =
        job.lastPage < 0 ? document.pageCount() - 1 : std::min(job.lastPage, document.pageCount() - 1);
    const int first = std::max(job.firstPage, 0);
    const int copies = std::max(job.copies, 1);
    std::vector<int> order;
    if (job.collate) {
        for (int copy = 0; copy < copies; ++copy)
            for (int page = first; page <= last; ++page)
                order.push_back(page);
    } else {
        for (int page = first; page <= last; ++page)
            order.insert(order.end(), copies, page);
    }
    return order;
}

bool print(const ReportDocument& document, QPrinter& printer, const Job& job) {
    const std::vector<int> order = pageOrder(document, job);
    // An empty order counts as success: nothing is printed and the printer is never started.
    if (order.empty())
        return true;
    printer.setFullPage(true); // the layout already placed everything on the sheet
    printer.setCopyCount(1);   // the copies are in the page order
    // The first sheet's layout must be set before begin(); later sheets change it between pages.
    printer.setPageLayout(sheetFor(document.page(order.front()), job.paper));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const PainterRenderer renderer(document);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ReportPage& page = document.page(order[i]);
        if (i > 0) {
            // The layout is set before newPage() so that the new sheet takes this page's size and
            // orientation.
            printer.setPageLayout(sheetFor(page, job.paper));
            printer.newPage();
        }
        // Full-page mode has no margins, so the page is fitted into the whole paper rectangle from
        // the origin, in device pixels.
        const QRectF sheet = printer.paperRect(QPrinter::DevicePixel);
        renderer.paintPage(painter, order[i],
                           fitted(QSizeF(page.extent()), QRectF(QPointF(0, 0), sheet.size())));
    }
    return painter.end();
}

bool askForJob(QPrinter& printer, Job& job, int currentPage, int pageCount, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies);
    // The dialog counts pages from 1; the maximum is kept at least 1 so it never falls below the
    // minimum.
    dialog.setMinMax(1, std::max(1, pageCount));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        // The dialog's 1-based page numbers become the job's 0-based indices.
        job.firstPage = printer.fromPage() - 1;
        job.lastPage = printer.toPage() - 1;
        break;
    case QPrinter::CurrentPage:
        job.firstPage = job.lastPage = currentPage;
        break;
    // All pages, and any other range choice, reset the job to the whole report.
    default:
        job.firstPage = 0;
        job.lastPage = -1;
        break;
    }
    job.copies = printer.copyCount();
    job.collate = printer.collateCopies();
    return true;
}

} // namespace ReportPrinting
