/*
 * Converts between stored values and the text the user sees or types, chosen by the field's Kind
 * and using the default QLocale and the regional short date format. toText gives an empty string
 * for a missing or null value. fromText turns blank date or number input into a null value with ok
 * left true, so emptying a field clears it.
 */
#include "widgets/FieldFormat.h"

#include "i18n/RegionalDates.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace FieldFormat {

QString shortDateFormat() {
    return RegionalDates::shortDateFormat();
}

bool isRightAligned(Kind kind) {
    return kind == Kind::Money || kind == Kind::Number || kind == Kind::Integer;
}

QString toText(Kind kind, const QVariant& value) {
    // Null and invalid values give empty text for every kind.
    if (!value.isValid() || value.isNull())
        return {};
    const QLocale locale;
    switch (kind) {
    case Kind::Date:
        // Dates are stored as date-times; only the date part is shown.
        return locale.toString(value.toDateTime().date(), shortDateFormat());
    case Kind::Money:
        return locale.toCurrencyString(value.toDouble());
    case Kind::Number:
        return locale.toString(value.toDouble(), 'g', 15);
    case Kind::Integer:
        return locale.toString(value.toLongLong());
    case Kind::Text:
    case Kind::Memo:
        break;
    }
    return value.toString();
}

QVariant fromText(Kind kind, const QString& text, bool* ok, QString* hint) {
    *ok = true;
    const QString trimmed = text.trimmed();
    // Text and memo return the untrimmed text, so leading and trailing spaces are kept.
    if (kind == Kind::Text || kind == Kind::Memo)
        return text;
    // A blank date or number field becomes NULL, with ok still true.
    if (trimmed.isEmpty())
        return {};
    const QLocale locale;
    switch (kind) {
    case Kind::Date: {
        const QDate date = locale.toDate(trimmed, shortDateFormat());
        // Stored at midnight, the form that toText reads back through toDateTime.
        if (date.isValid())
            return QDateTime(date, QTime(0, 0));
        *ok = false;
        if (hint)
            *hint = QCoreApplication::translate("FieldFormat", "Type a date like %1.")
                        .arg(locale.toString(QDate::currentDate(), shortDateFormat()));
        return {};
    }
    case Kind::Money:
    case Kind::Number: {
        QString digits = trimmed;
        // Currency symbol and group separators are removed before parsing. In a locale using "$"
        // and ",", "$1,234.50" becomes "1234.50", which parses as 1234.5.
        digits.remove(locale.currencySymbol(QLocale::CurrencySymbol)).remove(locale.groupSeparator());
        const double number = locale.toDouble(digits.trimmed(), ok);
        if (*ok)
            return number;
        if (hint)
            *hint = QCoreApplication::translate("FieldFormat", "Type a number like %1.")
                        .arg(locale.toString(1234.5, 'f', 2));
        return {};
    }
    case Kind::Integer: {
        // toLongLong writes ok itself, so a failed parse leaves ok false for the caller.
        const qlonglong number = locale.toLongLong(trimmed, ok);
        if (*ok)
            return number;
        if (hint)
            *hint = QCoreApplication::translate("FieldFormat", "Type a whole number.");
        return {};
    }
    case Kind::Text:
    case Kind::Memo:
        break;
    }
    return text;
}

} // namespace FieldFormat
