/*
 * Helpers for the layout types: unit conversion, line bounds, access to the object variant, band
 * kinds, printed page width and dataset lookup.
 */
#include "reports/ReportTemplate.h"

#include <cmath>

int hundredthsOfMmFromPixels(double pixels) {
    // 96 pixels make an inch of 2540 hundredths, so 1 pixel gives 26 and a 13 pixel font gives
    // 344.
    return static_cast<int>(std::lround(pixels * 2540.0 / 96.0));
}

TemplateBox TemplateLine::bounds() const {
    if (orientation == Qt::Horizontal)
        return {left, top, length, 0};
    return {left, top, 0, length};
}

QString nameOf(const TemplateObject& object) {
    return std::visit([](const auto& o) { return o.name; }, object);
}

QString kindOf(const TemplateObject& object) {
    // In the order of the variant's alternatives.
    static const char* const kinds[] = {"memo", "line", "rectangle", "picture"};
    return QLatin1String(kinds[object.index()]);
}

TemplateBox boundsOf(const TemplateObject& object) {
    return std::visit([](const auto& o) { return o.bounds(); }, object);
}

bool isDataBand(BandKind kind) {
    return kind == BandKind::MasterData || kind == BandKind::DetailData || kind == BandKind::SubDetailData;
}

int TemplatePage::printedWidth() const {
    // A landscape page prints across its paperHeight, which is 29700 for the default sheet.
    return orientation == Qt::Vertical ? paperWidth : paperHeight;
}

const TemplateDataSet* ReportTemplate::dataSet(const QString& name) const {
    for (const TemplateDataSet& set : dataSets) {
        // The first dataset whose name matches exactly, letter case included.
        if (set.name == name)
            return &set;
    }
    return nullptr;
}
