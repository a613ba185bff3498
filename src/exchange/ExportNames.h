#pragma once

#include "engine/TableCatalogue.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// How the formats that name columns and types spell them: names each format accepts, made
// unique and cut to its limits, the name of a column type, and a moment in ISO 8601.
namespace ExportNames {

struct Rules {
    Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive; // whether "Name" and "NAME" are two names
    int maxBytes = 0;                                        // of UTF-8; 0 for no limit
    QChar separator = QLatin1Char('_');                      // before the number that makes a name unique
    QStringList reserved;                                    // names the format itself uses
};

// The names in the same order, each cut to the limit and numbered ("Name_2") where an earlier
// name or a reserved one already has it.
QStringList unique(const QStringList& names, const Rules& rules);

// A valid XML element name without a prefix: characters a name cannot hold become '_'; a name
// starting with a digit, '-', '.' or "xml" gets a leading '_'.
QString xmlName(const QString& text);
// A valid LDAP attribute name: an ASCII letter, then ASCII letters, digits and '-'; every other
// character becomes '-'; a name not starting with a letter gets "x-" before it.
QString ldapAttribute(const QString& text);

// "text", "integer", "money", "datetime", ... as the XML and JSON files name column types.
QString typeName(ColumnType type);
// "2024-03-07T08:05:09", with ".zzz" only when there are milliseconds; no time zone.
QString isoDateTime(const QDateTime& moment);

} // namespace ExportNames
