#pragma once

#include "exchange/ExportTable.h"

#include <vector>

// The page of a document that shows a table (Word, RTF), in twips (1/1440 inch): US Letter with
// half-inch margins, turned to landscape when the columns need more room than the upright page
// gives. Each column is as wide as its content in the table's 9-point text; when together they
// are wider than the page, they shrink alike to fit.
struct TablePage {
    static constexpr int textHalfPoints = 18; // of the table's text
    static constexpr int cellPadding = 108;   // on either side of a cell's text

    bool landscape = false;
    int width = 0;
    int height = 0;
    int margin = 0;
    std::vector<int> columnWidths; // each including its padding

    int textWidth() const { return width - 2 * margin; }
};

TablePage tablePage(const ExportTable& table);
