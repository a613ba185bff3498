/*
 * Lays a template out in two passes. Pagination first walks each template page's band tree and
 * puts the title, page header, data rows with their details, and summary onto page drafts. It
 * starts a new page whenever a band would run past the bottom margin. Memos that show page numbers
 * stay pending. finish() then knows the page count, so it turns pending memos into text, moves
 * every item into the document builder and builds the document. A Cancelled thrown from placeHere
 * ends the run, and layout() returns an empty document.
 */
#include "reports/LayoutEngine.h"

#include "reports/BandItems.h"
#include "reports/BandTree.h"
#include "reports/OutlineTitles.h"

#include <algorithm>
#include <numeric>

namespace {

// Thrown from placeHere to unwind the whole run at once when the cancel flag turns true.
struct Cancelled {};

// One run of the layout: the pages so far and where the next band goes on the last of them.
class Pagination {
public:
    Pagination(const ReportData& data, const LayoutOptions& options, QStringList& issues)
        : m_data(data), m_options(options), m_issues(issues),
          m_items(data, options.today, m_document, issues), m_outlineTitles(data, options.today) {}

    void layOut(const ReportTemplate& report) {
        for (const TemplatePage& page : report.pages)
            layOut(page);
    }

    ReportDocument finish() {
        // Pages are counted only here, after every band is placed, so [TOTALPAGES#] in pending
        // memos gets the final count.
        const int total = int(m_pages.size());
        for (int index = 0; index < total; ++index) {
            PageDraft& page = m_pages[size_t(index)];
            m_document.startPage(page.paperSize, page.orientation);
            for (DraftItem& item : page.items) {
                if (auto* ready = std::get_if<PageItem>(&item))
                    m_document.add(std::move(*ready));
                else if (std::optional<TextItem> text =
                             m_items.text(std::get<PendingMemo>(item), index + 1, total))
                    m_document.add(PageItem(std::move(*text)));
            }
        }
        for (const FontSubstitution& substitution : m_items.fontSubstitutions())
            m_document.noteFontSubstitution(substitution);
        return m_document.build();
    }

private:
    void layOut(const TemplatePage& page) {
        const BandTree tree = BandTree::of(page);
        m_page = &page;
        // m_tree points at a local that dies with this call, hence its reset at the end.
        m_tree = &tree;
        startPage();
        // The title prints once per report, on the first template page that has a title band.
        if (tree.title && !m_titlePrinted) {
            placeHere(*tree.title, {});
            m_titlePrinted = true;
        }
        // startPage leaves out the header on the report's first page so that the title can go
        // above it; it is printed here instead.
        if (isFirstPageOfReport())
            printPageHeader();
        for (const BandStep& step : tree.steps) {
            if (step.single)
                place(*step.single, {});
            else
                printRows(step.group, nullptr, -1, {});
        }
        if (tree.summary)
            place(*tree.summary, {});
        m_tree = nullptr;
    }

    // Prints a data band's rows: every row of its dataset for a master (even one linked to a
    // master elsewhere), the rows belonging to the master's current row for a detail.
    void printRows(const DataGroup& group, const ReportDataSet* master, int masterRow, const RowScope& rows) {
        const ReportDataSet* set = m_data.find(group.band->dataSet);
        if (!set) {
            note(QStringLiteral("The report has no dataset \"%1\"; band \"%2\" prints nothing")
                     .arg(group.band->dataSet, group.band->name));
            return;
        }
        bool first = true;
        for (const int row : master ? set->rowsOf(*master, masterRow) : everyRow(*set)) {
            // Detail rows are gathered before printing so that printsWith can skip a master row
            // that has no detail rows.
            const std::vector<std::vector<int>> detailRows = rowsOfDetails(group, *set, row);
            if (!printsWith(group, detailRows))
                continue;
            if (group.band->newPagePerRow && !first)
                startPage();
            // The group header prints once, above the first row that actually prints, and not at
            // all when no row prints.
            if (first && group.header)
                place(*group.header, rows);
            first = false;
            RowScope scope = rows;
            // Scopes are keyed by the lowercased dataset name; details inherit the master's entry,
            // so their memos can still show master fields.
            scope.insert(set->userName().toLower(), row);
            place(*group.band, scope);
            if (!master)
                addToOutline(*group.band, *set, row, scope);
            for (size_t i = 0; i < group.details.size(); ++i)
                if (!detailRows[i].empty())
                    printRows(group.details[i], set, row, scope);
        }
    }

