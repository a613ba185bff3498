#pragma once

#include "reports/ReportExporter.h"

struct XlsxOptions {
    // Only the texts that show a dataset's field: no captions, dates or page numbers.
    bool dataOnly = false;
};

// An Excel workbook of one worksheet, its cells laid out as the report's texts are (see
// SheetGrid), each with its font and alignment. A text that is one field's number or date is
// written as that number or date; the sheet breaks where the report's pages do.
class XlsxExporter : public ReportExporter {
public:
    explicit XlsxExporter(XlsxOptions options = {}) : m_options(options) {}

    ExportFormat format() const override { return ExportFormat::Xlsx; }

protected:
    bool writeTo(QIODevice& out, const ReportDocument& document, const ExportProgress& progress,
                 QString* error) const override;

private:
    XlsxOptions m_options;
};
