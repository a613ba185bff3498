#pragma once

#include "exchange/ExportFormat.h"
#include "exchange/SavedChoices.h"
#include "exchange/TableWriter.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The choices of one export as the person saved them under a name: the format, the columns in
// their order (those left out are not listed) and the options.
struct ExportChoices {
    static constexpr const char* savedSection = "SavedExportChoices";

    ExportFileFormat format = ExportFileFormat::Html;
    QStringList fields;
    ExportOptions options;

    QByteArray toJson() const;
    // Nothing for text that is not a saved set of choices.
    static std::optional<ExportChoices> fromJson(const QByteArray& json);
};

// A person's saved export choices.
using SavedExportChoices = SavedChoices<ExportChoices>;
