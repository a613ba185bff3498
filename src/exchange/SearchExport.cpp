/*
 * Makes one export column per field of the page's definition, the field name serving as both field
 * and title.
 */
#include "exchange/SearchExport.h"

std::vector<ExportColumn> searchExportColumns(SearchStatements::Page page) {
    std::vector<ExportColumn> columns;
    for (const SearchStatements::ResultField& field : SearchStatements::definition(page).fields)
        columns.push_back({field.name, field.name, field.type, field.width});
    return columns;
}
