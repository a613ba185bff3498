#pragma once

#include "exchange/SheetName.h"
#include "exchange/TableWriter.h"

// An Excel workbook: the titles in a bold row that stays in sight while scrolling, then one row
// per record with typed cells (numbers, money as numbers shown in dollars, dates, Booleans,
// texts), columns as wide as their content. Rows are written as they come and never held, so any
// number of them fits in memory; the ones a sheet cannot hold go on further sheets, each under
// its own title row.
class XlsxTableWriter : public TableWriter {
public:
    // Excel's longest text in a cell; a longer one is cut.
    static constexpr int excelTextLength = 32767;

    explicit XlsxTableWriter(ExportFileFormat format = ExportFileFormat::Excel, int sheetRows = mostSheetRows)
        : m_format(format), m_sheetRows(sheetRows) {}

    ExportFileFormat format() const override { return m_format; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;

private:
    ExportFileFormat m_format;
    int m_sheetRows;
};
