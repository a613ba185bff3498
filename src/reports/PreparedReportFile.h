#pragma once

#include "reports/ReportDocument.h"

#include <QLatin1StringView>
#include <QString>
#include <optional>

// A laid-out report kept in a file of our own, to be shown, printed or exported later exactly as it
// was laid out, without the template or the data:
//
//   "SKILLORY-PREPARED-REPORT"    24 bytes
//   format version                quint32, big-endian
//   content length                quint64, big-endian
//   SHA-256 of the content        32 bytes
//   content                       see PreparedReportContent
//
// Opening never trusts the file: one that is not ours, from a newer program, cut short or damaged
// gives a message naming the file and what is wrong, and no document.
namespace PreparedReportFile {

inline constexpr QLatin1StringView fileSuffix{"skr"}; // without the dot
inline constexpr quint32 formatVersion = 1;

// Replaces the file all at once: when writing fails, what was there stays. False, with the reason
// in errorMessage, when nothing was written.
bool save(const ReportDocument& document, const QString& fileName, QString* errorMessage);

// The document the file holds; nothing, with the reason in errorMessage, when it cannot be read.
std::optional<ReportDocument> open(const QString& fileName, QString* errorMessage);

} // namespace PreparedReportFile
