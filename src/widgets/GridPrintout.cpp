/*
 * Turns a result grid's tree view into a PrintedTable. First the columns are taken in on-screen
 * order, skipping hidden ones, each with its header text, width and horizontal alignment. Then the
 * rows are walked from the root. A group row becomes a single-cell line flagged as a group, and
 * its children follow only when it is expanded. A data row becomes a line of the shown columns'
 * texts, with level set to its nesting depth.
 */
#include "widgets/GridPrintout.h"

#include "widgets/GridHeader.h"
#include "widgets/ResultGrid.h"
#include "widgets/ResultModel.h"

#include <QTreeView>

namespace {

// Screen pixels of the grid, counted at 96 to the inch as layouts are, in hundredths of a millimetre.
int unitsOf(int pixels) {
    // Example: 96 px gives 2540 (25.4 mm), and 100 px gives 2645.8, rounded to 2646.
    return qRound(pixels * 2540.0 / 96.0);
}

struct Walk {
    const QTreeView& view;
    const ResultModel& model;
    const std::vector<int>& shown; // model columns in their on-screen order
    PrintedTable& table;

    void lines(const QModelIndex& parent, int level) {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex first = model.index(row, 0, parent);
            if (model.isGroup(first)) {
                // A group prints as one cell holding column 0's text. A collapsed group prints as
                // that line alone, without its rows.
                table.lines.push_back({{model.data(first).toString()}, true, level});
                if (view.isExpanded(first))
                    lines(first, level + 1);
                continue;
            }
            PrintedTable::Line line;
            line.level = level;
            for (int column : shown)
                line.cells << model.data(model.index(row, column, parent)).toString();
            table.lines.push_back(std::move(line));
        }
    }
};

} // namespace

namespace GridPrintout {

PrintedTable tableOf(const ResultGrid& grid) {
    const QTreeView& view = *grid.view();
    const QHeaderView& header = *view.header();
    ResultModel& model = *grid.model();
    PrintedTable table;
    std::vector<int> shown;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        if (header.isSectionHidden(column))
            continue;
        shown.push_back(column);
        // Alignment comes from the first row's cell when it has one, else from the header. Only
        // the horizontal bits are kept, and none at all means left.
        const QVariant alignment = model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
        const QVariant cellAlignment =
            model.rowCount() > 0 ? model.data(model.index(0, column), Qt::TextAlignmentRole) : QVariant();
        const Qt::Alignment align = Qt::Alignment(
            (cellAlignment.isValid() ? cellAlignment : alignment).toInt() & Qt::AlignHorizontal_Mask);
        table.columns.push_back({model.headerData(column, Qt::Horizontal).toString(),
                                 unitsOf(header.sectionSize(column)), align ? align : Qt::AlignLeft});
    }
    // Column indexes of the printed table follow `shown`; lines hold their cells in that order.
    Walk walk{view, model, shown, table};
    // The walk starts at the invisible root, with top-level rows at level 0.
    walk.lines({}, 0);
    return table;
}

} // namespace GridPrintout
