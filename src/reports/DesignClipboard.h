#pragma once

#include "reports/DesignAddress.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <optional>
#include <vector>

// Objects on the clipboard, between bands and between reports: a small template of ours
// holding one band with the objects where they stood in theirs, and the datasets of the report
// they came from.
namespace DesignClipboard {

inline const QString mimeType = QStringLiteral("application/x-skillory-report-objects");

// Beyond these a payload is refused: no copy from a report comes near them.
constexpr qsizetype maximumBytes = 8 * 1024 * 1024;
constexpr size_t maximumObjects = 10000;

QByteArray payload(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects);
// The payload under our type; the caller hands it to the clipboard, which takes it over.
QMimeData* mimeData(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects);

bool canPaste(const QMimeData* data);

// The objects in a payload, in their order; nothing and the reason when it is not one of ours.
std::optional<std::vector<TemplateObject>> objects(const QByteArray& payload, QString* error = nullptr);

} // namespace DesignClipboard
