#pragma once

#include "exchange/ImportSource.h"

#include <QString>
#include <QStringList>
#include <optional>

// A sheet of an Excel workbook (.xlsx) as an import source. Cells are placed by their references
// ("B7"), so a cell or row the sheet leaves out reads empty. Shared and inline strings read as
// their text (rich text runs joined), numbers as numbers, numbers a date or time format shows
// as ISO dates and times, truth values as "True" and "False", formulas as their last computed
// value, errors as their text ("#DIV/0!"). The sheet is read as it streams from the archive.
class XlsxSource : public ImportSource {
public:
    // An empty sheet name reads the first sheet.
    XlsxSource(QString path, QString sheet, RecordLayout layout)
        : path_(std::move(path)), sheet_(std::move(sheet)), layout_(layout) {}
    bool read(const SourceRowHandler& row, QString* error) override;

    // The workbook's sheet names in order; nothing, with the reason in error, when it cannot be read.
    static std::optional<QStringList> sheetNames(const QString& path, QString* error);

private:
    QString path_;
    QString sheet_;
    RecordLayout layout_;
};
