#pragma once

#include "exchange/TableWriter.h"

// A JSON file (UTF-8) for programs:
//
//   {"table": "dbo",
//    "columns": [{"field": "Code", "title": "Code", "type": "text"}, ...],
//    "rows": [{"Code": "R1", "Count": 3, "Score": 71.5, "Started": "2024-03-07T00:00:00",
//              "Active": true, "Notes": null}, ...]}
//
// Each row is an object keyed by field name, every column present. Whole numbers, numbers and
// money are JSON numbers, Booleans true and false, dates ISO 8601 strings without a time zone,
// NULL null; column types are named as in the XML export.
class JsonTableWriter : public TableWriter {
public:
    ExportFileFormat format() const override { return ExportFileFormat::Json; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;
};
