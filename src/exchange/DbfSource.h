#pragma once

#include "exchange/ImportSource.h"

// A dBase III, dBase IV or FoxPro table (.dbf) as an import source. The titles are the field
// names; deleted records are passed over and the first skipRows records left out. Texts are read
// in the code page the table's language driver names (see CodePageText), memo texts from the
// memo file beside the table (.dbt or .fpt, whatever the case of the suffix). Dates and FoxPro
// date-times become ISO 8601, logicals True, False or empty, numbers their text trimmed ("," as
// decimal point read as "."), binary numbers and currency their decimal text. Pictures, objects
// and binary memos give empty cells.
class DbfSource : public ImportSource {
public:
    DbfSource(QString path, int skipRows) : path_(std::move(path)), skipRows_(skipRows) {}
    bool read(const SourceRowHandler& row, QString* error) override;

private:
    QString path_;
    int skipRows_;
};
