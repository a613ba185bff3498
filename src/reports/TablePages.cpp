/*
 * Lays out a printed table as report pages. The constructor widens each column to fit its bold
 * title, optionally shrinks the columns and the body fonts to the printable width, splits the
 * columns into page-wide slices and fixes one row height. build() then cuts the lines into groups
 * of equal row count and makes one page for each slice of each group. It adds the date and the
 * page numbers last, once the total is known. One TextFitter fits every text, and its font
 * substitutions are passed to the document.
 */
#include "reports/TablePages.h"

#include "reports/FontTwins.h"
#include "reports/TextFitter.h"

#include <QFontMetricsF>
#include <QtMath>
#include <algorithm>
#include <numeric>

namespace {

// Font heights in page units (hundredths of a millimetre): a point is 2540 / 72 of them.
int pointsToUnits(double points) {
    // For example, 14 points give 494 units and 8 points give 282.
    return qRound(points * 2540.0 / 72.0);
}

constexpr int cellPadding = 100; // on each side of a cell's text
constexpr int groupIndent = 400; // per level of grouping
const QColor headingFill(225, 225, 225);
const QColor ruleColour(160, 160, 160);

struct Fonts {
    ReportFont title{QStringLiteral("Times New Roman"), pointsToUnits(14), true};
    ReportFont furniture{QStringLiteral("Tahoma"), pointsToUnits(8)};
    ReportFont cell{QStringLiteral("Tahoma"), pointsToUnits(8)};
    ReportFont heading{QStringLiteral("Tahoma"), pointsToUnits(8), true};
    ReportFont group{QStringLiteral("Tahoma"), pointsToUnits(8), true};

    void scale(double factor) {
        // Only the table's body fonts scale; the title and the page furniture keep their size, and
        // no font drops below one unit.
        for (ReportFont* font : {&cell, &heading, &group})
            font->pixelSize = std::max(1, qRound(font->pixelSize * factor));
    }
};

// The columns of each page-wide slice of the table, in order.
std::vector<std::vector<int>> slicesOf(const std::vector<int>& widths, int room) {
    // Starting with one empty slice means a table with no columns still yields one slice, and so
    // at least one page.
    std::vector<std::vector<int>> slices(1);
    int used = 0;
    for (int column = 0; column < int(widths.size()); ++column) {
        // A column always joins an empty slice, so a column wider than the room gets a slice of
        // its own: widths 3000, 4000 and 2000 with room 6000 give the slices {0} and {1, 2}.
        if (!slices.back().empty() && used + widths[size_t(column)] > room) {
            slices.emplace_back();
            used = 0;
        }
        slices.back().push_back(column);
        used += widths[size_t(column)];
    }
    return slices;
}

class TableLayout {
public:
    TableLayout(const PrintedTable& table, const TablePageSettings& settings)
        : table_(table), settings_(settings) {
        const QSizeF paper = settings.paper.size(QPageSize::Millimeter) * 100;
        paperSize_ = QSize(qRound(paper.width()), qRound(paper.height()));
        // paperSize_ stays as the paper is named and is what pages are started with; extent_ is
        // the sheet as laid out.
        extent_ = settings.orientation == QPageLayout::Landscape ? paperSize_.transposed() : paperSize_;
        // A column squeezed on screen still prints its whole title.
        ReportFont heading = fonts_.heading;
        heading.family = FontTwins::familyFor(heading.family);
        const QFontMetricsF titles(heading.toQFont());
        for (const PrintedTable::Column& column : table.columns) {
            // The title gets 5% more than its measured width, plus padding on both sides: a
            // 1000-unit title gives 1050 + 200 = 1250.
            const int titleWidth = qCeil(titles.horizontalAdvance(column.title) * 1.05) + 2 * cellPadding;
            widths_.push_back(std::max(column.width, titleWidth));
        }
        const int room = extent_.width() - 2 * settings.margin;
        const int total = std::accumulate(widths_.begin(), widths_.end(), 0);
        if (settings.wideTable == TablePageSettings::WideTable::ScaleToFit && total > room) {
            // The text part of every column shrinks, and the fonts with it; the padding stays.
            const int padding = int(widths_.size()) * 2 * cellPadding;
            // For example, three columns totalling 9000 with room 6000: the padding is 600 and the
            // factor is 5400 / 8400 ≈ 0.643, so a 3000 column becomes 200 + int(2800 × 0.643) =
            // 2000. The max with 1 keeps the division defined.
            const double factor = double(std::max(1, room - padding)) / std::max(1, total - padding);
            for (int& width : widths_)
                width = 2 * cellPadding + int((width - 2 * cellPadding) * factor);
            fonts_.scale(factor);
        }
        // Slicing follows any scaling, so a scaled table fits in one slice unless the padding
        // alone exceeds the room.
        slices_ = slicesOf(widths_, room);
        // The cell font's line spacing, a little air, and the padding above and below the text.
        lineHeight_ = qRound(QFontMetricsF(fonts_.cell.toQFont()).lineSpacing() * 1.15) + cellPadding;
    }

