#include "i18n/QtOwnTexts.h"

#include "i18n/LanguageName.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace QtOwnTexts {

bool install(const LanguageName& language) {
    static QTranslator* installed = nullptr;
    if (installed || language.code().isEmpty() || !QCoreApplication::instance())
        return installed != nullptr;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qt_<code>" gathers the translations of every Qt module that has one.
    if (!translator->load(QLocale(language.code()), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace QtOwnTexts
