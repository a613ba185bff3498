/*
 * Answers questions about a language setting by exact, case-sensitive comparison with "English"
 * and with the six names of withOwnTexts().
 */
#include "i18n/LanguageName.h"

LanguageName::LanguageName(QString name) : name_(std::move(name)) {}

bool LanguageName::isEnglish() const {
    return name_ == QLatin1String("English");
}

const QStringList& LanguageName::withOwnTexts() {
    static const QStringList names{QStringLiteral("Spanish"), QStringLiteral("Turkish"),
                                   QStringLiteral("German"),  QStringLiteral("French"),
                                   QStringLiteral("Italian"), QStringLiteral("Russian")};
    return names;
}

bool LanguageName::hasOwnTexts() const {
    return withOwnTexts().contains(name_, Qt::CaseSensitive);
}

QString LanguageName::code() const {
    static const QStringList codes{QStringLiteral("es"), QStringLiteral("tr"), QStringLiteral("de"),
                                   QStringLiteral("fr"), QStringLiteral("it"), QStringLiteral("ru")};
    const qsizetype index = withOwnTexts().indexOf(name_);
    // The codes follow withOwnTexts() position by position, so "Russian" at index 5 gives "ru";
    // the two lists must stay in step.
    return index < 0 ? QString() : codes[index];
}
