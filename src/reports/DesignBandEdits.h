#pragma once

#include "reports/DesignChange.h"

#include <optional>

// The edits of a page's bands, one change each for the designer's undo stack.
namespace DesignBandEdits {

// What the band panel sets on a band. Options its kind has not are dropped: a page header's
// "not on first page", a master band's "new page per row" and "print if detail empty", a data
// band's dataset.
struct BandOptions {
    BandKind kind = BandKind::MasterData;
    int height = 1000;
    QString dataSet;
    bool notOnFirstPage = false;
    bool newPagePerRow = false;
    bool printIfDetailEmpty = false;

    bool operator==(const BandOptions&) const = default;
};

BandOptions optionsOf(const TemplateBand& band);

struct Addition {
    DesignChange change;
    DesignBandRef band;
};

// A new band named after its kind ("MasterData2"), at `position` among the page's bands or,
// without one, after the last band that prints before its kind (a page header after the
// report title, a summary last).
Addition add(const ReportTemplate& layout, int page, const BandOptions& options,
             std::optional<int> position = std::nullopt);

// Removes the band with everything on it.
DesignChange remove(const ReportTemplate& layout, const DesignBandRef& band);

DesignChange change(const ReportTemplate& layout, const DesignBandRef& band, const BandOptions& options);

} // namespace DesignBandEdits
