#pragma once

#include "reports/TemplateXml.h"

#include <QString>
#include <QStringList>

// The layouts the five information reports are made with: the default English templates, kept
// in the program as resources (":/reports/Employee.English.fr3") and copied beside it into
// Reports/. Each declares the datasets and fields its report offers.
namespace BuiltInLayouts {

// The reports' template base names, in the order of ReportSources::reports():
// "Employee", "TrainingEvent", "TrainingCourse", "TrainingQuiz", "TrainingRequest".
QStringList baseNames();

// "Employee" -> "Employee.English.fr3".
QString fileName(const QString& baseName);

// Where the built-in layout of a base name lies among the resources; the resources are
// registered first, so the path opens at once.
QString resourcePath(const QString& baseName);

// The built-in layout of a base name; a name without one gives an issue and an empty template.
TemplateXml::ReadResult read(const QString& baseName);

} // namespace BuiltInLayouts
