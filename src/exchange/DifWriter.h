#pragma once

#include "exchange/TableWriter.h"

// A DIF file (.dif): the TABLE, VECTORS, TUPLES and DATA header, then one tuple per row after
// a tuple of titles. Numbers and money are numeric values (0,value / V), Booleans the TRUE and
// FALSE values, texts and date-times strings (DIF has no dates: "M/D/YYYY[ H:MM:SS]"), NULL an
// empty string. Quotes in texts are doubled. The bytes are UTF-8 or Windows-1252 as chosen.
class DifWriter : public TableWriter {
public:
    ExportFileFormat format() const override { return ExportFileFormat::Dif; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;
};
