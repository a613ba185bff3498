#pragma once

#include "reports/ReportTemplate.h"

#include <QColor>
#include <QString>
#include <optional>

// What the property panel sets on a selection: only the values given change, and each object
// takes those its kind has (a line has no font; a rectangle no text).
struct DesignProperties {
    std::optional<QString> fontFamily;
    std::optional<int> fontPixelSize; // see DesignUnits for points
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<QColor> color;     // a memo's text, a line's stroke
    std::optional<QColor> fillColor; // memos and rectangles; invalid: transparent
    std::optional<HorizontalAlignment> horizontalAlignment;
    std::optional<VerticalAlignment> verticalAlignment;
    std::optional<Qt::Edges> frameSides;
    std::optional<int> lineWidth; // a frame's lines, a line's stroke
    std::optional<QColor> frameColor;
    std::optional<bool> singleLine;
    std::optional<bool> wordWrap;
    std::optional<bool> hideZeros;
    std::optional<QString> text;
    std::optional<QString> pictureDataSet;
    std::optional<QString> pictureField;

    // Sets what is given on the object.
    void applyTo(TemplateObject& object) const;
};
