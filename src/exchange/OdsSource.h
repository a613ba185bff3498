#pragma once

#include "exchange/ImportSource.h"

#include <QString>
#include <QStringList>
#include <optional>

// A table (sheet) of an OpenDocument spreadsheet (.ods) as an import source, read as content.xml
// streams from the archive. Repeated rows and cells count as many as they say; empty ones are
// only counted, never spelt out, so the empty rows and columns a sheet is padded with cost
// nothing. Numbers, percentages and money read as numbers, dates as ISO dates (with the time
// when there is one), times as "14:30:00", truth values as "True" and "False", text as its
// paragraphs joined by line breaks.
class OdsSource : public ImportSource {
public:
    // An empty table name reads the first table.
    OdsSource(QString path, QString table, RecordLayout layout)
        : path_(std::move(path)), table_(std::move(table)), layout_(layout) {}
    bool read(const SourceRowHandler& row, QString* error) override;

    // The spreadsheet's table names in order; nothing, with the reason in error, when it cannot be read.
    static std::optional<QStringList> tableNames(const QString& path, QString* error);

private:
    QString path_;
    QString table_;
    RecordLayout layout_;
};
