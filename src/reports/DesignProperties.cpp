/*
 * Applies the property panel's optional values to one object. The visit picks the object's kind
 * and assigns only the members that kind has, each from its matching optional; an empty optional
 * leaves the member as it was. Some values map to different members per kind: color is a memo's
 * text colour but a line's colour, and lineWidth is a frame's width or a line's own width.
 */
#include "reports/DesignProperties.h"

namespace {

// T is deduced from both arguments, so each optional's type must match its member's type exactly.
template <typename T> void assign(T& target, const std::optional<T>& value) {
    if (value)
        target = *value;
}

} // namespace

void DesignProperties::applyTo(TemplateObject& object) const {
    std::visit(
        [this](auto& o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, TemplateMemo>) {
                assign(o.font.family, fontFamily);
                assign(o.font.pixelSize, fontPixelSize);
                assign(o.font.bold, bold);
                assign(o.font.italic, italic);
                assign(o.font.underline, underline);
                assign(o.textColor, color);
                assign(o.fillColor, fillColor);
                assign(o.horizontalAlignment, horizontalAlignment);
                assign(o.verticalAlignment, verticalAlignment);
                assign(o.frame.sides, frameSides);
                assign(o.frame.width, lineWidth);
                assign(o.frame.color, frameColor);
                assign(o.singleLine, singleLine);
                assign(o.wordWrap, wordWrap);
                assign(o.hideZeros, hideZeros);
                assign(o.text, text);
            } else if constexpr (std::is_same_v<T, TemplateLine>) {
                // A line takes only a colour and a width; font, fill, frame and text values are
                // ignored for it.
                assign(o.color, color);
                assign(o.width, lineWidth);
            } else if constexpr (std::is_same_v<T, TemplateRectangle>) {
                assign(o.fillColor, fillColor);
                assign(o.frame.sides, frameSides);
                assign(o.frame.width, lineWidth);
                assign(o.frame.color, frameColor);
            } else if constexpr (std::is_same_v<T, TemplatePicture>) {
                assign(o.dataSet, pictureDataSet);
                assign(o.field, pictureField);
            }
        },
        object);
}
