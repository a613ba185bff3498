#pragma once

#include <QString>
#include <QVariant>

// How a value of each kind of field is written for the user and read back from what the
// user typed: dates in the regional short date format (with four-digit years), money with
// currency formatting, numbers in the regional notation.
namespace FieldFormat {

enum class Kind { Text, Memo, Date, Money, Number, Integer };

QString shortDateFormat(); // regional short date format, years with four digits
QString toText(Kind kind, const QVariant& value);
// The typed text as a value; an empty text is NULL. ok is false for text that is no value
// of the kind, and hint then says what is expected.
QVariant fromText(Kind kind, const QString& text, bool* ok, QString* hint = nullptr);
bool isRightAligned(Kind kind);

} // namespace FieldFormat
