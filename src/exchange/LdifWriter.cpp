/*
 * Writes an ExportTable as LDIF: a "version: 1" head, one entry per row, and no tail. Entries maps
 * the columns to attribute names once in its constructor and records every key it hands out, so
 * the " (2)" suffixes follow the order in which entry is called. Each entry gets a DN built from
 * the row key, two object classes, cn, and then a line for each non-NULL column. attributeLine
 * uses isSafe to choose plain or base64 form and folds lines longer than 76 characters.
 */
#include "exchange/LdifWriter.h"

#include "exchange/ExportNames.h"
#include "exchange/ExportText.h"
#include "exchange/ExportTextFile.h"

#include <QSet>

namespace {

const QString lineEnd = QStringLiteral("\r\n");
constexpr qsizetype longestLine = 76;

// A line of at most 76 characters, longer ones folded onto lines that start with a blank.
QString folded(const QString& line) {
    QString out = line.left(longestLine) + lineEnd;
    // Continuation lines are a blank plus 75 characters, so they are also 76 wide. A 200-character
    // line becomes 76, 1+75 and 1+49 characters.
    for (qsizetype at = longestLine; at < line.size(); at += longestLine - 1)
        out += QLatin1Char(' ') + line.mid(at, longestLine - 1) + lineEnd;
    return out;
}

// Whether LDIF can carry the value as it is (its SAFE-STRING); otherwise it goes in base64.
bool isSafe(const QString& value) {
    // NUL, non-ASCII, CR and LF anywhere force base64.
    for (const QChar c : value)
        if (c.unicode() == 0 || c.unicode() > 0x7F || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    // An empty value is written plainly, as "name: " with nothing after it.
    if (value.isEmpty())
        return true;
    const QChar first = value.front();
    // A leading blank, colon or '<', or a trailing blank, would be read otherwise, so such values
    // go to base64.
    return first != QLatin1Char(' ') && first != QLatin1Char(':') && first != QLatin1Char('<') &&
           value.back() != QLatin1Char(' ');
}

QString attributeLine(const QString& name, const QString& value) {
    if (isSafe(value))
        return folded(name + QStringLiteral(": ") + value);
    // The base64 encodes the UTF-8 bytes, so non-ASCII text survives.
    return folded(name + QStringLiteral(":: ") + QString::fromLatin1(value.toUtf8().toBase64()));
}

// An attribute value as a DN holds it (RFC 4514).
QString rdnValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c.unicode() == 0) {
            out += QLatin1String("\\00");
            continue;
        }
        const bool special = QStringLiteral("\"+,;<>\\=").contains(c);
        const bool edgeBlank = c == QLatin1Char(' ') && (i == 0 || i == value.size() - 1);
        // "Smith, J" becomes "Smith\, J". A leading '#' or blank and a trailing blank are escaped
        // too, and NUL becomes "\00".
        if (special || edgeBlank || (i == 0 && c == QLatin1Char('#')))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

class Entries {
public:
    Entries(const ExportTable& table, const ExportOptions& options)
        : table_(table), baseDn_(options.ldifBaseDn) {
        QStringList names;
        for (const ExportColumn& column : table.columns())
            names << ExportNames::ldapAttribute(column.field);
        // Attribute names are made unique without regard to case, and "cn" and "objectClass" are
        // held back for the entry's own lines.
        attributes_ = ExportNames::unique(names, {Qt::CaseInsensitive,
                                                  0,
                                                  QLatin1Char('-'),
                                                  {QStringLiteral("cn"), QStringLiteral("objectClass")}});
    }

    QString entry(int row) {
        const QString key = keyOf(row);
        // The DN carries the escaped key, while the cn line below carries it unescaped.
        QString dn = QStringLiteral("cn=") + rdnValue(key);
        // With no base DN, the DN is only "cn=<key>".
        if (!baseDn_.isEmpty())
            dn += QLatin1Char(',') + baseDn_;
        // Each entry starts with an empty line, which separates it from the version line or from
        // the entry before it.
        QString ldif = lineEnd + attributeLine(QStringLiteral("dn"), dn) +
                       QStringLiteral("objectClass: top") + lineEnd +
                       QStringLiteral("objectClass: extensibleObject") + lineEnd +
                       attributeLine(QStringLiteral("cn"), key);
        for (int column = 0; column < table_.columnCount(); ++column) {
            const QVariant value = table_.value(row, column);
            // NULL columns get no line. The first column appears both as cn and as its own
            // attribute.
            if (value.isValid())
                ldif +=
                    attributeLine(attributes_.at(column), ExportText::of(value, table_.column(column).type));
        }
        return ldif;
    }

private:
    QString keyOf(int row) {
        // A table with no columns has an empty key for every row, so every row falls back to "row
        // <number>".
        QString key = table_.columnCount() > 0 ? ExportText::of(table_.value(row, 0), table_.column(0).type)
                                               : QString();
        // row counts from 0, so row 0 becomes "row 1".
        if (key.isEmpty())
            key = QStringLiteral("row %1").arg(row + 1);
        const QString wanted = key;
        // Keys are compared case-folded. "R1", "r1" and "R1" become "R1", "r1 (2)" and "R1 (3)",
        // because "R1 (2)" folds to a key already taken.
        for (int number = 2; keys_.contains(key.toCaseFolded()); ++number)
            key = QStringLiteral("%1 (%2)").arg(wanted).arg(number);
        keys_.insert(key.toCaseFolded());
        return key;
    }

    const ExportTable& table_;
    QString baseDn_;
    QStringList attributes_;
    // Case-folded keys of every entry written so far.
    QSet<QString> keys_;
};

} // namespace

bool LdifWriter::write(const ExportTable& table, const ExportOptions& options, const QString& path,
                       const ExportRowProgress& progress, QString* error) const {
    Entries entries(table, options);
    // LDIF needs nothing after the last entry, so there is no tail.
    const TextTableParts parts{
        QStringLiteral("version: 1") + lineEnd, [&](int row) { return entries.entry(row); }, {}};
    return writeTextTable(path, table, progress, parts, error);
}
