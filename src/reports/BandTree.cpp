/*
 * BandTree::of scans the page's bands once, in order. It tracks a header waiting for the next data
 * band, the current master group and the current detail group. Steps is a deque and only gets
 * push_back, so the master pointer into it stays valid; detail is reassigned right after each push
 * into master->details.
 */
#include "reports/BandTree.h"

namespace {

bool nextIsDataBand(const std::vector<TemplateBand>& bands, size_t index) {
    return index + 1 < bands.size() && isDataBand(bands[index + 1].kind);
}

} // namespace

BandTree BandTree::of(const TemplatePage& page) {
    BandTree tree;
    const TemplateBand* pendingHeader = nullptr;
    DataGroup* master = nullptr;
    DataGroup* detail = nullptr;
    const auto startMaster = [&](const TemplateBand& band) {
        tree.steps.push_back({nullptr, DataGroup{pendingHeader, &band, {}}});
        master = &tree.steps.back().group;
        detail = nullptr;
    };
    for (size_t i = 0; i < page.bands.size(); ++i) {
        const TemplateBand& band = page.bands[i];
        switch (band.kind) {
        case BandKind::ReportTitle:
            // Only the first report title is kept, while a later page header or summary replaces
            // an earlier one.
            if (!tree.title)
                tree.title = &band;
            break;
        case BandKind::PageHeader:
            tree.pageHeader = &band;
            break;
        case BandKind::Summary:
            tree.summary = &band;
            break;
        case BandKind::Header:
            // A header is held only when a data band follows it; otherwise it becomes a step
            // printed on its own.
            if (nextIsDataBand(page.bands, i))
                pendingHeader = &band;
            else
                tree.steps.push_back({&band, {}});
            continue; // keeps a pending header for the data band after it
        case BandKind::MasterData:
            startMaster(band);
            break;
        case BandKind::DetailData:
            // A detail band with no master before it prints all its rows, as a master would.
            if (!master) {
                startMaster(band);
                break;
            }
            master->details.push_back({pendingHeader, &band, {}});
            detail = &master->details.back();
            break;
        case BandKind::SubDetailData:
            // A sub-detail band nests under the latest detail, or under the master when there is
            // no detail, and starts a master of its own when neither exists.
            if (DataGroup* owner = detail ? detail : master)
                owner->details.push_back({pendingHeader, &band, {}});
            else
                startMaster(band);
            break;
        }
        // A held header is consumed by the data band right after it.
        pendingHeader = nullptr;
    }
    return tree;
}
