#pragma once

#include "reports/ReportDocument.h"

#include <QString>

// Writes a report to a PDF file in one call, for callers that offer PDF alone; PdfExporter does
// the work. The file is replaced only when the whole PDF was written.
namespace PdfExport {

// False, with the reason in errorMessage, when nothing could be written.
bool write(const ReportDocument& document, const QString& fileName, QString* errorMessage);

} // namespace PdfExport
