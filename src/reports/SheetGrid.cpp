/*
 * Builds the worksheet grid in two passes. First, the left edges of every page's texts are
 * gathered, so that all pages share one set of columns. Then each page's top edges make its own
 * rows, appended after the rows of the pages before it. Each text is filed under the runs its
 * box's corner falls in, and the sizes come from the gaps between run starts.
 */
#include "reports/SheetGrid.h"

#include <algorithm>

namespace {

// Texts without lines are skipped, so an empty box adds no column or row.
std::vector<const TextItem*> textsOn(const ReportPage& page, bool dataOnly) {
    std::vector<const TextItem*> texts;
    for (const PageItem& item : page.items)
        if (const auto* text = std::get_if<TextItem>(&item); text && !text->lines.empty())
            if (!dataOnly || text->fromData)
                texts.push_back(text);
    return texts;
}

int rightOf(const TextItem& text) {
    return text.box.x() + text.box.width();
}

int bottomOf(const TextItem& text) {
    return text.box.y() + text.box.height();
}

} // namespace

SheetGrid::SheetGrid(const ReportDocument& document, bool dataOnly) {
    std::vector<std::vector<const TextItem*>> texts;
    std::vector<int> lefts;
    for (int index = 0; index < document.pageCount(); ++index) {
        texts.push_back(textsOn(document.page(index), dataOnly));
        for (const TextItem* text : texts.back())
            lefts.push_back(text->box.x());
    }
    const std::vector<int> columns = runStarts(std::move(lefts));
    int right = columns.empty() ? 0 : columns.back();

    for (const std::vector<const TextItem*>& pageTexts : texts) {
        std::vector<int> tops;
        for (const TextItem* text : pageTexts)
            tops.push_back(text->box.y());
        const std::vector<int> rows = runStarts(std::move(tops));
        Page page;
        page.firstRow = int(m_rowHeights.size());
        int bottom = rows.empty() ? 0 : rows.back();
        for (const TextItem* text : pageTexts) {
            const int row = page.firstRow + runOf(rows, text->box.y());
            const int column = runOf(columns, text->box.x());
            // Only texts in the page's last row push its bottom out; every earlier row ends where
            // the next one starts.
            if (row - page.firstRow == int(rows.size()) - 1)
                bottom = std::max(bottom, bottomOf(*text));
            if (column == int(columns.size()) - 1)
                right = std::max(right, rightOf(*text));
            auto cell = std::find_if(page.cells.begin(), page.cells.end(), [&](const Cell& cell) {
                return cell.row == row && cell.column == column;
            });
            if (cell == page.cells.end())
                page.cells.push_back({row, column, {text}});
            else
                cell->texts.push_back(text);
        }
        // Cells are created in item order, so they are sorted by row and then by column.
        std::stable_sort(page.cells.begin(), page.cells.end(), [](const Cell& a, const Cell& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        appendSizes(rows, bottom, m_rowHeights);
        m_pages.push_back(std::move(page));
    }
    appendSizes(columns, right, m_columnWidths);
}

std::vector<int> SheetGrid::pageBreakRows() const {
    std::vector<int> breaks;
    bool rowsBefore = false;
    for (const Page& page : m_pages) {
        if (page.cells.empty())
            continue;
        // A page without texts adds no rows and no break, and the first page that has rows breaks
        // nothing.
        if (rowsBefore)
            breaks.push_back(page.firstRow);
        rowsBefore = true;
    }
    return breaks;
}

std::vector<int> SheetGrid::runStarts(std::vector<int> edges) {
    std::sort(edges.begin(), edges.end());
    std::vector<int> starts;
    for (const int edge : edges)
        if (starts.empty() || edge - starts.back() >= sameEdge)
            starts.push_back(edge);
    return starts;
}

int SheetGrid::runOf(const std::vector<int>& starts, int edge) {
    // upper_bound finds the first start above the edge, so the run is the one before it: with
    // starts {0, 120}, the edge 60 gives run 0.
    return int(std::upper_bound(starts.begin(), starts.end(), edge) - starts.begin()) - 1;
}

void SheetGrid::appendSizes(const std::vector<int>& starts, int end, std::vector<int>& sizes) {
    for (size_t i = 0; i < starts.size(); ++i)
        sizes.push_back(std::max(1, (i + 1 < starts.size() ? starts[i + 1] : end) - starts[i]));
}
