#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <memory>
#include <variant>
#include <vector>

// The laid-out report: pages of positioned primitives, made once and then only read, so the
// preview, the printer and every exporter show the same thing. All geometry is in integer
// hundredths of a millimetre, measured from the page's top-left corner as it is read (a
// landscape page is wider than it is tall).

// A font as the page uses it. pixelSize is the em height in hundredths of a millimetre, that is
// in pixels of the page's own coordinate system; painters scaled to the device draw it to size.
struct ReportFont {
    QString family;
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // The font to measure or paint with. Hinting is off so glyph advances are the font's own
    // on every device.
    QFont toQFont() const;
    friend bool operator==(const ReportFont&, const ReportFont&) = default;
};

// One line of text, already broken and positioned: baseline.x() is where the line starts,
// baseline.y() its baseline.
struct TextLine {
    QString text;
    QPoint baseline;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

// What a text item's typed value holds, as outputs that keep types tell it apart.
enum class TypedValueKind { None, Whole, Real, Date, DateTime };
// None for a null value and for anything that is no number or date.
TypedValueKind typedValueKind(const QVariant& value);

struct TextItem {
    QRect box;
    ReportFont font;
    QColor color = Qt::black;
    std::vector<TextLine> lines;
    // Some of the text did not fit the box and was left out (it is not on the page at all).
    bool clipped = false;
    // How the lines sit in the box, for outputs that place the text themselves.
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    // The text shows a dataset's field, not only words of the layout, the date or page numbers.
    bool fromData = false;
    // The field's own value when the whole text is that one field and the value is a number or
    // a date, so that outputs can keep its type; invalid otherwise.
    QVariant value = {};
    friend bool operator==(const TextItem&, const TextItem&) = default;
};

struct RuleItem {
    QPoint from;
    QPoint to;
    int width = 0; // 0: the thinnest line the device draws
    QColor color = Qt::black;
    friend bool operator==(const RuleItem&, const RuleItem&) = default;
};

struct RectItem {
    QRect box;
    Qt::Edges frame; // the sides drawn; none for a plain filled box
    int frameWidth = 0;
    QColor frameColor = Qt::black;
    QColor fill; // invalid: not filled
    friend bool operator==(const RectItem&, const RectItem&) = default;
};

// A picture, drawn to fill its box. The image itself is held once by the document.
struct PictureItem {
    int pictureId = -1;
    QRect box;
    friend bool operator==(const PictureItem&, const PictureItem&) = default;
};

using PageItem = std::variant<TextItem, RuleItem, RectItem, PictureItem>;

struct ReportPage {
    // The sheet as it comes out of the printer: width never larger than height.
    QSize paperSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::vector<PageItem> items; // in painting order

    // The page as it is read: paperSize, turned for a landscape page.
    QSize extent() const;
    friend bool operator==(const ReportPage&, const ReportPage&) = default;
};

// A font the layout asked for and the family it was drawn with instead.
struct FontSubstitution {
    QString requested;
    QString used;
    friend bool operator==(const FontSubstitution&, const FontSubstitution&) = default;
};

// A printed master-data row, for navigating the report: what the row is called (the first field
// its band prints, or its dataset and row number), the page it is on (0-based, as page() counts)
// and where its band starts on that page.
struct OutlineEntry {
    QString text;
    int page = 0;
    int top = 0;
    friend bool operator==(const OutlineEntry&, const OutlineEntry&) = default;
};

class ReportDocumentBuilder;

// Immutable; copies share the same pages.
class ReportDocument {
public:
    ReportDocument();

    int pageCount() const;
    const ReportPage& page(int index) const;
    // The decoded picture a PictureItem refers to; a null image for an unknown id.
    QImage picture(int pictureId) const;
    int pictureCount() const;
    const std::vector<FontSubstitution>& fontSubstitutions() const;
    // One entry per printed master-data row, in print order.
    const std::vector<OutlineEntry>& outline() const;

    // The same pages, pictures (pixel for pixel), font substitutions and outline.
    friend bool operator==(const ReportDocument& a, const ReportDocument& b);

private:
    friend class ReportDocumentBuilder;
    struct Data {
        std::vector<ReportPage> pages;
        std::vector<QImage> pictures;
        std::vector<FontSubstitution> fontSubstitutions;
        std::vector<OutlineEntry> outline;
        bool operator==(const Data&) const = default;
    };
    explicit ReportDocument(std::shared_ptr<const Data> data);
    std::shared_ptr<const Data> m_data;
};

// Collects pages and their items in order, then hands the finished document over.
class ReportDocumentBuilder {
public:
    // Items added from now on go on this page.
    void startPage(QSize paperSize, QPageLayout::Orientation orientation);
    void add(PageItem item);
    // Keeps the image once; items refer to it by the id returned.
    int addPicture(const QImage& picture);
    // Recorded once however often it is noted.
    void noteFontSubstitution(const FontSubstitution& substitution);
    // Entries are kept in the order they are added.
    void addOutlineEntry(OutlineEntry entry);

    ReportDocument build();

private:
    ReportDocument::Data m_data;
};
