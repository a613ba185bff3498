/*
 * Writes a report to PDF by handing it to a fresh PdfExporter with default progress.
 */
#include "reports/PdfExport.h"

#include "reports/PdfExporter.h"

namespace PdfExport {

bool write(const ReportDocument& document, const QString& fileName, QString* errorMessage) {
    return PdfExporter().write(document, fileName, {}, errorMessage);
}

} // namespace PdfExport
