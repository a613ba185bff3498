#pragma once

#include "reports/ReportDocument.h"

#include <QDate>
#include <QPageSize>
#include <vector>

// Pictures (charts) as report pages: one landscape page per picture under the title and the
// date, scaled to the page keeping its proportions, for the preview, the printer and PDF.
namespace PicturePages {
ReportDocument layout(const QString& title, const std::vector<QImage>& pictures, const QPageSize& paper,
                      const QDate& date);
}
