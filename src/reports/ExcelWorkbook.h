#pragma once

#include <QString>
#include <xlsxwriter.h>

// A libxlsxwriter workbook being written to a file; closed (and so written out) however the
// writing ends.
class ExcelWorkbook {
public:
    explicit ExcelWorkbook(const QString& path, lxw_workbook_options* options = nullptr);
    ~ExcelWorkbook();
    ExcelWorkbook(const ExcelWorkbook&) = delete;
    ExcelWorkbook& operator=(const ExcelWorkbook&) = delete;

    lxw_workbook* get() const { return m_workbook; }
    lxw_error close();

private:
    lxw_workbook* m_workbook;
};
