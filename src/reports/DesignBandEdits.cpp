/*
 * Builds one DesignChange per band edit on a copy through DesignChangeBuilder; the template passed
 * in is never modified. add names the band with DesignNames::unique, applies options through
 * setOptions, and inserts the band at the requested position or at a default position by print
 * rank. remove and change on a band that cannot be found give an empty change, which
 * DesignDocument::apply refuses.
 */
#include "reports/DesignBandEdits.h"

#include <QCoreApplication>
#include <algorithm>

namespace DesignBandEdits {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ReportDesigner", text);
}

// The order bands of each kind print in on a page.
int printRank(BandKind kind) {
    switch (kind) {
    case BandKind::ReportTitle:
        return 0;
    case BandKind::PageHeader:
        return 1;
    case BandKind::Header:
        return 2;
    case BandKind::MasterData:
        return 3;
    case BandKind::DetailData:
        return 4;
    case BandKind::SubDetailData:
        return 5;
    case BandKind::Summary:
        return 6;
    }
    // Reached only for values outside the enumerators, which then rank with Summary.
    return 6;
}

// Returns the index after the last band whose rank is at most the new kind's. Bands [ReportTitle,
// MasterData, Summary] give 1 for a PageHeader and 2 for a DetailData. A kind equal to an existing
// one goes after it.
int defaultPosition(const TemplatePage& page, BandKind kind) {
    int position = 0;
    for (size_t i = 0; i < page.bands.size(); ++i)
        if (printRank(page.bands[i].kind) <= printRank(kind))
            position = int(i) + 1;
    return position;
}

void setOptions(TemplateBand& band, const BandOptions& options) {
    band.kind = options.kind;
    // A negative height is stored as 0.
    band.height = std::max(options.height, 0);
    // The dataset is kept only for kinds isDataBand accepts; every flag below is likewise forced
    // false unless the kind is the one that uses it.
    band.dataSet = isDataBand(options.kind) ? options.dataSet : QString();
    band.notOnFirstPage = options.kind == BandKind::PageHeader && options.notOnFirstPage;
    band.newPagePerRow = options.kind == BandKind::MasterData && options.newPagePerRow;
    band.printIfDetailEmpty = options.kind == BandKind::MasterData && options.printIfDetailEmpty;
}

} // namespace

BandOptions optionsOf(const TemplateBand& band) {
    return {band.kind,           band.height,        band.dataSet,
            band.notOnFirstPage, band.newPagePerRow, band.printIfDetailEmpty};
}

Addition add(const ReportTemplate& layout, int page, const BandOptions& options,
             std::optional<int> position) {
    DesignChangeBuilder builder(layout, tr("Add band"));
    Addition addition;
    TemplatePage* target = builder.page(page);
    // An out-of-range page gives an Addition with an empty change and a default band ref.
    if (!target)
        return addition;
    TemplateBand band;
    // The name is taken from the copy as edited, so it is free in the template this change
    // produces.
    band.name = DesignNames::unique(builder.current(), DesignNames::prefixOf(options.kind));
    setOptions(band, options);
    // An explicit position is clamped as well: -3 becomes 0, and anything past the end appends.
    const int at =
        std::clamp(position.value_or(defaultPosition(*target, options.kind)), 0, int(target->bands.size()));
    target->bands.insert(target->bands.begin() + at, band);
    addition.band = {page, band.name};
    addition.change = builder.take();
    return addition;
}

DesignChange remove(const ReportTemplate& layout, const DesignBandRef& band) {
    DesignChangeBuilder builder(layout, tr("Delete band"));
    if (TemplatePage* page = builder.page(band.page)) {
        const int index = DesignAddress::bandIndex(*page, band.band);
        // An unknown band leaves the page equal to the original, so take returns an empty change.
        if (index >= 0)
            page->bands.erase(page->bands.begin() + index);
    }
    return builder.take();
}

DesignChange change(const ReportTemplate& layout, const DesignBandRef& band, const BandOptions& options) {
    DesignChangeBuilder builder(layout, tr("Change band"));
    if (TemplateBand* target = builder.band(band))
        setOptions(*target, options);
    return builder.take();
}

} // namespace DesignBandEdits
