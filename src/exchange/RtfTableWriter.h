#pragma once

#include "exchange/TableWriter.h"

// A rich text document for word processors: the title as a heading, then one table with the
// column titles in a bold row repeated on every page, numbers grouped by thousands and set to
// the right, the page turned to landscape when the columns need it.
class RtfTableWriter : public TableWriter {
public:
    ExportFileFormat format() const override { return ExportFileFormat::Rtf; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;
};
