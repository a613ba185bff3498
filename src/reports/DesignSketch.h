#pragma once

#include "reports/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <QDate>

// A band as the designer draws it: its objects laid out by the same code that prints them, on
// a one-page document the size of the band. Fields show their own names in brackets instead of
// values, so the person sees what each memo prints and how it fits its box.
namespace DesignSketch {

ReportDocument band(const ReportTemplate& layout, const TemplatePage& page, const TemplateBand& band,
                    const QDate& today = QDate::currentDate());

} // namespace DesignSketch
