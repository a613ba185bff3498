#pragma once

#include "reports/ReportData.h"
#include "reports/ReportDocument.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

// Everything worth fixing in a template, one finding a line: what reading and checking the file
// found (`file:line:column: ...`), and, when data is given, what laying it out with that data
// met: texts cut short because their box is too small, fonts drawn with another family, and
// what the layout could not print as asked. No findings: the template is clean.
namespace TemplateLint {

// `data` may be null: the template alone is checked.
QStringList findings(QIODevice& device, const QString& fileName, const ReportData* data);
QStringList findings(const QString& path, const ReportData* data);

// What a laid-out document shows: its cut texts and its font substitutions.
QStringList documentFindings(const QString& fileName, const ReportDocument& document);

} // namespace TemplateLint
