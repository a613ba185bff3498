#pragma once

#include "reports/ReportExporter.h"

// PDF, each page with its own size and orientation, painted by the same renderer as the preview.
class PdfExporter : public ReportExporter {
public:
    ExportFormat format() const override { return ExportFormat::Pdf; }

protected:
    bool writeTo(QIODevice& out, const ReportDocument& document, const ExportProgress& progress,
                 QString* error) const override;
};
