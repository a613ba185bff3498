#include "reports/RtfExporter.h"

#include "reports/RtfText.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// Page units (hundredths of a millimetre) in twips, the unit of RTF page geometry.
int twips(double hundredths) {
    return int(std::lround(hundredths * 1440.0 / 2540.0));
}

// Page units in EMU, the unit of drawing shapes' line widths.
int emu(int hundredths) {
    return hundredths * 360;
}

// The thinnest line most devices draw: a quarter point.
constexpr int hairlineEmu = 3175;

QByteArray number(qint64 value) {
    return QByteArray::number(value);
}

QByteArray colorProperty(const QColor& color) {
    return number(color.red() + color.green() * 256 + color.blue() * 65536);
}

// The font and colour tables of the document: every family and colour its texts use, by index.
class RtfTables {
public:
    explicit RtfTables(const ReportDocument& document) : m_document(document) {
        for (int index = 0; index < document.pageCount(); ++index)
            for (const PageItem& item : document.page(index).items) {
                if (const auto* text = std::get_if<TextItem>(&item)) {
                    fontIndex(text->font.family);
                    colorIndex(text->color);
                } else if (const auto* rect = std::get_if<RectItem>(&item); rect && rect->fill.isValid()) {
                    colorIndex(rect->fill);
                }
            }
        if (m_families.isEmpty())
            fontIndex(QStringLiteral("Liberation Sans"));
    }

    int fontIndex(const QString& family) {
        if (!m_families.contains(family))
            m_families << family;
        return int(m_families.indexOf(family));
    }

    // Index 0 is the reader's own text colour.
    int colorIndex(const QColor& color) {
        const QRgb rgb = color.rgb();
        if (!m_colors.contains(rgb))
            m_colors << rgb;
        return int(m_colors.indexOf(rgb)) + 1;
    }

    QByteArray text() const {
        QByteArray out = "{\\fonttbl";
        for (qsizetype index = 0; index < m_families.size(); ++index) {
            const QString& drawn = m_families[index];
            const QString named = familyAskedFor(m_document, drawn);
            out += "{\\f" + number(index) + "\\fnil\\fcharset0 " + RtfText::escaped(named);
            if (named != drawn)
                out += "{\\*\\falt " + RtfText::escaped(drawn) + '}';
            out += ";}";
        }
        out += "}\n{\\colortbl;";
        for (const QRgb rgb : m_colors)
            out += "\\red" + number(qRed(rgb)) + "\\green" + number(qGreen(rgb)) + "\\blue" +
                   number(qBlue(rgb)) + ';';
        return out + "}\n";
    }

private:
    const ReportDocument& m_document;
    QStringList m_families;
    QList<QRgb> m_colors;
};

// One shape's properties, such as {\sp{\sn lineColor}{\sv 255}}.
QByteArray property(const char* name, const QByteArray& value) {
    return QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + value + "}}";
}

// Drawing shapes placed on the page behind the text: lines, and a box's fill and frame sides,
// numbered in drawing order.
class RtfShapes {
public:
    QByteArray line(QPoint from, QPoint to, int width, const QColor& color) {
        constexpr int lineShape = 20;
        // A line shape runs from its box's top-left to its bottom-right corner unless flipped.
        const bool rising = (to.x() - from.x()) * (to.y() - from.y()) < 0;
        const QPoint topLeft(std::min(from.x(), to.x()), std::min(from.y(), to.y()));
        const QPoint bottomRight(std::max(from.x(), to.x()), std::max(from.y(), to.y()));
        return shape(topLeft, bottomRight, lineShape,
                     property("fFlipH", rising ? "1" : "0") + property("lineColor", colorProperty(color)) +
                         property("lineWidth", number(width > 0 ? emu(width) : hairlineEmu)) +
                         property("fFilled", "0"));
    }

