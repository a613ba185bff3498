/*
 * Pairs import fields with source columns by comparing names reduced to case-folded letters and
 * digits. Each column name is normalized once. The fields are then matched in two passes, first by
 * field name and then by title, and each field takes the first free column whose name is equal.
 */
#include "exchange/FieldMatching.h"

namespace FieldMatching {

QString normalized(const QString& name) {
    QString plain;
    for (const QChar c : name)
        if (c.isLetterOrNumber())
            plain += c.toCaseFolded();
    return plain;
}

std::vector<FieldSource> automatic(const std::vector<ImportField>& fields, const QStringList& sourceColumns) {
    QStringList sources;
    for (const QString& column : sourceColumns)
        sources << normalized(column);
    // A column matched once is skipped by later fields, so two fields that normalize alike get
    // different columns or none.
    std::vector<bool> taken(size_t(sources.size()), false);
    std::vector<FieldSource> matches(fields.size());
    // Field names first, then titles, so that a title never takes the column of another field's name.
    for (const bool byTitle : {false, true}) {
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (matches[f].kind != FieldSource::Kind::None)
                continue;
            const QString wanted = normalized(byTitle ? fields[f].title : fields[f].field);
            // A name made only of blanks or punctuation normalizes to empty; skipping it keeps it
            // from matching a column whose name is also empty.
            if (wanted.isEmpty())
                continue;
            for (int c = 0; c < int(sources.size()); ++c) {
                if (!taken[size_t(c)] && sources[c] == wanted) {
                    matches[f] = {FieldSource::Kind::Column, c, {}};
                    taken[size_t(c)] = true;
                    break;
                }
            }
        }
    }
    return matches;
}

} // namespace FieldMatching
