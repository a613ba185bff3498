#include "i18n/QtOwnTexts.h"

#include "i18n/LanguageName.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace QtOwnTexts {

bool install(const LanguageName& language) {
    // One language per run; a later call for another language (tests, tours) replaces it.
    static QTranslator* installed = nullptr;
    static QString installedCode;
    if (language.code().isEmpty() || !QCoreApplication::instance())
        return installed != nullptr;
    if (installed && installedCode == language.code())
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qt_<code>" gathers the translations of every Qt module that has one.
    if (!translator->load(QLocale(language.code()), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return installed != nullptr;
    }
    delete installed; // also takes it out of the application's translators
    QCoreApplication::installTranslator(translator);
    installed = translator;
    installedCode = language.code();
    return true;
}

} // namespace QtOwnTexts