    ReportDocument build() {
        // The title band is one and a half 14-point heights: 741 units.
        const int titleHeight = pointsToUnits(14) * 3 / 2;
        const int tableTop = settings_.margin + titleHeight;
        const int bottom = extent_.height() - settings_.margin;
        const int rowsPerPage = std::max(1, (bottom - tableTop - lineHeight_) / lineHeight_);
        const int lineCount = int(table_.lines.size());
        // Rounds up, and yields one group even with no lines, so the title and headings are always
        // printed.
        const int rowPages = std::max(1, (lineCount + rowsPerPage - 1) / rowsPerPage);

        std::vector<std::vector<PageItem>> pages;
        for (int rowPage = 0; rowPage < rowPages; ++rowPage) {
            const int first = rowPage * rowsPerPage;
            const int last = std::min(lineCount, first + rowsPerPage);
            // Slices form the inner loop, so all the slices of one group of rows come before the
            // next group.
            for (const std::vector<int>& slice : slices_) {
                std::vector<PageItem> items;
                addText(items, settings_.title,
                        QRect(settings_.margin, settings_.margin, extent_.width() - 2 * settings_.margin,
                              titleHeight),
                        fonts_.title, Qt::AlignLeft | Qt::AlignVCenter);
                int y = tableTop;
                addHeadings(items, slice, y);
                y += lineHeight_;
                for (int line = first; line < last; ++line, y += lineHeight_)
                    addLine(items, table_.lines[size_t(line)], slice, y);
                pages.push_back(std::move(items));
            }
        }

        ReportDocumentBuilder builder;
        const int count = int(pages.size());
        for (int page = 0; page < count; ++page) {
            builder.startPage(paperSize_, settings_.orientation);
            std::vector<PageItem>& items = pages[size_t(page)];
            // Furniture is added here because "Page x of y" needs the total, known only once every
            // page exists.
            addFurniture(items, page, count);
            for (PageItem& item : items)
                builder.add(std::move(item));
        }
        for (const FontSubstitution& substitution : fitter_.fontSubstitutions())
            builder.noteFontSubstitution(substitution);
        return builder.build();
    }

private:
    int sliceWidth(const std::vector<int>& slice) const {
        int width = 0;
        for (int column : slice)
            width += widths_[size_t(column)];
        return width;
    }

    void addText(std::vector<PageItem>& items, const QString& text, const QRect& box, const ReportFont& font,
                 Qt::Alignment alignment) {
        FittedText fitted = fitter_.fit(text, box, font, TextWrap::SingleLine, alignment);
        if (fitted.lines.empty())
            return;
        TextItem item;
        item.box = box;
        item.font = fitted.font;
        item.lines = std::move(fitted.lines);
        item.clipped = fitted.clipped;
        item.alignment = alignment;
        items.emplace_back(std::move(item));
    }

    void addRule(std::vector<PageItem>& items, int left, int right, int y) {
        // Width 0 asks for the thinnest line, which the RTF export draws as a hairline.
        items.emplace_back(RuleItem{QPoint(left, y), QPoint(right, y), 0, ruleColour});
    }

