/*
 * Owns a libxlsxwriter workbook handle; close() hands it over and clears it, and the destructor
 * closes it only when close() has not.
 */
#include "reports/ExcelWorkbook.h"

#include <QFile>
#include <utility>

ExcelWorkbook::ExcelWorkbook(const QString& path, lxw_workbook_options* options)
    : m_workbook(workbook_new_opt(QFile::encodeName(path).constData(), options)) {}

ExcelWorkbook::~ExcelWorkbook() {
    if (m_workbook)
        workbook_close(m_workbook);
}

lxw_error ExcelWorkbook::close() {
    return workbook_close(std::exchange(m_workbook, nullptr));
}
