#pragma once

#include "reports/ReportTemplate.h"

// Template parts for tests, named and placed in one line each.
namespace TemplateParts {

inline TemplateMemo memo(const QString& name, const TemplateBox& box, const QString& text) {
    TemplateMemo result;
    result.name = name;
    result.box = box;
    result.text = text;
    return result;
}

inline TemplateBand band(BandKind kind, const QString& name, int height, const QString& dataSet = {}) {
    TemplateBand result;
    result.kind = kind;
    result.name = name;
    result.height = height;
    result.dataSet = dataSet;
    return result;
}

} // namespace TemplateParts
