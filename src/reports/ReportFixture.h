#pragma once

#include "reports/ReportData.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Report data written by hand, for trying a template without a database and for tests:
//
//   {"datasets": [{"name": "_EmployeeDataSet",
//                  "columns": [{"name": "FullName", "type": "text|integer|real|datetime"}, ...],
//                  "rows": [["Ann Lee", ...], ...],
//                  "link": {"master": "_Other", "masterField": "EmpNo", "field": "EmpNo"}}]}
//
// Every value matches its column's type or is null; date-times are ISO texts ("2024-03-01",
// "2024-03-01T08:30"). The link is optional and names a dataset of the same fixture.
namespace ReportFixture {

// The data, or nothing with what is wrong and where in `error`.
std::optional<ReportData> read(const QByteArray& json, QString* error);
std::optional<ReportData> readFile(const QString& path, QString* error);

} // namespace ReportFixture
