/*
 * Saves an import's choices as compact JSON and reads them back. It also converts field matching
 * between the index form, which points at columns by position, and the saved form, which names
 * columns by title. matchingOf produces the saved form from the current sources. sourcesFor
 * rebuilds index sources for a new column list by starting from FieldMatching::automatic and
 * laying the saved choices over it. fromJson replaces missing or out-of-range values with defaults
 * rather than failing; only an unknown format makes it return nothing.
 */
#include "exchange/ImportChoices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

// None, and any value the switch does not name, is written as "none".
const char* kindKey(FieldSource::Kind kind) {
    switch (kind) {
    case FieldSource::Kind::Column:
        return "column";
    case FieldSource::Kind::Fixed:
        return "fixed";
    case FieldSource::Kind::None:
        break;
    }
    return "none";
}

// Any unknown word reads as None, so a damaged entry leaves the field unmatched.
FieldSource::Kind kindOfKey(const QString& key) {
    if (key == QLatin1String("column"))
        return FieldSource::Kind::Column;
    if (key == QLatin1String("fixed"))
        return FieldSource::Kind::Fixed;
    return FieldSource::Kind::None;
}

// A null character, such as no quote character, is stored as an empty string and read back as
// null; a longer stored string yields only its first character.
QString charKey(QChar c) {
    return c.isNull() ? QString() : QString(c);
}

QChar charOfKey(const QString& key) {
    return key.isEmpty() ? QChar() : key.front();
}

// Enums are stored as their numbers. A missing or non-numeric value gives fallback through toInt,
// and so does a number outside 0 to last, so mode 9 reads as StopAtFirstFailure.
template <typename Enum> Enum enumOf(const QJsonValue& value, Enum fallback, Enum last) {
    const int number = value.toInt(int(fallback));
    return number >= 0 && number <= int(last) ? Enum(number) : fallback;
}

QJsonObject databaseJson(const DatabaseSourceChoices& database) {
    QJsonObject json;
    json.insert(QStringLiteral("driver"), int(database.driver));
    json.insert(QStringLiteral("file"), database.file);
    json.insert(QStringLiteral("host"), database.host);
    json.insert(QStringLiteral("port"), database.port);
    json.insert(QStringLiteral("databaseName"), database.databaseName);
    json.insert(QStringLiteral("userName"), database.userName);
    json.insert(QStringLiteral("query"), database.query);
    return json; // never the password
}

DatabaseSourceChoices databaseOfJson(const QJsonObject& json) {
    DatabaseSourceChoices database;
    database.driver = enumOf(json.value(QStringLiteral("driver")), DatabaseSourceChoices::Driver::Sqlite,
                             DatabaseSourceChoices::Driver::Odbc);
    database.file = json.value(QStringLiteral("file")).toString();
    database.host = json.value(QStringLiteral("host")).toString();
    database.port = json.value(QStringLiteral("port")).toInt(database.port);
    database.databaseName = json.value(QStringLiteral("databaseName")).toString();
    database.userName = json.value(QStringLiteral("userName")).toString();
    database.query = json.value(QStringLiteral("query")).toString();
    return database;
}

} // namespace

std::vector<FieldChoice> ImportChoices::matchingOf(const std::vector<ImportField>& fields,
                                                   const std::vector<FieldSource>& sources,
                                                   const QStringList& columns) {
    std::vector<FieldChoice> matching;
    // Fields and sources are paired by index, and extra entries in the longer list are ignored; a
    // column index outside columns gives an empty title through QStringList::value.
    for (std::size_t f = 0; f < fields.size() && f < sources.size(); ++f) {
        const FieldSource& source = sources[f];
        matching.push_back(
            {fields[f].field, source.kind,
             source.kind == FieldSource::Kind::Column ? columns.value(source.column) : QString(),
             source.kind == FieldSource::Kind::Fixed ? source.fixedValue : QString()});
    }
    return matching;
}

std::vector<FieldSource> ImportChoices::sourcesFor(const std::vector<ImportField>& fields,
                                                   const QStringList& columns) const {
    // Automatic matching is the base, so fields with no saved choice keep what it finds.
    std::vector<FieldSource> sources = FieldMatching::automatic(fields, columns);
    for (std::size_t f = 0; f < fields.size(); ++f) {
        // Saved choices are matched to fields by name without regard to case; the first saved
        // choice with that name wins.
        const auto saved = std::find_if(matching.begin(), matching.end(), [&](const FieldChoice& choice) {
            return choice.field.compare(fields[f].field, Qt::CaseInsensitive) == 0;
        });
        if (saved == matching.end())
            continue;
        switch (saved->kind) {
        case FieldSource::Kind::Column: {
            // The saved column is found again by its exact title, so a file with reordered columns
            // still matches. When the title is gone, the field is left unmatched instead of
            // falling back to the automatic match.
            const int column = int(columns.indexOf(saved->column));
            sources[f] = column >= 0 ? FieldSource{FieldSource::Kind::Column, column, {}} : FieldSource{};
            break;
        }
        case FieldSource::Kind::Fixed:
            sources[f] = {FieldSource::Kind::Fixed, -1, saved->fixedValue};
            break;
        case FieldSource::Kind::None:
            sources[f] = {};
            break;
        }
    }
    return sources;
}

