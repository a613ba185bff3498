/*
 * Paints a laid-out report into a PDF through QPdfWriter, one PDF page per report page. Each
 * page's layout comes from its own paper size and orientation: the first page's is set before the
 * painter begins, and each later one is set just before newPage(). One renderer paints every page
 * into a rect sized in device pixels. Progress is reported after each page and can stop the
 * export.
 */
#include "reports/PdfExporter.h"

#include "reports/PainterRenderer.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Report extents are in hundredths of a millimetre, 2540 to the inch.
constexpr double hundredthsPerInch = 2540.0;

// The page's whole sheet, without margins: the layout already placed everything on it.
QPageLayout layoutOf(const ReportPage& page) {
    const QPageSize paper(QSizeF(page.paperSize) / 100.0, QPageSize::Millimeter);
    return QPageLayout(paper, page.orientation, QMarginsF(), QPageLayout::Millimeter);
}

// Converts the page extent to device pixels, for example a width of 21000 at a resolution of 1200
// gives 21000 × 1200 / 2540 ≈ 9921.
QRectF deviceRect(const ReportPage& page, int resolution) {
    return QRectF(QPointF(0, 0), QSizeF(page.extent()) * (resolution / hundredthsPerInch));
}

} // namespace

bool PdfExporter::writeTo(QIODevice& out, const ReportDocument& document, const ExportProgress& progress,
                          QString* error) const {
    const PainterRenderer renderer(document);
    QPdfWriter writer(&out);
    writer.setCreator(QCoreApplication::applicationName());
    writer.setPageLayout(layoutOf(document.page(0)));
    QPainter painter;
    if (!painter.begin(&writer))
        return fail(error, QCoreApplication::translate("ReportExporter", "The PDF cannot be started."));
    const int count = document.pageCount();
    for (int index = 0; index < count; ++index) {
        const ReportPage& page = document.page(index);
        // A later page's layout must be set before newPage() so that the new page takes that size
        // and orientation.
        if (index > 0) {
            writer.setPageLayout(layoutOf(page));
            writer.newPage();
        }
        // The rect is recomputed for every page because pages may differ in size.
        renderer.paintPage(painter, index, deviceRect(page, writer.resolution()));
        if (!progress.report(index + 1, count)) {
            painter.end();
            return fail(error, stoppedText());
        }
    }
    if (!painter.end())
        return fail(error, QCoreApplication::translate("ReportExporter", "The PDF cannot be finished."));
    return true;
}
