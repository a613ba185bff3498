/*
 * Holds the forms and constants files of one run, each read on its first lookup and then kept in
 * memory. text() yields nullopt for a missing or empty value. Callers then use complete(), which
 * puts the built-in text into the in-memory file and marks it changed. save() writes only changed
 * files through LanguageFiles, and line breaks are stored as the two characters "\n" and turned
 * back on reading.
 */
#include "i18n/LanguageSession.h"

#include "i18n/LanguageFileText.h"
#include "i18n/MsgLangRes.h"

#include <QFile>

LanguageSession::LanguageSession(LanguageName language, LanguageFiles files)
    : language_(std::move(language)), files_(std::move(files)) {
    // Under "English" both names stay empty, so isActive() is false and no file is ever opened.
    if (!language_.isEnglish()) {
        forms_.name = LanguageFiles::formsFileName(language_.text());
        constants_.name = LanguageFiles::constantsFileName(language_.text());
    }
}

bool LanguageSession::isActive() const {
    // Only the forms name is checked; both names come from the same language by the same rule, so
    // they are empty together.
    return !forms_.name.isEmpty();
}

QString LanguageSession::unwrap(const QString& value) {
    if (value.size() >= 2 && value.startsWith(QLatin1Char('<')) && value.endsWith(QLatin1Char('>')))
        return value.mid(1, value.size() - 2);
    return value;
}

IniFile& LanguageSession::contents(File& file) {
    // The file is parsed once. An absent or unreadable file leaves an empty IniFile, which
    // complete() then fills.
    if (!file.contents) {
        file.contents.emplace();
        QFile source(files_.readPath(file.name));
        if (!file.name.isEmpty() && source.open(QIODevice::ReadOnly))
            file.contents->parse(LanguageFileText::decode(source.readAll()));
    }
    return *file.contents;
}

std::optional<QString> LanguageSession::text(File& file, const QString& section, const QString& key) {
    if (!isActive())
        return std::nullopt;
    const QString value = contents(file).value(section, key);
    if (value.isEmpty())
        return std::nullopt;
    return unwrap(value);
}

void LanguageSession::complete(File& file, const QString& section, const QString& key,
                               const QString& builtIn) {
    if (!isActive())
        return;
    IniFile& ini = contents(file);
    if (!ini.value(section, key).isEmpty())
        return;
    // Line breaks cannot stand in an INI value; they are kept as the two characters "\n".
    QString written = builtIn;
    written.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    // This is reached only with an empty stored value, so it holds just when the built-in text is
    // empty too and the key is already present.
    if (ini.hasKey(section, key) && ini.value(section, key) == written)
        return; // an element with no text of its own: already written, nothing to add
    ini.setValue(section, key, written);
    file.changed = true;
}

std::optional<QString> LanguageSession::formText(const QString& section, const QString& key) {
    std::optional<QString> value = text(forms_, section, key);
    if (value)
        value->replace(QLatin1String("\\n"), QLatin1String("\n"));
    return value;
}

std::optional<QString> LanguageSession::constantText(const QString& section, const QString& key) {
    std::optional<QString> value = text(constants_, section, key);
    if (value)
        value->replace(QLatin1String("\\n"), QLatin1String("\n"));
    return value;
}

void LanguageSession::completeForm(const QString& section, const QString& key, const QString& builtIn) {
    complete(forms_, section, key, builtIn);
}

void LanguageSession::completeConstant(const QString& section, const QString& key, const QString& builtIn) {
    complete(constants_, section, key, builtIn);
}

void LanguageSession::loadMessages(MsgLangRes& table, const QString& section) {
    if (!isActive())
        return;
    for (const QString& key : table.keys()) {
        if (const std::optional<QString> translated = constantText(section, key))
            table.setText(key, *translated);
        else
            completeConstant(section, key, table.text(key));
    }
}

bool LanguageSession::save() {
    bool written = true;
    // Only changed files are written, and changed is set only after contents() ran. A failed write
    // keeps the flag, so a later save() tries again.
    for (File* file : {&forms_, &constants_}) {
        if (!file->changed)
            continue;
        if (files_.write(*file->contents, file->name))
            file->changed = false;
        else
            written = false;
    }
    return written;
}

QString LanguageSession::spacedAs(const QString& english, const QString& translated) {
    qsizetype lead = 0;
    while (lead < english.size() && english.at(lead).isSpace())
        ++lead;
    qsizetype trail = 0;
    // The trailing count stops at the leading blanks, so an all-blank text is counted once: "  "
    // gives lead 2 and trail 0.
    while (trail < english.size() - lead && english.at(english.size() - 1 - trail).isSpace())
        ++trail;
    return english.left(lead) + translated.trimmed() + english.right(trail);
}
