#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <Qt>
#include <variant>
#include <vector>

// A report layout as plain values: the datasets it reads, its page templates, their bands in
// print order and the objects placed in each band. Every length is an integer number of
// hundredths of a millimetre, so bands stack without drift; layouts drawn in screen pixels
// convert with hundredthsOfMmFromPixels.

// Pixels at 96 per inch, as layouts are drawn, in hundredths of a millimetre, rounded.
int hundredthsOfMmFromPixels(double pixels);

struct TemplateBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const TemplateBox&) const = default;
};

// A dataset the report reads, under the user name its expressions use ("_EmployeeDataSet").
struct TemplateDataSet {
    QString name;
    QStringList fields;

    bool hasField(const QString& field) const { return fields.contains(field); }
    bool operator==(const TemplateDataSet&) const = default;
};

// Lines drawn along some edges of a box.
struct TemplateFrame {
    Qt::Edges sides;
    int width = 26; // one pixel
    QColor color = Qt::black;

    bool operator==(const TemplateFrame&) const = default;
};

struct TemplateFont {
    QString family = QStringLiteral("Arial");
    int pixelSize = 13; // the font's height in pixels, as layouts give it
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const TemplateFont&) const = default;
};

enum class HorizontalAlignment { Left, Center, Right, Justify };
enum class VerticalAlignment { Top, Center, Bottom };

// A text box; its text mixes literal text and bracketed expressions (see MemoText).
struct TemplateMemo {
    QString name;
    TemplateBox box;
    QString text;
    TemplateFont font;
    QColor textColor = Qt::black;
    QColor fillColor; // invalid: transparent
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    TemplateFrame frame;
    bool singleLine = false;
    bool wordWrap = true;
    bool hideZeros = false;

    TemplateBox bounds() const { return box; }
    bool operator==(const TemplateMemo&) const = default;
};

// A horizontal or vertical rule starting at (left, top).
struct TemplateLine {
    QString name;
    int left = 0;
    int top = 0;
    int length = 0;
    Qt::Orientation orientation = Qt::Horizontal;
    int width = 26; // stroke width
    QColor color = Qt::black;

    TemplateBox bounds() const;
    bool operator==(const TemplateLine&) const = default;
};

struct TemplateRectangle {
    QString name;
    TemplateBox box;
    TemplateFrame frame;
    QColor fillColor; // invalid: transparent

    TemplateBox bounds() const { return box; }
    bool operator==(const TemplateRectangle&) const = default;
};

// A picture read from a blob field of a dataset, scaled to its box.
struct TemplatePicture {
    QString name;
    TemplateBox box;
    QString dataSet;
    QString field;

    TemplateBox bounds() const { return box; }
    bool operator==(const TemplatePicture&) const = default;
};

using TemplateObject = std::variant<TemplateMemo, TemplateLine, TemplateRectangle, TemplatePicture>;

QString nameOf(const TemplateObject& object);
// "memo", "line", "rectangle" or "picture": how messages and the file name the object's kind.
QString kindOf(const TemplateObject& object);
TemplateBox boundsOf(const TemplateObject& object);

enum class BandKind { ReportTitle, PageHeader, Header, MasterData, DetailData, SubDetailData, Summary };

bool isDataBand(BandKind kind);

struct TemplateBand {
    BandKind kind = BandKind::MasterData;
    QString name;
    int height = 0;
    QString dataSet;                 // data bands: the dataset whose rows they print
    bool notOnFirstPage = false;     // page header only
    bool newPagePerRow = false;      // master data only
    bool printIfDetailEmpty = false; // master data only
    std::vector<TemplateObject> objects;

    bool operator==(const TemplateBand&) const = default;
};

struct TemplateMargins {
    int left = 1000;
    int top = 1000;
    int right = 1000;
    int bottom = 1000;

    bool operator==(const TemplateMargins&) const = default;
};

// One page template; a report may have several (a portrait part, then a landscape one), each
// starting a new page with its own paper.
struct TemplatePage {
    QString name;
    int paperWidth = 21000; // the sheet as it lies in portrait; orientation turns it
    int paperHeight = 29700;
    Qt::Orientation orientation = Qt::Vertical; // Vertical: portrait, Horizontal: landscape
    TemplateMargins margins;
    std::vector<TemplateBand> bands; // in print order

    // The width of the page as printed, and the part of it between the side margins.
    int printedWidth() const;
    int printableWidth() const { return printedWidth() - margins.left - margins.right; }
    bool operator==(const TemplatePage&) const = default;
};

struct ReportTemplate {
    static constexpr int currentFormatVersion = 1;

    int formatVersion = currentFormatVersion;
    std::vector<TemplateDataSet> dataSets;
    std::vector<TemplatePage> pages;

    // The dataset declared under this user name, or nullptr.
    const TemplateDataSet* dataSet(const QString& name) const;
    bool operator==(const ReportTemplate&) const = default;
};
