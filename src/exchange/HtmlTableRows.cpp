/*
 * Turns the tags and text from a tokenizer into table rows. open_ is a stack with one entry per
 * open table, innermost last, each holding its unfinished row and cell. Text goes into the
 * innermost open cell. A td or th ends the current cell and starts another, tr and section tags
 * end the row, and the end of a table or of the page flushes its last row. Limits on columns, cell
 * length and nesting bound what one page can hold in memory.
 */
#include "exchange/HtmlTableRows.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

namespace {

constexpr int maxColumns = 1000;
constexpr qsizetype maxCellLength = 1 << 20;
constexpr size_t maxNesting = 100; // tables inside tables

QString tr(const char* text) {
    return QCoreApplication::translate("HtmlTableRows", text);
}

bool isOneOf(const QString& name, std::initializer_list<const char*> names) {
    for (const char* candidate : names)
        if (name == QLatin1String(candidate))
            return true;
    return false;
}

// Elements a browser shows as blocks of their own: their start and end begin a new line.
bool isBlock(const QString& name) {
    return isOneOf(name,
                   {"p",     "div",     "li",         "ul",      "ol",      "dl",     "dt",         "dd",
                    "h1",    "h2",      "h3",         "h4",      "h5",      "h6",     "blockquote", "pre",
                    "hr",    "address", "center",     "section", "article", "header", "footer",     "nav",
                    "aside", "figure",  "figcaption", "form",    "fieldset"});
}

} // namespace

bool HtmlTableRows::fail(const OpenTable& table, const QString& problem) {
    error_ = tr("Table %1, row %2: %3").arg(table.number).arg(table.rowsDone + 1).arg(problem);
    return false;
}

bool HtmlTableRows::endCell(OpenTable& table) {
    if (!table.cell)
        return true;
    // A spanning cell counts for all its columns: with 999 cells done, a cell with colspan 2 would
    // make 1001, and the row fails.
    if (table.cells.size() + table.span > maxColumns)
        return fail(table, tr("the row has more than %1 cells.").arg(maxColumns));
    table.cells << table.cell->text();
    for (int i = 1; i < table.span; ++i)
        table.cells << QString();
    table.cell.reset();
    return true;
}

bool HtmlTableRows::endRow(OpenTable& table) {
    if (!endCell(table))
        return false;
    if (table.cells.isEmpty())
        return true; // a row without cells is no row
    ++table.rowsDone;
    // The row is moved out before the handler runs, so the table starts its next row empty
    // whatever the handler returns.
    const QStringList cells = std::exchange(table.cells, {});
    return rows_(table.number, cells);
}

bool HtmlTableRows::text(QStringView text) {
    if (open_.empty() || !open_.back().cell)
        return true; // outside a cell: a caption, blanks between tags, the page around the tables
    OpenTable& table = open_.back();
    table.cell->append(text, preformatted_ > 0);
    if (table.cell->size() > maxCellLength)
        return fail(table, tr("a cell holds more than %1 characters.").arg(maxCellLength));
    return true;
}

bool HtmlTableRows::tag(const HtmlTag& tag) {
    const QString& name = tag.name;
    if (name == u"table") {
        if (!open_.empty() && open_.back().cell)
            open_.back().cell->blockBreak(); // a table inside a cell stands on lines of its own
        // Past 100 nested tables a start tag opens nothing, so the deeper table's cells go into
        // the innermost open table and its end tag closes that table.
        if (!tag.end && open_.size() < maxNesting) {
            open_.push_back(OpenTable{});
            open_.back().number = ++tableCount_;
        } else if (tag.end && !open_.empty()) {
            const bool going = endRow(open_.back());
            open_.pop_back();
            if (!open_.empty() && open_.back().cell)
                open_.back().cell->blockBreak();
            return going;
        }
        return true;
    }
    if (name == u"pre")
        preformatted_ = std::max(0, preformatted_ + (tag.end ? -1 : 1));
    if (open_.empty())
        return true;
    OpenTable& table = open_.back();
    if (name == u"td" || name == u"th") {
        if (!endCell(table))
            return false;
        if (!tag.end) {
            table.cell.emplace();
            // A missing or non-numeric colspan reads as 0 and is clamped to 1.
            table.span = std::clamp(tag.attribute(u"colspan").trimmed().toInt(), 1, maxColumns);
        }
    } else if (name == u"tr" || isOneOf(name, {"thead", "tbody", "tfoot", "caption", "colgroup"})) {
        if (!endRow(table))
            return false;
    } else if (name == u"br") { // "</br>" too, as browsers read it
        if (table.cell)
            table.cell->lineBreak();
    } else if (isBlock(name)) {
        if (table.cell)
            table.cell->blockBreak();
    }
    return true;
}

bool HtmlTableRows::finish() {
    while (!open_.empty()) {
        if (!endRow(open_.back()))
            return false;
        open_.pop_back();
    }
    return true;
}
