#pragma once

#include "exchange/TableWriter.h"

// A SYLK file (.slk): the titles in the first row, then one C record per value that is not
// NULL. Numbers and money are numbers (money shown with two decimals), date-times are serial
// numbers shown as "m/d/yyyy" or "m/d/yyyy h:mm:ss", Booleans the texts "True" and "False".
// In texts ';' is doubled and a line break is written as ESC " :", the break SYLK readers know.
// The bytes are UTF-8 or Windows-1252 as chosen; the file itself cannot say which.
class SylkWriter : public TableWriter {
public:
    ExportFileFormat format() const override { return ExportFileFormat::Sylk; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;
};
