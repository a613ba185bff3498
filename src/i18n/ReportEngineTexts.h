#pragma once

#include "i18n/IniFile.h"

#include <QSet>
#include <QTranslator>

class LanguageName;

// The report engine's own texts (its preview, print and page setup, the designer, their property
// hints and messages) in one of the six languages the program carries them for. They come with
// the program, not from the language files: under any other language the engine stays English,
// whatever that language's constants file says.
class ReportEngineTexts : public QTranslator {
public:
    // The table of the language; an empty one for a language the program has no table for.
    explicit ReportEngineTexts(const LanguageName& language, QObject* parent = nullptr);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

    // ":/i18n/ReportEngine.<language>": sections are classes, keys the English texts written as
    // the constants file writes them, values the translations.
    static QString tablePath(const LanguageName& language);
    // The classes that make up the engine, from the catalogue made at build time.
    static const QSet<QString>& contexts();
    static bool isEngineContext(const char* context);

private:
    IniFile table_;
};
