/*
 * Writes a rendered document as plain text. Each page gives one line, followed by one line per
 * item prefixed with its 1-based page number; font substitutions and outline entries come last.
 * ItemText is visited over each PageItem and writes that kind's fields in a fixed order. Strings
 * are quoted with escapes and colours written as hex names, so each record stays on one line.
 */
#include "reports/DocumentDump.h"

#include <QStringList>

namespace DocumentDump {

namespace {

QString quoted(const QString& text) {
    // The backslash is escaped first; otherwise the backslashes added for quotes and newlines
    // would be doubled again. For example, a"b becomes "a\"b".
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString boxText(const QRect& box) {
    return QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

QString colorText(const QColor& color) {
    // An opaque colour prints as #rrggbb; one with any transparency prints as #aarrggbb.
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// Sides always print in the order L, T, R, B, whatever order the flags were set in: left plus
// bottom gives "LB", and no sides gives "none".
QString edgesText(Qt::Edges edges) {
    QString sides;
    if (edges & Qt::LeftEdge)
        sides += QLatin1Char('L');
    if (edges & Qt::TopEdge)
        sides += QLatin1Char('T');
    if (edges & Qt::RightEdge)
        sides += QLatin1Char('R');
    if (edges & Qt::BottomEdge)
        sides += QLatin1Char('B');
    return sides.isEmpty() ? QStringLiteral("none") : sides;
}

QString fontText(const ReportFont& font) {
    // The family is quoted because it may contain spaces; after the pixel size come only the style
    // flags that are set.
    QString text = quoted(font.family) + QLatin1Char(' ') + QString::number(font.pixelSize);
    if (font.bold)
        text += QLatin1String(" bold");
    if (font.italic)
        text += QLatin1String(" italic");
    if (font.underline)
        text += QLatin1String(" underline");
    return text;
}

struct ItemText {
    QString operator()(const TextItem& item) const {
        QString line = QStringLiteral("text %1 %2").arg(boxText(item.box), fontText(item.font));
        // Black text colour is left out, so only non-default colours show.
        if (item.color != QColor(Qt::black))
            line += QLatin1Char(' ') + colorText(item.color);
        if (item.clipped)
            line += QLatin1String(" clipped");
        // Each laid-out line of text is quoted separately, in order.
        for (const TextLine& textLine : item.lines)
            line += QLatin1Char(' ') + quoted(textLine.text);
        return line;
    }
    QString operator()(const RuleItem& item) const {
        return QStringLiteral("rule %1,%2 -> %3,%4 width %5 %6")
            .arg(item.from.x())
            .arg(item.from.y())
            .arg(item.to.x())
            .arg(item.to.y())
            .arg(item.width)
            .arg(colorText(item.color));
    }
    QString operator()(const RectItem& item) const {
        QString line = QStringLiteral("rect %1 frame %2").arg(boxText(item.box), edgesText(item.frame));
        // The frame's width and colour print only when at least one side is framed; an invalid
        // fill colour prints no fill.
        if (item.frame)
            line += QStringLiteral(" %1 %2").arg(item.frameWidth).arg(colorText(item.frameColor));
        if (item.fill.isValid())
            line += QLatin1String(" fill ") + colorText(item.fill);
        return line;
    }
    QString operator()(const PictureItem& item) const {
        return QStringLiteral("picture %1 #%2").arg(boxText(item.box)).arg(item.pictureId);
    }
};

} // namespace

QString text(const ReportDocument& document) {
    QStringList lines;
    // Pages are numbered from 1 in the output, as in "page 1 800x600 landscape"; any orientation
    // other than landscape prints as portrait.
    for (int p = 0; p < document.pageCount(); ++p) {
        const ReportPage& page = document.page(p);
        const QSize extent = page.extent();
        lines << QStringLiteral("page %1 %2x%3 %4")
                     .arg(p + 1)
                     .arg(extent.width())
                     .arg(extent.height())
                     .arg(page.orientation == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                                     : QStringLiteral("portrait"));
        for (const PageItem& item : page.items)
            lines << QString::number(p + 1) + QLatin1Char(' ') + std::visit(ItemText{}, item);
    }
    for (const FontSubstitution& substitution : document.fontSubstitutions())
        lines
            << QStringLiteral("font %1 -> %2").arg(quoted(substitution.requested), quoted(substitution.used));
    // An entry's page is stored from 0, like p, and so is printed plus one.
    for (const OutlineEntry& entry : document.outline())
        lines << QStringLiteral("outline %1 page %2 top %3")
                     .arg(quoted(entry.text))
                     .arg(entry.page + 1)
                     .arg(entry.top);
    // The output always ends with a newline, so an empty document gives "\n".
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace DocumentDump