    QByteArray rectangle(const RectItem& rect) {
        constexpr int rectangleShape = 1;
        const QRect& box = rect.box;
        const QPoint topRight(box.x() + box.width(), box.y());
        const QPoint bottomLeft(box.x(), box.y() + box.height());
        const QPoint bottomRight(topRight.x(), bottomLeft.y());
        QByteArray out;
        if (rect.fill.isValid())
            out += shape(box.topLeft(), bottomRight, rectangleShape,
                         property("fFilled", "1") + property("fillColor", colorProperty(rect.fill)) +
                             property("fLine", "0"));
        const struct {
            Qt::Edge edge;
            QPoint from;
            QPoint to;
        } sides[] = {{Qt::TopEdge, box.topLeft(), topRight},
                     {Qt::BottomEdge, bottomLeft, bottomRight},
                     {Qt::LeftEdge, box.topLeft(), bottomLeft},
                     {Qt::RightEdge, topRight, bottomRight}};
        for (const auto& side : sides)
            if (rect.frame & side.edge)
                out += line(side.from, side.to, rect.frameWidth, rect.frameColor);
        return out;
    }

private:
    QByteArray shape(QPoint topLeft, QPoint bottomRight, int type, const QByteArray& properties) {
        // Placed on the page, not in a header, no text wrapped around it, behind the text.
        static const QByteArray placement = "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore"
                                            "\\shpwr3\\shpwrk0\\shpfblwtxt1";
        ++m_count;
        return "{\\shp{\\*\\shpinst\\shpleft" + number(twips(topLeft.x())) + "\\shptop" +
               number(twips(topLeft.y())) + "\\shpright" + number(twips(bottomRight.x())) + "\\shpbottom" +
               number(twips(bottomRight.y())) + placement + "\\shpz" + number(m_count) + "\\shplid" +
               number(1024 + m_count) + property("shapeType", number(type)) + properties + "}}";
    }

    int m_count = 0;
};

// The RTF of the pages, one at a time, sharing the tables and each picture's PNG.
class RtfPages {
public:
    RtfPages(const ReportDocument& document, RtfTables& tables) : m_document(document), m_tables(tables) {}

    QByteArray page(int index) {
        const ReportPage& page = m_document.page(index);
        const QSize extent = page.extent();
        QByteArray out = "\\sectd\\sbkpage\\pgwsxn" + number(twips(extent.width())) + "\\pghsxn" +
                         number(twips(extent.height()));
        if (page.orientation == QPageLayout::Landscape)
            out += "\\lndscpsxn";
        out += "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
        QByteArray shapes;
        const RectItem* previousRect = nullptr;
        for (const PageItem& item : page.items) {
            if (const auto* text = std::get_if<TextItem>(&item))
                out +=
                    textFrame(*text, previousRect && previousRect->box == text->box ? previousRect : nullptr);
            else if (const auto* picture = std::get_if<PictureItem>(&item))
                out += pictureFrame(*picture);
            else if (const auto* rule = std::get_if<RuleItem>(&item))
                shapes += m_shapes.line(rule->from, rule->to, rule->width, rule->color);
            else if (const auto* rect = std::get_if<RectItem>(&item))
                shapes += m_shapes.rectangle(*rect);
            previousRect = std::get_if<RectItem>(&item);
        }
        // The shapes hang on an empty paragraph of their own, at the page's top.
        out += "\\pard\\plain\\fs2" + shapes;
        out += index + 1 < m_document.pageCount() ? "\\sect\n" : "\\par\n";
        return out;
    }

private:
    static QByteArray framePosition(const QRect& frame) {
        return "\\pard\\plain\\pvpg\\phpg\\posx" + number(twips(frame.x())) + "\\posy" +
               number(twips(frame.y())) + "\\absw" + number(twips(frame.width())) +
               "\\dxfrtext0\\dfrmtxtx0\\dfrmtxty0";
    }

    static QByteArray paragraphAlignment(Qt::Alignment alignment) {
        if (alignment & Qt::AlignRight)
            return "\\qr";
        if (alignment & Qt::AlignHCenter)
            return "\\qc";
        return "\\ql";
    }

    // The frame holds just the lines: from the first one's top to the last one's bottom, a
    // little inside the box's edges, so that LibreOffice, which paints a frame opaque, leaves
    // lines along the box in sight. Unless its box has a frame or fill of its own (its `backdrop`),
    // it is wider than the box on the side the lines grow to, so that a word processor whose
    // font measures a bit wider keeps the layout's line breaks.
    static QRect frameOf(const TextItem& text, const QFontMetricsF& metrics, const RectItem* backdrop) {
        constexpr int edgeClearance = 30;
        const QRect& box = text.box;
        const int top = std::max(text.lines.front().baseline.y() - int(std::lround(metrics.ascent())),
                                 box.y() + edgeClearance);
        int bottom = text.lines.back().baseline.y() + int(std::lround(metrics.descent()));
        if (backdrop)
            bottom = std::min(bottom, box.y() + box.height() - edgeClearance);
        QRect frame(box.x(), top, box.width(), std::max(bottom - top, int(std::ceil(metrics.height()))));
        const int slack = backdrop ? -edgeClearance : box.width() / 10;
        if (text.alignment & Qt::AlignRight)
            frame.adjust(-slack, 0, -edgeClearance, 0);
        else if (text.alignment & Qt::AlignHCenter)
            frame.adjust(-slack / 2, 0, slack / 2, 0);
        else
            frame.adjust(edgeClearance, 0, slack, 0);
        if (frame.x() < 0)
            frame.moveLeft(0);
        return frame;
    }

