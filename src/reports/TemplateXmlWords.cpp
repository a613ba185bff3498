/*
 * Converts colours to and from attribute text. "none" stands for an invalid colour in both
 * directions; any other text goes through QColor's parser, and a text it rejects gives nullopt.
 */
#include "reports/TemplateXmlWords.h"

namespace TemplateXmlWords {

namespace {
const QString noColor = QStringLiteral("none");
}

QString colorText(const QColor& color) {
    if (!color.isValid())
        return noColor;
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

std::optional<QColor> colorOf(const QString& text) {
    if (text == noColor)
        return QColor();
    const QColor color = QColor::fromString(text);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

} // namespace TemplateXmlWords
