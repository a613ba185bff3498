/*
 * Lays text out on a 1×1 image set to a fixed resolution, so widths and heights come out in page
 * units whatever device later draws them. fit looks the result up in a cache keyed by font, box
 * size, wrap, alignment and text. On a miss, fitAtOrigin resolves the family, breaks the prepared
 * text into lines, keeps those the box's height allows and places their baselines at the origin.
 * fit then moves them to the box.
 */
#include "reports/TextFitter.h"

#include "reports/FontTwins.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

namespace {

// One device pixel is one hundredth of a millimetre (2540 dpi), so measures come out in page units.
constexpr int referenceDotsPerMetre = 100000;

struct BrokenLine {
    QString text;
    double width = 0;
};

// CR LF is replaced first so that it gives one break, not two. Each remaining break then becomes a
// blank for SingleLine, or else Unicode's line separator, which QTextLayout takes as a forced
// break. For example, "a\r\nb" becomes "a b" on a single line.
QString prepared(const QString& text, TextWrap wrap) {
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QChar lineBreak = wrap == TextWrap::SingleLine ? QChar(u' ') : QChar(QChar::LineSeparator);
    result.replace(QLatin1Char('\n'), lineBreak).replace(QLatin1Char('\r'), lineBreak);
    return result;
}

// Trailing blanks, the line separator among them, would count in the measured width and push
// right-aligned or centred lines away from their edge.
QString withoutTrailingBlanks(QString text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// Breaks the text into lines no wider than the box; with SingleLine, one line cut at the box's
// edge. Sets cut when letters were left out.
std::vector<BrokenLine> breakLines(const QString& text, const QFont& font, QPaintDevice* device, double width,
                                   TextWrap wrap, bool& cut) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(wrap == TextWrap::Words ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                               : QTextOption::NoWrap);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font, device);
    std::vector<BrokenLine> lines;
    layout.beginLayout();
    // With SingleLine the text holds no breaks and NoWrap is set, so the first line takes all of
    // it and the loop stops after that line.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        int end = line.textStart() + line.textLength();
        if (wrap == TextWrap::SingleLine && line.naturalTextWidth() > width) {
            // xToCursor can return a place whose edge still lies past the width. The loop
            // therefore steps back one cursor position at a time until the kept text fits; at
            // worst nothing is kept.
            end = line.xToCursor(width, QTextLine::CursorBetweenCharacters);
            while (end > line.textStart() && line.cursorToX(end) > width)
                end = layout.previousCursorPosition(end);
            cut = true;
        }
        const QString lineText = withoutTrailingBlanks(text.mid(line.textStart(), end - line.textStart()));
        lines.push_back({lineText, metrics.horizontalAdvance(lineText)});
        if (wrap == TextWrap::SingleLine)
            break;
    }
    layout.endLayout();
    return lines;
}

double horizontalOffset(Qt::Alignment alignment, double room) {
    if (alignment & Qt::AlignRight)
        return room;
    if (alignment & Qt::AlignHCenter)
        return room / 2;
    return 0;
}

double verticalOffset(Qt::Alignment alignment, double room) {
    // A block taller than its box, which happens when only the first line's ascent fits, starts at
    // the top instead of rising above it.
    if (room <= 0)
        return 0;
    if (alignment & Qt::AlignBottom)
        return room;
    if (alignment & Qt::AlignVCenter)
        return room / 2;
    return 0;
}

} // namespace

TextFitter::TextFitter() : m_referenceDevice(1, 1, QImage::Format_ARGB32_Premultiplied) {
    m_referenceDevice.setDotsPerMeterX(referenceDotsPerMetre);
    m_referenceDevice.setDotsPerMeterY(referenceDotsPerMetre);
}

