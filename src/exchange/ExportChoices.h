#pragma once

#include "exchange/ExportFormat.h"
#include "exchange/TableWriter.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The choices of one export as the person saved them under a name: the format, the columns in
// their order (those left out are not listed) and the options.
struct ExportChoices {
    ExportFileFormat format = ExportFileFormat::Html;
    QStringList fields;
    ExportOptions options;

    QByteArray toJson() const;
    // Nothing for text that is not a saved set of choices.
    static std::optional<ExportChoices> fromJson(const QByteArray& json);
};

// A person's saved savedChoices, kept in their personal settings by user name.
class SavedExportChoices {
public:
    explicit SavedExportChoices(QString userName) : userName_(std::move(userName)) {}

    QStringList names() const;
    std::optional<ExportChoices> load(const QString& name) const;
    // False when the settings could not be written.
    bool save(const QString& name, const ExportChoices& choices);
    bool remove(const QString& name);

private:
    QMap<QString, QByteArray> all() const;
    bool write(const QMap<QString, QByteArray>& savedChoices);

    QString userName_;
};
