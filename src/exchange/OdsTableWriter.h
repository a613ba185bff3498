#pragma once

#include "exchange/SheetName.h"
#include "exchange/TableWriter.h"

// An OpenDocument spreadsheet: the titles in a bold row that is repeated on every printed page,
// then one row per record with typed cells (numbers, money in dollars, dates, Booleans, texts),
// columns as wide as their content. The rows stream into the file as they come; the ones a sheet
// of LibreOffice Calc cannot hold go on further sheets, each under its own title row.
class OdsTableWriter : public TableWriter {
public:
    explicit OdsTableWriter(int sheetRows = mostSheetRows) : m_sheetRows(sheetRows) {}

    ExportFileFormat format() const override { return ExportFileFormat::OpenDocumentSpreadsheet; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;

private:
    int m_sheetRows;
};
