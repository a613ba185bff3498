#pragma once

#include "exchange/ImportSource.h"

#include <QString>

// A DOS worksheet of Lotus 1-2-3 (.wk1, .wks) or Quattro Pro (.wq1) as an import source. Cells
// are placed by their column and row, in whatever order the file holds them. Labels read without
// their alignment prefix, in Windows-1252; numbers as numbers, those a date or time format shows
// as ISO dates or times; formulas as their last computed value.
class LotusWorksheetSource : public ImportSource {
public:
    LotusWorksheetSource(QString path, RecordLayout layout) : path_(std::move(path)), layout_(layout) {}
    bool read(const SourceRowHandler& row, QString* error) override;

private:
    QString path_;
    RecordLayout layout_;
};
