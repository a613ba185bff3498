#pragma once

#include "exchange/TableWriter.h"

// An SPSS data file (.sav), written through ReadStat. One variable per column: its name made
// from the title (letters, digits and '_', at most 64 bytes, unique, no reserved word), its
// label the title itself. Numbers are numeric variables (money in the DOLLAR format with two
// decimals), Booleans numeric 1 and 0 labelled "True" and "False", date-times SPSS dates
// (seconds since 14 October 1582) in the DATETIME format, or ADATE when no value has a time of
// day. Texts are string variables as wide as the declared width or the longest value; ReadStat
// writes strings longer than 255 bytes as SPSS's very long strings, up to 32,767 bytes, where
// longer texts are cut. Texts are UTF-8, which the file names.
class SpssWriter : public TableWriter {
public:
    ExportFileFormat format() const override { return ExportFileFormat::Spss; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;
};
