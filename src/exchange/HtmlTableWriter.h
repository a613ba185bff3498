#pragma once

#include "exchange/TableWriter.h"

// An HTML5 page in UTF-8 for people to read: the title (or "Export") as the page's title and the
// table's caption, one table with the column titles in its head and a row per row. Values are in
// the fixed text with thousands grouped; numbers are right-aligned; line breaks are kept.
class HtmlTableWriter : public TableWriter {
public:
    ExportFileFormat format() const override { return ExportFileFormat::Html; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;
};
