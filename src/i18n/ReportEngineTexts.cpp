/*
 * Serves the report engine's texts from a table bundled in the program's resources, read once in
 * the constructor into an IniFile. translate looks a text up by its context (the engine class) and
 * a key built from the English source text and its disambiguation. contexts reads the build-time
 * catalogue of engine classes once per run and keeps it, so isEngineContext stays cheap on every
 * call.
 */
#include "i18n/ReportEngineTexts.h"

#include "i18n/LanguageFileTranslator.h"
#include "i18n/LanguageName.h"
#include "i18n/LanguageSession.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

ReportEngineTexts::ReportEngineTexts(const LanguageName& language, QObject* parent) : QTranslator(parent) {
    // A language without its own texts leaves table_ empty, so isEmpty reports true.
    if (!language.hasOwnTexts())
        return;
    QFile file(tablePath(language));
    // A table that cannot be opened also leaves table_ empty, and no error is raised.
    if (file.open(QIODevice::ReadOnly))
        table_.parse(QString::fromUtf8(file.readAll()));
}

QString ReportEngineTexts::tablePath(const LanguageName& language) {
    return QStringLiteral(":/i18n/ReportEngine.") + language.text();
}

const QSet<QString>& ReportEngineTexts::contexts() {
    // A static local built by the lambda on the first call. Every later call returns the same set,
    // which stays empty if the catalogue could not be read.
    static const QSet<QString> names = [] {
        QSet<QString> found;
        QFile file(QStringLiteral(":/i18n/report-engine-catalogue.json"));
        if (file.open(QIODevice::ReadOnly))
            for (const QString& name : QJsonDocument::fromJson(file.readAll()).object().keys())
                found.insert(name);
        return found;
    }();
    return names;
}

bool ReportEngineTexts::isEngineContext(const char* context) {
    return context && contexts().contains(QString::fromLatin1(context));
}

bool ReportEngineTexts::isEmpty() const {
    return table_.sections().isEmpty();
}

QString ReportEngineTexts::translate(const char* context, const char* sourceText, const char* disambiguation,
                                     int) const {
    // A null context or an empty source text yields an empty string, which QTranslator takes as
    // "no translation".
    if (!context || !sourceText || *sourceText == '\0')
        return {};
    QString key = LanguageFileTranslator::keyOf(QString::fromUtf8(sourceText));
    // The disambiguation follows a "|". For example, "Open" with disambiguation "menu" gives
    // keyOf("Open") + "|" + keyOf("menu").
    if (disambiguation && *disambiguation)
        key += QLatin1Char('|') + LanguageFileTranslator::keyOf(QString::fromUtf8(disambiguation));
    QString text = table_.value(QString::fromLatin1(context), key);
    if (text.isEmpty())
        return {};
    text.replace(QLatin1String("\\n"), QLatin1String("\n")); // line breaks are written as "\n"
    // Both the English source and the translation go to LanguageSession::spacedAs, whose result is
    // returned.
    return LanguageSession::spacedAs(QString::fromUtf8(sourceText), text);
}
