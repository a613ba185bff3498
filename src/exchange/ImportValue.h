#pragma once

#include "engine/TableCatalogue.h"

#include <QString>
#include <QVariant>
#include <optional>

// A text read from an import source as the value of a column: the fixed formats exports write
// (dates M/D/YYYY with an optional H:MM[:SS], "." decimals with "," between thousands, "$"
// money, True/False) and ISO 8601 dates, whatever the workstation's regional settings. An empty
// text is NULL. Nothing, with the reason, for a text the column's type cannot take.
namespace ImportValue {

struct Result {
    QVariant value;
    QString problem; // empty when the text was read
};

Result of(const QString& text, ColumnType type);

} // namespace ImportValue
