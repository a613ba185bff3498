/*
 * Keeps a person's named export specifications in their personal settings and converts each one to
 * and from JSON. All of them live under one settings section for userName_, as a single JSON
 * object. Its keys are the names, and its values are strings holding each specification's own JSON
 * text. Every call reads that object afresh through all(). save and remove change the map and
 * write the whole object back through write, so each change rewrites every stored specification.
 */
#include "exchange/ExportSpecification.h"

#include "settings/PersonalSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The settings section that holds the whole map.
const QString section = QStringLiteral("ExportSpecifications");

// Saved specifications refer to their format by this name, so the name must stay as exportFormats
// spells it; a format missing from that list throws.
QString formatKey(ExportFileFormat format) {
    return exportFormatInfo(format).name;
}

// An empty or unknown key gives nothing, which makes fromJson give nothing.
std::optional<ExportFileFormat> formatOfKey(const QString& key) {
    for (const ExportFormatInfo& info : exportFormats())
        if (info.name == key)
            return info.format;
    return std::nullopt;
}

} // namespace

// Writes the same keys, in the same form, as ExportChoices::toJson.
QByteArray ExportSpecification::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("format"), formatKey(format));
    json.insert(QStringLiteral("fields"), QJsonArray::fromStringList(fields));
    json.insert(QStringLiteral("encoding"),
                options.encoding == TextEncoding::Utf8 ? "utf-8" : "windows-1252");
    json.insert(QStringLiteral("byteOrderMark"), options.byteOrderMark);
    json.insert(QStringLiteral("fixedWidth"), options.layout == TextLayout::FixedWidth);
    json.insert(QStringLiteral("delimiter"), QString(options.delimiter));
    json.insert(QStringLiteral("dialect"), int(options.dialect));
    json.insert(QStringLiteral("ldifBaseDn"), options.ldifBaseDn);
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

// Each option falls back to a default when missing. Only a missing or unknown format name, or text
// that is not a JSON object, makes the whole text unreadable.
std::optional<ExportSpecification> ExportSpecification::fromJson(const QByteArray& text) {
    const QJsonObject json = QJsonDocument::fromJson(text).object();
    const std::optional<ExportFileFormat> format =
        formatOfKey(json.value(QStringLiteral("format")).toString());
    if (!format)
        return std::nullopt;
    ExportSpecification specification;
    specification.format = *format;
    for (const QJsonValue& field : json.value(QStringLiteral("fields")).toArray())
        specification.fields << field.toString();
    ExportOptions& options = specification.options;
    options.encoding = json.value(QStringLiteral("encoding")).toString() == QLatin1String("windows-1252")
                           ? TextEncoding::Windows1252
                           : TextEncoding::Utf8;
    // A missing key means a mark is written.
    options.byteOrderMark = json.value(QStringLiteral("byteOrderMark")).toBool(true);
    options.layout =
        json.value(QStringLiteral("fixedWidth")).toBool() ? TextLayout::FixedWidth : TextLayout::Delimited;
    const QString delimiter = json.value(QStringLiteral("delimiter")).toString();
    // Only the first character is kept; an empty or missing delimiter becomes a comma.
    options.delimiter = delimiter.isEmpty() ? QLatin1Char(',') : delimiter.front();
    const int dialect = json.value(QStringLiteral("dialect")).toInt(int(ScriptDialect::Sqlite));
    // A missing key, or a number outside 0 to Sqlite's number, falls back to Sqlite.
    options.dialect = dialect >= 0 && dialect <= int(ScriptDialect::Sqlite) ? ScriptDialect(dialect)
                                                                            : ScriptDialect::Sqlite;
    // A missing base DN keeps the default that ExportOptions starts with.
    options.ldifBaseDn = json.value(QStringLiteral("ldifBaseDn")).toString(options.ldifBaseDn);
    return specification;
}

QMap<QString, QByteArray> ExportSpecifications::all() const {
    QMap<QString, QByteArray> specifications;
    // No stored value, or one that is not a JSON object, reads as an empty map.
    const QJsonObject stored =
        QJsonDocument::fromJson(PersonalSettings::value(section, userName_).value_or(QString()).toUtf8())
            .object();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        specifications.insert(it.key(), it.value().toString().toUtf8());
    return specifications;
}

bool ExportSpecifications::write(const QMap<QString, QByteArray>& specifications) {
    QJsonObject stored;
    for (auto it = specifications.begin(); it != specifications.end(); ++it)
        stored.insert(it.key(), QString::fromUtf8(it.value()));
    // The result is whatever PersonalSettings::setValue reports.
    return PersonalSettings::setValue(
        section, userName_, QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
}

QStringList ExportSpecifications::names() const {
    // QMap keeps its keys sorted, so names come back sorted, not in the order they were saved.
    return all().keys();
}

// Gives nothing both for a name that is not stored and for one whose text cannot be read.
std::optional<ExportSpecification> ExportSpecifications::load(const QString& name) const {
    const QMap<QString, QByteArray> specifications = all();
    if (!specifications.contains(name))
        return std::nullopt;
    return ExportSpecification::fromJson(specifications.value(name));
}

bool ExportSpecifications::save(const QString& name, const ExportSpecification& specification) {
    QMap<QString, QByteArray> specifications = all();
    // insert replaces any specification already saved under the same name.
    specifications.insert(name, specification.toJson());
    return write(specifications);
}

bool ExportSpecifications::remove(const QString& name) {
    QMap<QString, QByteArray> specifications = all();
    // A name that is not stored counts as removed, and nothing is written.
    if (specifications.remove(name) == 0)
        return true;
    return write(specifications);
}