// QFontInfo reports the family the system actually matched for the family FontTwins gives. When
// that differs from the request, ignoring case, one substitution is recorded. The result is cached
// by the requested family, so each request is recorded at most once.
ReportFont TextFitter::resolve(const ReportFont& requested) {
    auto known = m_familyUsed.constFind(requested.family);
    if (known == m_familyUsed.constEnd()) {
        ReportFont twin = requested;
        twin.family = FontTwins::familyFor(requested.family);
        const QString used = QFontInfo(twin.toQFont()).family();
        if (used.compare(requested.family, Qt::CaseInsensitive) != 0)
            m_substitutions.push_back({requested.family, used});
        known = m_familyUsed.insert(requested.family, used);
    }
    ReportFont resolved = requested;
    resolved.family = *known;
    return resolved;
}

FittedText TextFitter::fit(const QString& text, const QRect& box, const ReportFont& font, TextWrap wrap,
                           Qt::Alignment alignment) {
    // Long texts seldom come again; the cache is emptied before it grows large.
    constexpr qsizetype longestKept = 200;
    constexpr qsizetype mostKept = 20000;
    FittedText fitted;
    if (text.size() > longestKept) {
        fitted = fitAtOrigin(text, box.size(), font, wrap, alignment);
    } else {
        const int style = int(font.bold) | int(font.italic) << 1 | int(font.underline) << 2;
        // Bold alone gives style 1 and bold with underline gives 5. A key then reads like
        // "Sans|353|1|1000|500|0|1|Total", with the text after the last separator.
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|")
                                .arg(font.family)
                                .arg(font.pixelSize)
                                .arg(style)
                                .arg(box.width())
                                .arg(box.height())
                                .arg(int(wrap))
                                .arg(int(alignment)) +
                            text;
        auto known = m_fitted.constFind(key);
        if (known == m_fitted.constEnd()) {
            if (m_fitted.size() >= mostKept)
                m_fitted.clear();
            known = m_fitted.insert(key, fitAtOrigin(text, box.size(), font, wrap, alignment));
        }
        fitted = *known;
    }
    // The baselines are moved on the copy, so the cached entry stays at the origin for the next
    // box of the same size.
    for (TextLine& line : fitted.lines)
        line.baseline += box.topLeft();
    return fitted;
}

FittedText TextFitter::fitAtOrigin(const QString& text, const QSize& size, const ReportFont& font,
                                   TextWrap wrap, Qt::Alignment alignment) {
    const QRect box(QPoint(0, 0), size);
    FittedText fitted;
    // The font is resolved before the blank check, so a blank text still records any substitution
    // and returns the font that would draw it.
    fitted.font = resolve(font);
    if (text.trimmed().isEmpty())
        return fitted;

    const QFont qfont = fitted.font.toQFont();
    const QFontMetricsF metrics(qfont, &m_referenceDevice);
    std::vector<BrokenLine> lines =
        breakLines(prepared(text, wrap), qfont, &m_referenceDevice, box.width(), wrap, fitted.clipped);

    const double lineHeight = metrics.ascent() + metrics.descent();
    const double spacing = metrics.lineSpacing();
    // Each line after the first needs one more spacing. With ascent plus descent 400, spacing 460
    // and a box 1300 high, 1 + floor(900 / 460) = 2 lines fit. A box lower than one line keeps
    // that line if its ascent fits; otherwise no line is kept.
    std::size_t fitting =
        lineHeight <= box.height()
            ? 1 + static_cast<std::size_t>(std::floor((box.height() - lineHeight) / spacing))
            : (metrics.ascent() <= box.height() ? 1 : 0);
    if (lines.size() > fitting) {
        lines.resize(fitting);
        fitted.clipped = true;
    }
    if (lines.empty())
        return fitted;

    const double blockHeight = (lines.size() - 1) * spacing + lineHeight;
    const double top = box.top() + verticalOffset(alignment, box.height() - blockHeight) + metrics.ascent();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An empty line is not emitted, but it still takes up its spacing, because each baseline
        // is placed by the line's index.
        if (lines[i].text.isEmpty())
            continue;
        const double x = box.left() + horizontalOffset(alignment, box.width() - lines[i].width);
        const double baseline = top + i * spacing;
        fitted.lines.push_back({lines[i].text, QPoint(qRound(x), qRound(baseline))});
    }
    return fitted;
}
