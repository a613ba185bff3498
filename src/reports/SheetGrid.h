#pragma once

#include "reports/ReportDocument.h"

#include <vector>

// Where a report's texts go on one worksheet. The distinct left edges of the texts' boxes make
// the columns, the distinct top edges of each page's texts the rows, the pages one below the
// other; edges closer than a millimetre count as one. Every text goes in the cell at its box's
// top-left corner. Sizes are page units (hundredths of a millimetre), taken from the gaps
// between the edges; the last column and each page's last row reach to their texts' far side.
class SheetGrid {
public:
    struct Cell {
        int row = 0;
        int column = 0;
        // In painting order; more than one only where texts start at the same spot.
        std::vector<const TextItem*> texts;
    };

    // dataOnly: only the texts that show a dataset's field. The grid refers to the document's
    // items, so the document must outlive it.
    SheetGrid(const ReportDocument& document, bool dataOnly);

    const std::vector<int>& columnWidths() const { return m_columnWidths; }
    const std::vector<int>& rowHeights() const { return m_rowHeights; }
    // The cells of a page's texts, row by row.
    const std::vector<Cell>& cellsOf(int page) const { return m_pages[size_t(page)].cells; }
    // The first row of each page but the first that has rows: where the sheet breaks when printed.
    std::vector<int> pageBreakRows() const;

private:
    struct Page {
        int firstRow = 0;
        std::vector<Cell> cells;
    };
    // Edges closer than this to the first of a run of edges fall in with it.
    static constexpr int sameEdge = 100;
    // The first edge of each run of close edges, ascending.
    static std::vector<int> runStarts(std::vector<int> edges);
    // Which run an edge falls in.
    static int runOf(const std::vector<int>& starts, int edge);
    // The sizes between the run starts; the last reaches to `end`.
    static void appendSizes(const std::vector<int>& starts, int end, std::vector<int>& sizes);

    std::vector<int> m_columnWidths;
    std::vector<int> m_rowHeights;
    std::vector<Page> m_pages;
};
