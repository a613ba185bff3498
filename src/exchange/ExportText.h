#pragma once

#include "engine/TableCatalogue.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// Values as exports write them in text, the same on every workstation whatever its regional
// settings: dates "M/D/YYYY" with a time "H:MM:SS" only when it is not midnight, numbers with
// "." before the decimals, money with "$" and two decimals, Booleans "True" and "False", zero as
// "0", NULL as nothing.
namespace ExportText {

// Whether numbers carry "," between thousands: documents people read (HTML, RTF, Word, PDF) do;
// files that programs read back (delimited text, SQL, XML, JSON, ...) do not.
enum class Grouping { None, Thousands };

QString date(const QDateTime& moment);
QString number(double value, Grouping grouping = Grouping::None);
QString whole(qlonglong value, Grouping grouping = Grouping::None);
QString money(double value, Grouping grouping = Grouping::None);
QString boolean(bool value);

// A value of a column of the type given, in the text above.
QString of(const QVariant& value, ColumnType type, Grouping grouping = Grouping::None);

} // namespace ExportText
