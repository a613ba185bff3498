/*
 * Converts values between what a driver returns and the program's types for each catalogue
 * ColumnType. fromDatabase maps a driver value onto one Qt type per column type. normalized
 * applies the storing rules before a write and reports a bad value as ValueError. Both use
 * parseDateTime, which tries several text layouts in turn. metaType gives the same type mapping
 * for callers that need the type without a value.
 */
#include "engine/ColumnValues.h"

#include "engine/ValueError.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace ColumnValues {

QMetaType::Type metaType(ColumnType type) {
    switch (type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return QMetaType::QString;
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
        return QMetaType::Int;
    case ColumnType::Float:
    case ColumnType::Money:
        return QMetaType::Double;
    case ColumnType::DateTime:
        return QMetaType::QDateTime;
    case ColumnType::Boolean:
        return QMetaType::Bool;
    case ColumnType::Blob:
        // Blob leaves the switch and takes QByteArray below.
        break;
    }
    return QMetaType::QByteArray;
}

// Invalid, null and empty-string values count as empty. Zero, false or an empty byte array do not.
bool isEmpty(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().isEmpty();
    return false;
}

namespace {

QDateTime parseDateTime(const QString& text) {
    // Layouts are tried from the strictest. The last try takes only the first ten characters as a
    // date at midnight. A result that is still invalid is left for the caller to refuse.
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
    return dt;
}

} // namespace

QVariant fromDatabase(const ColumnDef& column, const QVariant& raw) {
    if (!raw.isValid() || raw.isNull())
        return {};
    switch (column.type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return raw.toString();
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
        // toInt gives 0 for a value that does not convert.
        return raw.toInt();
    case ColumnType::Float:
    case ColumnType::Money:
        return raw.toDouble();
    case ColumnType::DateTime:
        // The program works in the workstation's local time, whatever the driver hands over.
        if (raw.typeId() == QMetaType::QDateTime)
            return raw.toDateTime().toLocalTime();
        if (raw.typeId() == QMetaType::QDate)
            return QDateTime(raw.toDate(), QTime(0, 0));
        return parseDateTime(raw.toString());
    case ColumnType::Boolean:
        // A boolean given as text is true only for "1", "t" or "true" in any letter case; any
        // other text is false.
        if (raw.typeId() == QMetaType::QString)
            return raw.toString() == QLatin1String("1") ||
                   raw.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                   raw.toString() == QLatin1String("t");
        return raw.toBool();
    case ColumnType::Blob:
        break;
    }
    return raw.toByteArray();
}

QString withoutNuls(QString text) {
    text.remove(QChar(0));
    return text;
}

QVariant normalized(const ColumnDef& column, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    const bool text = value.typeId() == QMetaType::QString;
    // In a non-text column, empty text becomes NULL before any conversion, so a cleared field
    // stores NULL instead of failing as a number. Text and Memo columns keep the empty string.
    if (text && value.toString().isEmpty() && column.type != ColumnType::Text &&
        column.type != ColumnType::Memo)
        return {};
    switch (column.type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return withoutNuls(value.toString());
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity: {
        bool ok = false;
        // Text is trimmed, then parsed as 64 bits, so an out-of-range value reaches the range
        // check instead of failing as not a number. For example, "40000" for a SmallInt parses and
        // then fails because 40000 > 32767.
        const qlonglong number = text ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
        if (!ok)
            throw ValueError(QStringLiteral("'%1' is not a valid whole number for field '%2'.")
                                 .arg(value.toString(), column.name));
        // SmallInt is held to 16 bits; Integer and Identity are held to the range of int, so the
        // int() cast below cannot overflow.
        const qlonglong low = column.type == ColumnType::SmallInt ? -32768 : std::numeric_limits<int>::min();
        const qlonglong high = column.type == ColumnType::SmallInt ? 32767 : std::numeric_limits<int>::max();
        if (number < low || number > high)
            throw ValueError(
                QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4.")
                    .arg(number)
                    .arg(column.name)
                    .arg(low)
                    .arg(high));
        return int(number);
    }
    case ColumnType::Float:
    case ColumnType::Money: {
        bool ok = false;
        double number = text ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            throw ValueError(QStringLiteral("'%1' is not a valid number for field '%2'.")
                                 .arg(value.toString(), column.name));
        if (column.type == ColumnType::Money)
            number = std::round(number * 10000.0) / 10000.0;
        return number;
    }
    case ColumnType::DateTime: {
        QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                       : text                             ? parseDateTime(value.toString())
                                                          : value.toDateTime();
        if (!dt.isValid())
            throw ValueError(QStringLiteral("'%1' is not a valid date for field '%2'.")
                                 .arg(value.toString(), column.name));
        const QTime t = dt.time();
        // Milliseconds are dropped, so 10:15:30.250 is stored as 10:15:30 and reads back the same.
        dt.setTime(QTime(t.hour(), t.minute(), t.second()));
        return dt;
    }
    case ColumnType::Boolean:
        return value.toBool();
    case ColumnType::Blob:
        break;
    }
    return value.toByteArray();
}

} // namespace ColumnValues
