#pragma once

#include <QString>

// Texts made safe for the markup formats. Characters XML 1.0 cannot carry at all (control
// characters other than tab and line breaks, unpaired surrogates) become U+FFFD in both.
namespace MarkupEscape {

// HTML element content: & < > " ' as references; every line break (CR LF, CR or LF) as <br>.
QString html(const QString& text);
// XML element content: & < > as references, CR as &#13; so that a reader's line-end handling
// gives back the very line breaks written.
QString xmlText(const QString& text);
// An XML attribute value in double quotes: as element content, and " plus tab and LF as
// references, which attribute-value normalisation would otherwise turn into blanks.
QString xmlAttribute(const QString& text);

} // namespace MarkupEscape
