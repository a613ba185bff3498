#pragma once

#include "reports/ReportDocument.h"

#include <QString>

// Writes a report to a PDF file, each page with its own size and orientation, painted by the same
// renderer as the preview. The file is replaced only when the whole PDF was written.
namespace PdfExport {

// False, with the reason in errorMessage, when nothing could be written.
bool write(const ReportDocument& document, const QString& fileName, QString* errorMessage);

} // namespace PdfExport
