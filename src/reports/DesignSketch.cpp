#include "reports/DesignSketch.h"

#include "reports/BandItems.h"

#include <memory>

namespace {

// One row per declared dataset whose every field holds its own name.
ReportData namesAsValues(const ReportTemplate& layout) {
    // Each field becomes a text column whose only value is the field name in brackets: field Total
    // shows "[Total]".
    ReportData data;
    for (const TemplateDataSet& declared : layout.dataSets) {
        std::vector<ResultStore::Column> columns;
        std::vector<QVariant> row;
        for (const QString& field : declared.fields) {
            columns.push_back({field, ResultStore::Kind::Text});
            row.emplace_back(QStringLiteral("[%1]").arg(field));
        }
        auto rows = std::make_shared<ResultStore>(std::move(columns));
        rows->appendRow(row);
        data.add(ReportDataSet(declared.name, std::move(rows), declared.fields));
    }
    return data;
}

} // namespace

namespace DesignSketch {

ReportDocument band(const ReportTemplate& layout, const TemplatePage& page, const TemplateBand& band,
                    const QDate& today) {
    const ReportData data = namesAsValues(layout);
    ReportDocumentBuilder builder;
    QStringList issues;
    BandItems items(data, today, builder, issues);
    PageDraft draft;
    // Placed at (0, 0), so item positions are relative to the band's top-left corner.
    items.place(band, QPoint(0, 0), RowScope(), draft);

    // A band-sized sheet; the renderer scales the page onto whatever box it is given.
    const QSize size(std::max(1, page.printableWidth()), std::max(1, band.height));
    // Orientation follows the sheet's shape: 18000x3000 is landscape, and a square sheet counts as
    // portrait. std::max(1, …) keeps a zero width or height from producing an empty sheet.
    builder.startPage(size, size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Draft items are either finished PageItems, moved straight onto the page, or PendingMemos
    // that still need their text laid out by items.text. A memo for which no text comes back is
    // left off the page.
    for (DraftItem& item : draft.items) {
        if (auto* ready = std::get_if<PageItem>(&item))
            builder.add(std::move(*ready));
        else if (std::optional<TextItem> text = items.text(std::get<PendingMemo>(item), 1, 1))
            builder.add(PageItem(std::move(*text)));
    }
    return builder.build();
}

} // namespace DesignSketch
