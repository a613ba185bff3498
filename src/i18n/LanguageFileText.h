#pragma once

#include <QByteArray>
#include <QString>

// The text of a language file. Files are UTF-8 (with or without a byte order mark); older
// files written on Windows are in the code page their font character set names ("_FontCharset",
// for example 204 for Cyrillic, 162 for Turkish), else in Windows-1252, so they keep working.
namespace LanguageFileText {
QString decode(const QByteArray& bytes);
// The Windows code page a font character set number stands for; 1252 for any other number.
int codePageOfCharset(int charset);
} // namespace LanguageFileText
