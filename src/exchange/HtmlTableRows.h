#pragma once

#include "exchange/HtmlCellText.h"
#include "exchange/HtmlTokenizer.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// Tells a row of a table: the table's number (from 1, in the order the tables start on the page)
// and the texts of its cells. Returns false to stop.
using HtmlRowHandler = std::function<bool(int table, const QStringList& cells)>;

// Gathers the rows of every table on a page from its tags, as forgiving as a browser: cells and
// rows need not be closed, a <td> or <th> outside a row starts one, head, body and foot sections
// end the row before them. A cell spanning several columns is followed by empty cells for the
// others. A table inside a cell has its own number, and its text stays out of the outer cell.
class HtmlTableRows : public HtmlTokenHandler {
public:
    explicit HtmlTableRows(HtmlRowHandler rows) : rows_(std::move(rows)) {}

    bool text(QStringView text) override;
    bool tag(const HtmlTag& tag) override;
    // Ends the tables still open at the end of the page. False when stopped or in error.
    bool finish();

    // How many tables have started so far.
    int tableCount() const { return tableCount_; }
    // Why reading stopped, when a row was too much to take (too many cells, a cell too long).
    const QString& error() const { return error_; }

private:
    struct OpenTable {
        int number = 0;
        int rowsDone = 0;
        QStringList cells;
        std::optional<HtmlCellText> cell;
        int span = 1; // of the open cell
    };

    bool endCell(OpenTable& table);
    bool endRow(OpenTable& table);
    bool fail(const OpenTable& table, const QString& problem);

    HtmlRowHandler rows_;
    std::vector<OpenTable> open_;
    int tableCount_ = 0;
    int preformatted_ = 0; // <pre> elements open
    QString error_;
};
