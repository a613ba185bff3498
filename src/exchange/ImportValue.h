#pragma once

#include "engine/TableCatalogue.h"

#include <QString>
#include <QVariant>
#include <optional>

// A text read from an import source as the value of a column: the fixed formats exports write
// (dates M/D/YYYY with an optional H:MM[:SS], "." decimals with "," between thousands, "$"
// money, True/False) and ISO 8601 dates, whatever the workstation's regional settings. An empty
// text is NULL. Nothing, with the reason, for a text the column's type cannot take or a text
// longer than the column holds.
namespace ImportValue {

// How dates are written in the source: the exports' fixed M/D/YYYY, the workstation's own short
// date format, or ISO 8601 only. ISO dates are read with each of them.
enum class DateFormat { Fixed, Workstation, Iso };

struct Result {
    QVariant value;
    QString problem; // empty when the text was read
};

Result of(const QString& text, const ColumnDef& column, DateFormat dates = DateFormat::Fixed);

} // namespace ImportValue
