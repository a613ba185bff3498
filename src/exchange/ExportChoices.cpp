/*
 * Turns one saved export's choices into compact JSON text and back. The format is stored by its
 * name from exportFormats, the columns as a string array and each option under its own key.
 * Reading falls back to a default for any option that is missing or out of range, but gives
 * nothing when the format name matches no known format.
 */
#include "exchange/ExportChoices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Keyed by the untranslated wizard name, so changing a name in exportFormats leaves choices saved
// under the old name unreadable; exportFormatInfo throws for a format missing from that list.
QString formatKey(ExportFileFormat format) {
    return exportFormatInfo(format).name;
}

// A linear search over the wizard's list; an empty or unknown key gives nothing.
std::optional<ExportFileFormat> formatOfKey(const QString& key) {
    for (const ExportFormatInfo& info : exportFormats())
        if (info.name == key)
            return info.format;
    return std::nullopt;
}

} // namespace

QByteArray ExportChoices::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("format"), formatKey(format));
    json.insert(QStringLiteral("fields"), QJsonArray::fromStringList(fields));
    // Only these two spellings are written; fromJson reads anything other than "windows-1252" as
    // UTF-8.
    json.insert(QStringLiteral("encoding"),
                options.encoding == TextEncoding::Utf8 ? "utf-8" : "windows-1252");
    json.insert(QStringLiteral("byteOrderMark"), options.byteOrderMark);
    json.insert(QStringLiteral("fixedWidth"), options.layout == TextLayout::FixedWidth);
    json.insert(QStringLiteral("delimiter"), QString(options.delimiter));
    // Stored as the enumerator's number, so reordering ScriptDialect changes what saved numbers
    // mean.
    json.insert(QStringLiteral("dialect"), int(options.dialect));
    json.insert(QStringLiteral("ldifBaseDn"), options.ldifBaseDn);
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

std::optional<ExportChoices> ExportChoices::fromJson(const QByteArray& text) {
    // Text that is not JSON, or JSON that is not an object, yields an empty object here; its
    // missing format key then makes the result nothing.
    const QJsonObject json = QJsonDocument::fromJson(text).object();
    const std::optional<ExportFileFormat> format =
        formatOfKey(json.value(QStringLiteral("format")).toString());
    if (!format)
        return std::nullopt;
    ExportChoices choices;
    choices.format = *format;
    for (const QJsonValue& field : json.value(QStringLiteral("fields")).toArray())
        choices.fields << field.toString();
    ExportOptions& options = choices.options;
    options.encoding = json.value(QStringLiteral("encoding")).toString() == QLatin1String("windows-1252")
                           ? TextEncoding::Windows1252
                           : TextEncoding::Utf8;
    // A missing key means a mark is written.
    options.byteOrderMark = json.value(QStringLiteral("byteOrderMark")).toBool(true);
    options.layout =
        json.value(QStringLiteral("fixedWidth")).toBool() ? TextLayout::FixedWidth : TextLayout::Delimited;
    const QString delimiter = json.value(QStringLiteral("delimiter")).toString();
    // Only the first character of the stored delimiter is used; an empty or missing one becomes a
    // comma.
    options.delimiter = delimiter.isEmpty() ? QLatin1Char(',') : delimiter.front();
    const int dialect = json.value(QStringLiteral("dialect")).toInt(int(ScriptDialect::Sqlite));
    // A missing key, or a number outside 0 to Sqlite's number, falls back to Sqlite.
    options.dialect = dialect >= 0 && dialect <= int(ScriptDialect::Sqlite) ? ScriptDialect(dialect)
                                                                            : ScriptDialect::Sqlite;
    // A missing base DN keeps the default that a freshly made ExportOptions holds.
    options.ldifBaseDn = json.value(QStringLiteral("ldifBaseDn")).toString(options.ldifBaseDn);
    return choices;
}
