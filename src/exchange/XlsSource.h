#pragma once

#include "exchange/ImportSource.h"

#include <QString>
#include <QStringList>
#include <optional>

// A sheet of an Excel 97-2003 workbook (.xls, and the BIFF5 and older workbooks before it) as an
// import source, read through FreeXL. Whole numbers and numbers read as numbers, texts as they
// are, cells a date or time format shows as ISO dates and times ("2024-03-05",
// "2024-03-05T14:30:00", "14:30:00"). FreeXL reads no truth values: their cells read empty.
class XlsSource : public ImportSource {
public:
    // An empty sheet name reads the first sheet.
    XlsSource(QString path, QString sheet, RecordLayout layout)
        : path_(std::move(path)), sheet_(std::move(sheet)), layout_(layout) {}
    bool read(const SourceRowHandler& row, QString* error) override;

    // The workbook's sheet names in order; nothing, with the reason in error, when it cannot be read.
    static std::optional<QStringList> sheetNames(const QString& path, QString* error);

private:
    QString path_;
    QString sheet_;
    RecordLayout layout_;
};
