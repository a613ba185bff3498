#pragma once

#include "exchange/TableWriter.h"

// The rows as a printed table in a PDF file, laid out by the report engine like a printed grid:
// the title, the column titles on every page, and "Page n of m".
class PdfTableWriter : public TableWriter {
public:
    ExportFileFormat format() const override { return ExportFileFormat::Pdf; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;
};
