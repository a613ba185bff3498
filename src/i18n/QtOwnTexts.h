#pragma once

class LanguageName;

// Qt's own texts (the buttons of message boxes, the file, colour, font and print dialogs) in one of
// the languages the program carries, from the translations the system's Qt ships. Installed at
// most once per run; a language without them keeps Qt's English.
namespace QtOwnTexts {
// True when Qt's translation of the language was found and installed.
bool install(const LanguageName& language);
} // namespace QtOwnTexts
