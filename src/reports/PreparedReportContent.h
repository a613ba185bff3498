#pragma once

#include "reports/ReportDocument.h"

#include <QByteArray>
#include <QString>
#include <optional>

// A laid-out report as bytes: its pictures once each as PNG, its font substitutions, its pages
// item by item and its outline, in QDataStream's encoding at a fixed stream version. The framing
// around these bytes (what the file is, its format version, its checksum) is PreparedReportFile's.
namespace PreparedReportContent {

// Nothing, with the reason in problem, when a picture cannot be stored as PNG.
std::optional<QByteArray> write(const ReportDocument& document, QString* problem);

// Nothing, with what is wrong in problem, when the bytes do not hold a whole document. Counts are
// checked against the bytes that follow them before anything is read for them.
std::optional<ReportDocument> read(const QByteArray& bytes, QString* problem);

} // namespace PreparedReportContent
