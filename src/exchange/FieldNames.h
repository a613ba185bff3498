#pragma once

#include <QString>
#include <QStringList>

// Names of fields or variables made from column titles for formats that limit them (dBase: ten
// characters, Paradox: 25, SPSS: 64 bytes). Accents are dropped ("Ünal" -> "Unal"), characters
// other than ASCII letters, digits, '_' and blanks are left out, and a name that is already
// taken, in any letter case, ends in "_1", "_2", ... within the length limit: "Trainee Count"
// and "Trainee Course" make "TRAINEECOU" and "TRAINEEC_1" in dBase.
struct FieldNameRules {
    int maxLength = 10;
    bool upperCase = false;
    QString blank; // what a blank becomes: nothing (dBase), "_" (SPSS), " " (Paradox)
    // Put before a name that would start with a digit, and the whole name of a title without a
    // usable character.
    QString fallbackPrefix = QStringLiteral("F");
    QStringList reservedWords; // names a format forbids, compared ignoring case
};

QStringList fittedFieldNames(const QStringList& titles, const FieldNameRules& rules);
