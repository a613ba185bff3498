#pragma once

#include <QString>

// Text as workbooks spell it: a character XML cannot hold (a control character) is written
// "_xHHHH_", its UTF-16 code in hex, and an underscore that would otherwise start such a spelling
// as "_x005F_". Excel reads and writes texts so; libxlsxwriter escapes the control characters but
// not such underscores.
namespace XlsxText {
// The text with the characters its "_xHHHH_" spellings stand for.
QString unescaped(const QString& text);
// The text with every underscore that starts an "_xHHHH_" spelling written as "_x005F_", so that
// the text reads back as it is.
QString withEscapedUnderscores(const QString& text);
} // namespace XlsxText
