#pragma once

#include "reports/ReportTemplate.h"

#include <deque>
#include <vector>

// The bands of one page template arranged as they print: the title, the page header and the
// summary apart, and the data bands nested master -> detail -> sub-detail, each with the header
// band that stands directly before it.
struct DataGroup {
    const TemplateBand* header = nullptr; // printed before the band's first row
    const TemplateBand* band = nullptr;
    std::vector<DataGroup> details; // the data bands printed for each of this band's rows
};

// A band printed once where it stands (a header with no data band after it), or a master data
// band with everything nested in it.
struct BandStep {
    const TemplateBand* single = nullptr;
    DataGroup group;
};

struct BandTree {
    const TemplateBand* title = nullptr;
    const TemplateBand* pageHeader = nullptr;
    const TemplateBand* summary = nullptr;
    std::deque<BandStep> steps; // in print order

    static BandTree of(const TemplatePage& page);
};
