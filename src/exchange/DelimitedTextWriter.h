#pragma once

#include "exchange/TableWriter.h"

// The text file: a title row, then one record per row, each ended by CR LF, in the encoding
// chosen (UTF-8 with or without its byte order mark, or Windows-1252).
// Delimited: fields between the chosen delimiter; a field holding the delimiter, a quote, CR or
// LF is put in quotes, its quotes doubled (RFC 4180).
// Fixed width: each column as wide as its widest value or title, one blank between columns;
// numbers right-aligned, everything else left-aligned; line breaks inside a value become blanks.
class DelimitedTextWriter : public TableWriter {
public:
    ExportFileFormat format() const override { return ExportFileFormat::Text; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;
};

// The table as spreadsheets take it from the clipboard: tab-separated with the titles first,
// CR LF between records, values with tabs, quotes or line breaks in quotes.
QString clipboardText(const ExportTable& table);
