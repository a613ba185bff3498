#pragma once

#include "i18n/IniFile.h"
#include "i18n/LanguageFiles.h"
#include "i18n/LanguageName.h"

#include <optional>

class MsgLangRes;

// The language of one run: its two files, read once and completed with every key the windows
// and message tables look up, then written back so that a translator finds every text in them.
// Under "English" nothing is read or written.
class LanguageSession {
public:
    LanguageSession(LanguageName language, LanguageFiles files);

    const LanguageName& language() const { return language_; }
    // False under "English" and for a name that cannot name a file.
    bool isActive() const;

    // A translated text of the forms or the constants file: the value without a surrounding
    // "<" and ">"; nullopt when the key is missing or empty, after which the caller writes the
    // built-in text with complete().
    std::optional<QString> formText(const QString& section, const QString& key);
    std::optional<QString> constantText(const QString& section, const QString& key);
    void completeForm(const QString& section, const QString& key, const QString& builtIn);
    void completeConstant(const QString& section, const QString& key, const QString& builtIn);

    // Each pair of the table, in order, takes the file's text of its key; a key the file lacks
    // keeps its text and is written into the file.
    void loadMessages(MsgLangRes& table, const QString& section);

    // The main window's form texts are loaded: secondary windows follow them from now on.
    void setMainFormsLoaded() { mainFormsLoaded_ = true; }
    bool mainFormsLoaded() const { return mainFormsLoaded_; }

    // Writes each file that gained keys. False when one could not be written; the built-in
    // texts then simply stay in it.
    bool save();

    // "<text>" -> "text"; a text with only one of the two marks stays as written.
    static QString unwrap(const QString& value);
    // An INI value loses the blanks around it: the translation takes the English text's again
    // (" days" -> " Tage").
    static QString spacedAs(const QString& english, const QString& translated);

private:
    struct File {
        QString name;
        std::optional<IniFile> contents;
        bool changed = false;
    };
    IniFile& contents(File& file);
    std::optional<QString> text(File& file, const QString& section, const QString& key);
    void complete(File& file, const QString& section, const QString& key, const QString& builtIn);

    LanguageName language_;
    LanguageFiles files_;
    File forms_;
    File constants_;
    bool mainFormsLoaded_ = false;
};
