/*
 * Picks a template file by base name and language, or else the built-in layout.
 */
#include "reports/TemplateChoice.h"

#include <QDir>

const QStringList& TemplateChoice::reportLanguages() {
    static const QStringList languages{
        QStringLiteral("English"), QStringLiteral("Spanish"), QStringLiteral("Turkish"),
        QStringLiteral("German"),  QStringLiteral("French"),  QStringLiteral("Italian"),
        QStringLiteral("Russian"),
    };
    return languages;
}

TemplateChoice TemplateChoice::choose(const QString& baseName, const QString& language,
                                      const QString& programFolder) {
    // Exact, case-sensitive match: "german" gives the built-in layout.
    if (!reportLanguages().contains(language, Qt::CaseSensitive))
        return {};
    // E.g. "Employee" and "German" give Reports/Employee.German.fr3 under the program folder.
    const QString name = QStringLiteral("Reports/%1.%2.fr3").arg(baseName, language);
    return {Source::File, QDir(programFolder).filePath(name)};
}