    void addHeadings(std::vector<PageItem>& items, const std::vector<int>& slice, int y) {
        const int left = settings_.margin;
        // The heading band is a filled box without frame edges, added before the titles so that
        // they paint over it.
        items.emplace_back(
            RectItem{QRect(left, y, sliceWidth(slice), lineHeight_), Qt::Edges(), 0, Qt::black, headingFill});
        int x = left;
        for (int column : slice) {
            const PrintedTable::Column& c = table_.columns[size_t(column)];
            const int width = widths_[size_t(column)];
            addText(items, c.title, QRect(x + cellPadding, y, width - 2 * cellPadding, lineHeight_),
                    fonts_.heading, (c.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
            x += width;
        }
        addRule(items, left, left + sliceWidth(slice), y + lineHeight_);
    }

    void addLine(std::vector<PageItem>& items, const PrintedTable::Line& line, const std::vector<int>& slice,
                 int y) {
        const int left = settings_.margin;
        // A group line spans the whole slice with its first cell's text, indented 400 units per
        // level, and repeats on the page of each slice.
        if (line.group) {
            const int indent = line.level * groupIndent;
            addText(items, line.cells.value(0),
                    QRect(left + cellPadding + indent, y, sliceWidth(slice) - 2 * cellPadding - indent,
                          lineHeight_),
                    fonts_.group, Qt::AlignLeft | Qt::AlignVCenter);
        } else {
            int x = left;
            for (int column : slice) {
                const int width = widths_[size_t(column)];
                // QList::value gives an empty string for a missing cell, so a short line leaves
                // the remaining columns blank.
                addText(items, line.cells.value(column),
                        QRect(x + cellPadding, y, width - 2 * cellPadding, lineHeight_), fonts_.cell,
                        (table_.columns[size_t(column)].alignment & Qt::AlignHorizontal_Mask) |
                            Qt::AlignVCenter);
                x += width;
            }
        }
        addRule(items, left, left + sliceWidth(slice), y + lineHeight_);
    }

    void addFurniture(std::vector<PageItem>& items, int page, int count) {
        const int inner = extent_.width() - 2 * settings_.margin;
        const int height = pointsToUnits(8) * 3 / 2;
        const int headerTop = settings_.headerFooterDistance;
        // The header and footer sit headerFooterDistance in from the sheet's top and bottom edges,
        // and within the side margins.
        const int footerTop = extent_.height() - settings_.headerFooterDistance - height;
        addText(items, QLocale::system().toString(settings_.date, QLocale::ShortFormat),
                QRect(settings_.margin, headerTop, inner, height), fonts_.furniture,
                Qt::AlignRight | Qt::AlignTop);
        addText(items, QStringLiteral("Page %1 of %2").arg(page + 1).arg(count),
                QRect(settings_.margin, footerTop, inner, height), fonts_.furniture,
                Qt::AlignRight | Qt::AlignBottom);
    }

    const PrintedTable& table_;
    const TablePageSettings& settings_;
    TextFitter fitter_;
    Fonts fonts_;
    QSize paperSize_;
    QSize extent_;
    std::vector<int> widths_;
    std::vector<std::vector<int>> slices_;
    int lineHeight_ = 0;
};

} // namespace

QPageSize TablePageSettings::paperFor(const QLocale& locale) {
    static const QList<QLocale::Territory> letterCountries{
        QLocale::UnitedStates, QLocale::Canada,   QLocale::Mexico,    QLocale::Philippines,
        QLocale::Chile,        QLocale::Colombia, QLocale::Venezuela, QLocale::PuertoRico,
        QLocale::Guatemala,    QLocale::CostaRica};
    // Any territory not in the list, including an unknown one, gets A4.
    return QPageSize(letterCountries.contains(locale.territory()) ? QPageSize::Letter : QPageSize::A4);
}

namespace TablePages {

ReportDocument layout(const PrintedTable& table, const TablePageSettings& settings) {
    return TableLayout(table, settings).build();
}

} // namespace TablePages
