#pragma once

#include "reports/ReportExporter.h"

// Rich text for word processors. Every page is a section of its own paper size and orientation
// without margins. Texts stand in frames placed on the page, keeping the layout's line breaks,
// fonts, colours and styles; pictures are PNGs in frames. Lines, frame sides and fills are
// drawing shapes behind the text.
class RtfExporter : public ReportExporter {
public:
    ExportFormat format() const override { return ExportFormat::Rtf; }

protected:
    bool writeTo(QIODevice& out, const ReportDocument& document, const ExportProgress& progress,
                 QString* error) const override;
};
