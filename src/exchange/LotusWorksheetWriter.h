#pragma once

#include "exchange/LotusRecords.h"
#include "exchange/TableWriter.h"

// A table as a DOS worksheet of Lotus 1-2-3 or Quattro Pro: the titles in the first row, each
// value in a cell of its own. Numbers are numbers (money in the currency format with two
// decimals); date-times are the serial numbers of their dates in a date format (these programs
// have no format for a date with its time, so the time of day is left out); texts and Booleans
// ("True", "False") are labels in Windows-1252 of at most 240 bytes, longer texts cut there,
// with a blank for each line break or tab.
// NULL leaves the cell empty. A worksheet holds 8,192 rows (the titles among them) and 256
// columns; a larger table is not written.
class LotusWorksheetWriter : public TableWriter {
public:
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;

protected:
    explicit LotusWorksheetWriter(LotusRecords::Dialect dialect) : dialect_(dialect) {}

private:
    LotusRecords::Dialect dialect_;
};
