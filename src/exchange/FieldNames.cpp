/*
 * Turns column titles into field names a format accepts. Each title is reduced to ASCII letters,
 * digits, underscores and the format's blank, and gets the fallback prefix when it does not start
 * with a letter. It is cut to the length limit, then numbered with a suffix until it matches no
 * earlier name or reserved word, ignoring case.
 */
#include "exchange/FieldNames.h"

#include <QSet>

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The title in the characters the format allows, with a letter first.
QString plainName(const QString& title, const FieldNameRules& rules) {
    // simplified() turns tabs and runs of whitespace into single blanks, and compatibility
    // decomposition splits an accented letter into its base letter and a combining mark that the
    // ASCII filter below drops.
    const QString decomposed = title.simplified().normalized(QString::NormalizationForm_KD);
    QString name;
    for (const QChar c : decomposed) {
        if (isAsciiLetter(c) || isAsciiDigit(c) || c == QLatin1Char('_'))
            name += c;
        else if (c == QLatin1Char(' '))
            name += rules.blank;
    }
    if (rules.upperCase)
        name = name.toUpper();
    if (name.isEmpty() || !isAsciiLetter(name.front()))
        name.prepend(rules.fallbackPrefix);
    return name.left(rules.maxLength).trimmed();
}

} // namespace

QStringList fittedFieldNames(const QStringList& titles, const FieldNameRules& rules) {
    QSet<QString> taken; // upper-cased: names differing only in letter case clash
    for (const QString& word : rules.reservedWords)
        taken.insert(word.toUpper());
    QStringList names;
    for (const QString& title : titles) {
        const QString base = plainName(title, rules);
        QString name = base;
        for (int n = 1; taken.contains(name.toUpper()); ++n) {
            const QString suffix = QStringLiteral("_%1").arg(n);
            // Each try cuts the base again so the suffix fits: with ten characters and
            // "TRAINEECOU" taken, the base keeps eight characters and gives "TRAINEEC_1".
            name = base.left(rules.maxLength - suffix.size()).trimmed() + suffix;
        }
        taken.insert(name.toUpper());
        names << name;
    }
    return names;
}
