#pragma once

#include "exchange/ImportSource.h"

// A Paradox table (.db) as an import source, read through pxlib. The titles are the field names;
// the first skipRows records are left out. Alpha fields are read in the code page the table
// names, memo fields from the blob file beside the table (.mb, whatever the case of the suffix;
// empty without it). Dates, times and timestamps become ISO 8601, logicals True or False,
// numbers, currency and BCD their decimal text; binary, picture and OLE fields give empty cells.
class ParadoxSource : public ImportSource {
public:
    ParadoxSource(QString path, int skipRows) : path_(std::move(path)), skipRows_(skipRows) {}
    bool read(const SourceRowHandler& row, QString* error) override;

private:
    QString path_;
    int skipRows_;
};
