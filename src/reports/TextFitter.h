#pragma once

#include "reports/ReportDocument.h"

#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

enum class TextWrap {
    Words,     // break between words, inside a word only when it is wider than the box
    SingleLine // the whole text on one line (line breaks read as blanks), cut at the box's edge
};

struct FittedText {
    ReportFont font; // the font as drawn: its family is the one actually found
    std::vector<TextLine> lines;
    bool clipped = false; // text that did not fit was left out
};

// Decides, once for every device, which lines of a text go where in its box. Everything is
// measured on one fixed reference device, never on the screen, printer or PDF it ends up on:
// their text widths differ by a few percent, which would otherwise break lines differently in
// the preview and the PDF. A line is kept only when it lies wholly inside the box; the first
// line alone may hang its descenders below the box, so a box made a little short for its font
// still prints.
class TextFitter {
public:
    TextFitter();

    FittedText fit(const QString& text, const QRect& box, const ReportFont& font, TextWrap wrap,
                   Qt::Alignment alignment);

    // Every family drawn in place of the one asked for, once each, in the order first met.
    const std::vector<FontSubstitution>& fontSubstitutions() const { return m_substitutions; }

private:
    ReportFont resolve(const ReportFont& requested);
    // The text fitted into a box of the size given at the page's origin.
    FittedText fitAtOrigin(const QString& text, const QSize& size, const ReportFont& font, TextWrap wrap,
                           Qt::Alignment alignment);

    QImage m_referenceDevice;
    QHash<QString, QString> m_familyUsed; // by the family asked for
    std::vector<FontSubstitution> m_substitutions;
    // Reports repeat their captions and many values on every row, so fitted texts are kept by
    // everything that decides their lines, the box's size included and its place left out.
    QHash<QString, FittedText> m_fitted;
};
