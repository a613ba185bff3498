#pragma once

#include "engine/TableCatalogue.h"

#include <QVariant>

// Turns values as a driver returns them into the program's types, and normalises values
// before they are stored, so that what is written is exactly what reads back on every
// backend (SQLite returns text for dates, PostgreSQL text for numeric, SQL Server keeps
// datetime to 1/300 s).
namespace ColumnValues {

QMetaType::Type metaType(ColumnType type);

// A driver value converted to the column's type; NULL stays an invalid QVariant.
QVariant fromDatabase(const ColumnDef& column, const QVariant& raw);

// A value about to be stored: converted to the column's type, money to four decimals, date
// and time to whole seconds, empty text to NULL for non-text columns. Throws ValueError.
QVariant normalized(const ColumnDef& column, const QVariant& value);
// A NUL is no character of a text: PostgreSQL cannot store one, and its driver would end the
// statement's values at it. Typed, pasted and imported texts lose theirs.
QString withoutNuls(QString text);

bool isEmpty(const QVariant& value);

} // namespace ColumnValues