    // A master row's band was just placed: the outline points at where it starts.
    void addToOutline(const TemplateBand& band, const ReportDataSet& set, int row, const RowScope& rows) {
        m_document.addOutlineEntry(
            {m_outlineTitles.of(band, set, row, rows), int(m_pages.size()) - 1, m_top - band.height});
    }

    static std::vector<int> everyRow(const ReportDataSet& set) {
        std::vector<int> rows(size_t(set.rowCount()));
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }

    std::vector<std::vector<int>> rowsOfDetails(const DataGroup& group, const ReportDataSet& set,
                                                int row) const {
        std::vector<std::vector<int>> rows;
        for (const DataGroup& detail : group.details) {
            const ReportDataSet* detailSet = m_data.find(detail.band->dataSet);
            rows.push_back(detailSet ? detailSet->rowsOf(set, row) : std::vector<int>{});
        }
        return rows;
    }

    // A master row whose details are all empty prints only when its band says so.
    static bool printsWith(const DataGroup& group, const std::vector<std::vector<int>>& detailRows) {
        // Only master bands are filtered, and only when they have details and printIfDetailEmpty
        // is off.
        if (group.band->kind != BandKind::MasterData || group.band->printIfDetailEmpty || detailRows.empty())
            return true;
        return std::any_of(detailRows.begin(), detailRows.end(),
                           [](const auto& rows) { return !rows.empty(); });
    }

    void startPage() {
        PageDraft page;
        page.paperSize = QSize(m_page->paperWidth, m_page->paperHeight);
        page.orientation =
            m_page->orientation == Qt::Vertical ? QPageLayout::Portrait : QPageLayout::Landscape;
        m_pages.push_back(std::move(page));
        m_top = m_page->margins.top;
        m_bodyStarted = false;
        if (!isFirstPageOfReport())
            printPageHeader();
    }

    bool isFirstPageOfReport() const { return m_pages.size() == 1; }

    // On the report's first page the title comes before the page header.
    void printPageHeader() {
        const TemplateBand* header = m_tree->pageHeader;
        if (header && !(header->notOnFirstPage && isFirstPageOfReport()))
            placeHere(*header, {});
        // The header does not count as body, so a band that does not fit under the header alone
        // stays on the page rather than leaving a page that holds only the header.
        m_bodyStarted = false;
    }

    int bottom() const {
        // On a landscape page the vertical extent is paperWidth: 21000 wide, 29700 high,
        // landscape, with a bottom margin of 1000, gives a bottom of 20000.
        const int height = m_page->orientation == Qt::Vertical ? m_page->paperHeight : m_page->paperWidth;
        return height - m_page->margins.bottom;
    }

    // A band that does not fit on the rest of the page starts the next one; on a page that holds
    // nothing else it stays, as no page would take it.
    void place(const TemplateBand& band, const RowScope& rows) {
        // With top 28000, band 800 and bottom 28700 the band runs past, so a page already holding
        // body bands is closed and the band goes below the new page's header.
        if (m_top + band.height > bottom() && m_bodyStarted)
            startPage();
        placeHere(band, rows);
        m_bodyStarted = true;
    }

    void placeHere(const TemplateBand& band, const RowScope& rows) {
        // Checked before every band, the title and page headers included.
        if (m_options.cancel && m_options.cancel->load())
            throw Cancelled{};
        m_items.place(band, QPoint(m_page->margins.left, m_top), rows, m_pages.back());
        m_top += band.height;
    }

    void note(const QString& issue) {
        // Each issue is kept once, however many rows meet it.
        if (!m_issues.contains(issue))
            m_issues << issue;
    }

    const ReportData& m_data;
    const LayoutOptions& m_options;
    QStringList& m_issues;
    ReportDocumentBuilder m_document;
    BandItems m_items;
    OutlineTitles m_outlineTitles;
    std::vector<PageDraft> m_pages;
    const TemplatePage* m_page = nullptr;
    const BandTree* m_tree = nullptr;
    int m_top = 0;
    // True once a body band is on the current page; the title and page header leave it false.
    bool m_bodyStarted = false;
    bool m_titlePrinted = false;
};

} // namespace

ReportDocument LayoutEngine::layout(const ReportTemplate& report, const ReportData& data,
                                    const LayoutOptions& options) {
    m_issues.clear();
    m_cancelled = false;
    try {
        Pagination pagination(data, options, m_issues);
        pagination.layOut(report);
        return pagination.finish();
    } catch (const Cancelled&) {
        m_cancelled = true;
        return {};
    }
}
