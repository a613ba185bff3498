/*
 * Spells column names, type names and moments the way export formats need them. unique is the only
 * part with state: it keeps a set of names already taken, seeded with the format's reserved names.
 * Names in that set are compared after case folding when the format ignores case. unique also cuts
 * each name to a UTF-8 byte limit with cutToBytes before numbering it. The other functions are
 * plain text mappings.
 */
#include "exchange/ExportNames.h"

#include <QSet>

namespace ExportNames {

namespace {

// Drops characters from the end until the UTF-8 form fits. A trailing surrogate pair is dropped as
// one unit, so no half character is left. A limit of zero or less means no limit.
QString cutToBytes(QString name, int maxBytes) {
    if (maxBytes <= 0)
        return name;
    while (name.toUtf8().size() > maxBytes)
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    return name;
}

// Folding lets "Name" and "NAME" collide in the taken set when the format ignores case.
QString folded(const QString& name, Qt::CaseSensitivity sensitivity) {
    return sensitivity == Qt::CaseInsensitive ? name.toCaseFolded() : name;
}

// Deliberately ASCII only: QChar::isLetter would also accept letters such as "é", which an LDAP
// name may not hold.
bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// Example, case-insensitive with no limit: "Name", "Name", "NAME" give "Name", "Name_2", "NAME_3".
// The third is not "NAME_2" because that folds to the already taken "name_2".
QStringList unique(const QStringList& names, const Rules& rules) {
    QSet<QString> taken;
    for (const QString& name : rules.reserved)
        taken.insert(folded(name, rules.caseSensitivity));
    QStringList result;
    for (const QString& wanted : names) {
        QString name = cutToBytes(wanted, rules.maxBytes);
        // Each attempt starts again from the full wanted name, not from the last attempt, so
        // suffixes never pile up as "Name_2_3".
        for (int number = 2; taken.contains(folded(name, rules.caseSensitivity)); ++number) {
            const QString suffix = rules.separator + QString::number(number);
            // The suffix's bytes come off the limit. With a 6-byte limit, "Salary" taken and
            // suffix "_2", the name becomes "Sala_2". The room passed to cutToBytes never drops
            // below 1.
            const int room = rules.maxBytes > 0 ? rules.maxBytes - int(suffix.toUtf8().size()) : 0;
            name = cutToBytes(wanted, rules.maxBytes > 0 ? std::max(room, 1) : 0) + suffix;
        }
        // The chosen name is taken as well, so a later name equal to it gets numbered.
        taken.insert(folded(name, rules.caseSensitivity));
        result << name;
    }
    return result;
}

// Example: "1st name" becomes "1st_name", then "_1st_name" because it starts with a digit;
// "xmlData" becomes "_xmlData".
QString xmlName(const QString& text) {
    QString name;
    for (const QChar c : text) {
        const bool fits =
            c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.');
        name += fits ? c : QLatin1Char('_');
    }
    // An empty text gives "_".
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == QLatin1Char('_')) ||
        name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        name.prepend(QLatin1Char('_'));
    return name;
}

// Example: "2nd phone" becomes "2nd-phone", then "x-2nd-phone"; an empty text gives "x-".
QString ldapAttribute(const QString& text) {
    QString name;
    for (const QChar c : text)
        name += isAsciiLetter(c) || isAsciiDigit(c) ? c : QLatin1Char('-');
    if (name.isEmpty() || !isAsciiLetter(name.at(0)))
        name.prepend(QLatin1String("x-"));
    return name;
}

QString typeName(ColumnType type) {
    switch (type) {
    case ColumnType::Text:
        return QStringLiteral("text");
    case ColumnType::Integer:
        return QStringLiteral("integer");
    case ColumnType::SmallInt:
        return QStringLiteral("smallint");
    case ColumnType::Identity:
        return QStringLiteral("identity");
    case ColumnType::Float:
        return QStringLiteral("float");
    case ColumnType::Money:
        return QStringLiteral("money");
    case ColumnType::DateTime:
        return QStringLiteral("datetime");
    case ColumnType::Memo:
        return QStringLiteral("memo");
    case ColumnType::Boolean:
        return QStringLiteral("boolean");
    case ColumnType::Blob:
        return QStringLiteral("blob");
    }
    // Reached only for a value outside the enumerators, which is then spelled as text.
    return QStringLiteral("text");
}

QString isoDateTime(const QDateTime& moment) {
    const bool milliseconds = moment.time().msec() != 0;
    // The moment is formatted as given, with no conversion to UTC.
    return moment.toString(milliseconds ? QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")
                                        : QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

} // namespace ExportNames
