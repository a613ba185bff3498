#pragma once

#include <QMutex>
#include <QTranslator>

class LanguageSession;

// The texts the program's classes ask for with tr() (the wizards', the preview's, the designer's,
// their messages), from the constants file: the section is the class, the key is the English text.
// A text the file lacks stays English and is written into the file, for the translator to find.
// Qt's own classes are left to Qt's translations, the report engine's to ReportEngineTexts.
class LanguageFileTranslator : public QTranslator {
public:
    explicit LanguageFileTranslator(LanguageSession& session, QObject* parent = nullptr);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

    // Writes every text of the catalogue ({"Class": ["English text", ...]}, made from the sources
    // at build time) that the constants file lacks, so a translator finds them all at once.
    // False when the catalogue cannot be read.
    bool completeFromCatalogue(const QString& path = QStringLiteral(":/i18n/tr-catalogue.json")) const;

    // The key an English text is kept under. What an INI line cannot hold as it is, is written
    // with a backslash: "=" as "\x3d", a line break as "\n", a leading ";", "#", "[" or blank
    // with one in front.
    static QString keyOf(const QString& text);

private:
    LanguageSession& session_;
    mutable QMutex mutex_; // tr() may be called from a worker thread
};