QByteArray ImportChoices::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("format"), importFormatInfo(source.format).key);
    json.insert(QStringLiteral("path"), source.path);
    json.insert(QStringLiteral("part"), source.part);
    json.insert(QStringLiteral("headerRow"), source.layout.headerRow);
    json.insert(QStringLiteral("skipRows"), source.layout.skipRows);
    json.insert(QStringLiteral("fixedWidth"), source.fixedWidth);
    QJsonArray starts;
    for (const int start : source.columnStarts)
        starts.append(start);
    json.insert(QStringLiteral("columnStarts"), starts);
    json.insert(QStringLiteral("delimiter"), charKey(source.delimiter));
    json.insert(QStringLiteral("quote"), charKey(source.quote));
    // Only Utf8 is written as "utf-8"; every other encoding is written as "windows-1252".
    json.insert(QStringLiteral("encoding"), source.encoding == TextEncoding::Utf8
                                                ? QStringLiteral("utf-8")
                                                : QStringLiteral("windows-1252"));
    json.insert(QStringLiteral("database"), databaseJson(source.database));
    QJsonArray fields;
    for (const FieldChoice& choice : matching) {
        QJsonObject field;
        field.insert(QStringLiteral("field"), choice.field);
        field.insert(QStringLiteral("kind"), QString::fromLatin1(kindKey(choice.kind)));
        field.insert(QStringLiteral("column"), choice.column);
        field.insert(QStringLiteral("fixedValue"), choice.fixedValue);
        fields.append(field);
    }
    json.insert(QStringLiteral("matching"), fields);
    json.insert(QStringLiteral("dates"), int(dates));
    json.insert(QStringLiteral("mode"), int(mode));
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

std::optional<ImportChoices> ImportChoices::fromJson(const QByteArray& text) {
    // Text that is not a JSON object yields an empty object, so every key below is read as
    // missing.
    const QJsonObject json = QJsonDocument::fromJson(text).object();
    const ImportFormatInfo* format = importFormatOfKey(json.value(QStringLiteral("format")).toString());
    // The format is the only required value: when importFormatOfKey finds nothing for the stored
    // key, no choices are returned.
    if (!format)
        return std::nullopt;
    ImportChoices choices;
    ImportSourceChoices& source = choices.source;
    source.format = format->format;
    source.path = json.value(QStringLiteral("path")).toString();
    source.part = json.value(QStringLiteral("part")).toString();
    // A missing headerRow means the file has a header row, and a negative skipRows is raised to 0.
    source.layout.headerRow = json.value(QStringLiteral("headerRow")).toBool(true);
    source.layout.skipRows = std::max(0, json.value(QStringLiteral("skipRows")).toInt());
    source.fixedWidth = json.value(QStringLiteral("fixedWidth")).toBool();
    // Only positive column starts are kept; zero, negative and non-numeric entries are dropped.
    for (const QJsonValue& start : json.value(QStringLiteral("columnStarts")).toArray())
        if (start.toInt() > 0)
            source.columnStarts << start.toInt();
    // The "," and '"' defaults apply only when the key is missing or not a string; a saved empty
    // string restores no delimiter or no quote.
    source.delimiter = charOfKey(json.value(QStringLiteral("delimiter")).toString(QStringLiteral(",")));
    source.quote = charOfKey(json.value(QStringLiteral("quote")).toString(QStringLiteral("\"")));
    // Anything but "windows-1252", including a missing key, reads as Utf8.
    source.encoding = json.value(QStringLiteral("encoding")).toString() == QLatin1String("windows-1252")
                          ? TextEncoding::Windows1252
                          : TextEncoding::Utf8;
    source.database = databaseOfJson(json.value(QStringLiteral("database")).toObject());
    for (const QJsonValue& value : json.value(QStringLiteral("matching")).toArray()) {
        const QJsonObject field = value.toObject();
        // Saved entries are kept as written, even with unknown fields or columns; sourcesFor
        // settles them against the actual fields and columns.
        choices.matching.push_back({field.value(QStringLiteral("field")).toString(),
                                    kindOfKey(field.value(QStringLiteral("kind")).toString()),
                                    field.value(QStringLiteral("column")).toString(),
                                    field.value(QStringLiteral("fixedValue")).toString()});
    }
    choices.dates = enumOf(json.value(QStringLiteral("dates")), ImportValue::DateFormat::Fixed,
                           ImportValue::DateFormat::Iso);
    choices.mode = enumOf(json.value(QStringLiteral("mode")), ImportRun::Mode::StopAtFirstFailure,
                          ImportRun::Mode::CheckOnly);
    return choices;
}
