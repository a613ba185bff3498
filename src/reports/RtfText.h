#pragma once

#include <QByteArray>
#include <QStringView>

namespace RtfText {

// Text as RTF shows it literally: "\", "{" and "}" escaped, a tab as \tab, a line break as
// \line, other control characters left out. A character beyond ASCII is written as its UTF-16
// unit in a group of its own, with the Latin-1 letter (which code page 1252 shares) or "?" for
// readers that know no Unicode; the group keeps readers from running the letters after it into
// the control word. The document must declare \uc1.
QByteArray escaped(QStringView text);

} // namespace RtfText
