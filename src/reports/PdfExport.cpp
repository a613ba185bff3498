#include "reports/PdfExport.h"

#include "reports/PainterRenderer.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace PdfExport {

namespace {

constexpr double hundredthsPerInch = 2540.0;

// The page's whole sheet, without margins: the layout already placed everything on it.
QPageLayout layoutOf(const ReportPage& page) {
    const QPageSize paper(QSizeF(page.paperSize) / 100.0, QPageSize::Millimeter);
    return QPageLayout(paper, page.orientation, QMarginsF(), QPageLayout::Millimeter);
}

QRectF deviceRect(const ReportPage& page, int resolution) {
    return QRectF(QPointF(0, 0), QSizeF(page.extent()) * (resolution / hundredthsPerInch));
}

bool fail(QString* errorMessage, const QString& message) {
    if (errorMessage)
        *errorMessage = message;
    return false;
}

QString tr(const char* text) {
    return QCoreApplication::translate("PdfExport", text);
}

} // namespace

bool write(const ReportDocument& document, const QString& fileName, QString* errorMessage) {
    if (document.pageCount() == 0)
        return fail(errorMessage, tr("The report has no pages."));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(errorMessage, tr("%1 cannot be written: %2").arg(fileName, file.errorString()));

    const PainterRenderer renderer(document);
    {
        QPdfWriter writer(&file);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setPageLayout(layoutOf(document.page(0)));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(errorMessage, tr("%1 cannot be written.").arg(fileName));
        for (int index = 0; index < document.pageCount(); ++index) {
            const ReportPage& page = document.page(index);
            if (index > 0) {
                writer.setPageLayout(layoutOf(page));
                writer.newPage();
            }
            renderer.paintPage(painter, index, deviceRect(page, writer.resolution()));
        }
        painter.end();
    }
    if (!file.commit())
        return fail(errorMessage, tr("%1 cannot be written: %2").arg(fileName, file.errorString()));
    return true;
}

} // namespace PdfExport