    // backdrop: the frame or fill drawn for this text's box, if any.
    QByteArray textFrame(const TextItem& text, const RectItem* backdrop) {
        if (text.lines.empty())
            return {};
        const QFontMetricsF metrics(text.font.toQFont());
        const double spacing = metrics.lineSpacing();
        const QRect frame = frameOf(text, metrics, backdrop);
        QByteArray out = framePosition(frame);
        out += "\\absh" + number(twips(frame.height())) + paragraphAlignment(text.alignment) +
               "\\sb0\\sa0\\sl-" + number(twips(spacing)) + "\\slmult0";
        // The fill under the text shows through the frame even where the frame is painted opaque.
        if (backdrop && backdrop->fill.isValid())
            out += "\\cbpat" + number(m_tables.colorIndex(backdrop->fill));
        out += "{\\f" + number(m_tables.fontIndex(text.font.family)) + "\\fs" +
               number(std::max(2L, std::lround(text.font.pixelSize * 144.0 / 2540.0)));
        if (text.font.bold)
            out += "\\b";
        if (text.font.italic)
            out += "\\i";
        if (text.font.underline)
            out += "\\ul";
        out += "\\cf" + number(m_tables.colorIndex(text.color)) + ' ';
        // Blank lines have no TextLine of their own: their room shows between the baselines.
        const int firstBaseline = text.lines.front().baseline.y();
        long lineNumber = 0;
        for (const TextLine& line : text.lines) {
            const long lineIndex = std::lround((line.baseline.y() - firstBaseline) / spacing);
            for (; lineNumber < lineIndex; ++lineNumber)
                out += "\\line ";
            out += RtfText::escaped(line.text);
        }
        return out + "}\\par\n";
    }

    QByteArray pictureFrame(const PictureItem& picture) {
        const QByteArray& png = pngOf(picture.pictureId);
        if (png.isEmpty())
            return {};
        const QImage image = m_document.picture(picture.pictureId);
        const QRect& box = picture.box;
        return framePosition(box) + "\\absh-" + number(twips(box.height())) + "\\sl0{\\pict\\pngblip\\picw" +
               number(image.width()) + "\\pich" + number(image.height()) + "\\picwgoal" +
               number(twips(box.width())) + "\\pichgoal" + number(twips(box.height())) + "\n" + png +
               "}\\par\n";
    }

    // A picture's PNG as hexadecimal text, made once however many pages show it.
    const QByteArray& pngOf(int pictureId) {
        auto known = m_pngs.find(pictureId);
        if (known == m_pngs.end()) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            const QImage image = m_document.picture(pictureId);
            QByteArray hex;
            if (!image.isNull() && image.save(&buffer, "PNG")) {
                const QByteArray all = bytes.toHex();
                for (qsizetype at = 0; at < all.size(); at += 128)
                    hex += all.mid(at, 128) + '\n';
            }
            known = m_pngs.insert(pictureId, hex);
        }
        return *known;
    }

    const ReportDocument& m_document;
    RtfTables& m_tables;
    QHash<int, QByteArray> m_pngs;
    RtfShapes m_shapes;
};

} // namespace

bool RtfExporter::writeTo(QIODevice& out, const ReportDocument& document, const ExportProgress& progress,
                          QString* error) const {
    RtfTables tables(document);
    const QSize firstPage = document.page(0).extent();
    const QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n" + tables.text() + "\\paperw" +
                            number(twips(firstPage.width())) + "\\paperh" +
                            number(twips(firstPage.height())) +
                            "\\margl0\\margr0\\margt0\\margb0\\viewkind1\n";
    const auto written = [&](const QByteArray& bytes) { return out.write(bytes) == bytes.size(); };
    const QString cannotWrite =
        QCoreApplication::translate("ReportExporter", "The file cannot be written: %1");
    if (!written(head))
        return fail(error, cannotWrite.arg(out.errorString()));
    RtfPages pages(document, tables);
    const int count = document.pageCount();
    for (int index = 0; index < count; ++index) {
        if (!written(pages.page(index)))
            return fail(error, cannotWrite.arg(out.errorString()));
        if (!progress.report(index + 1, count))
            return fail(error, stoppedText());
    }
    if (!written("}\n"))
        return fail(error, cannotWrite.arg(out.errorString()));
    return true;
}
