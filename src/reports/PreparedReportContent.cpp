/*
 * Turns a ReportDocument into QDataStream bytes and back, in one fixed order: pictures, font
 * substitutions, pages with their items, then the outline. write() walks the document and sends
 * each page item through ItemWriter with std::visit. read() hands the bytes to Reader, whose
 * document() follows the same order value by value and throws Damaged at the first thing that
 * cannot be right; read() turns that into an empty optional and a message. Nothing in the bytes
 * names a field, so the writing and reading sides must change together.
 */
#include "reports/PreparedReportContent.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>

namespace PreparedReportContent {

namespace {

// Changing it changes the bytes of every value: it goes with a new file format version.
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_0;

// The kind byte leads each item so the reader knows which fields follow; any other value is
// refused as unknown.
enum class ItemKind : quint8 { Text = 1, Rule = 2, Rect = 3, Picture = 4 };

// The fewest bytes one element of each counted list takes, so that a count the rest of the bytes
// cannot hold is refused before anything is read or kept for it.
constexpr qint64 pictureBytes = 4 + 4;          // format, PNG length
// A QString is written as at least its 4-byte length, so two of them take at least 8.
constexpr qint64 substitutionBytes = 4 + 4;     // two strings' lengths
// A QSize is two qint32 values, 8 bytes.
constexpr qint64 pageBytes = 8 + 1 + 4;         // paper size, orientation, item count
// A picture item is the smallest kind: 1 kind byte, 4 for the id and 16 for the QRect's four
// qint32 values.
constexpr qint64 itemBytes = 1 + 4 + 16;        // kind, then at least a picture's id and box
// A QPoint baseline is two qint32 values.
constexpr qint64 lineBytes = 4 + 8;             // text length, baseline
constexpr qint64 outlineEntryBytes = 4 + 4 + 4; // text length, page, top

// Uses the same translation context as the file layer's messages.
QString tr(const char* text) {
    return QCoreApplication::translate("PreparedReportFile", text);
}

// The field order must match Reader::font(); pixelSize is written as qint32 so its width does not
// depend on int.
QDataStream& operator<<(QDataStream& out, const ReportFont& font) {
    return out << font.family << qint32(font.pixelSize) << font.bold << font.italic << font.underline;
}

// A text's typed value: kept as one of a few plain kinds, so reading never builds anything else.
void writeValue(QDataStream& out, const QVariant& value) {
    // For None only the kind byte is written, and Reader::typedValue() gives back a null QVariant
    // for it.
    const TypedValueKind kind = typedValueKind(value);
    out << quint8(kind);
    switch (kind) {
    case TypedValueKind::Whole:
        out << value.toLongLong();
        break;
    case TypedValueKind::Real:
        out << value.toDouble();
        break;
    case TypedValueKind::Date:
        out << value.toDate();
        break;
    case TypedValueKind::DateTime:
        out << value.toDateTime();
        break;
    case TypedValueKind::None:
        break;
    }
}

// Writes each item as its kind byte and then its fields, in exactly the order Reader::item() reads
// them; std::visit picks the overload for the item's kind.
struct ItemWriter {
    QDataStream& out;

    void operator()(const TextItem& item) const {
        out << quint8(ItemKind::Text) << item.box << item.font << item.color << item.clipped
            << quint32(item.alignment.toInt()) << item.fromData;
        // The typed value comes after fromData and before the lines, where Reader::item() expects
        // it.
        writeValue(out, item.value);
        // The line count is written as a quint32 and checked by the reader against lineBytes.
        out << quint32(item.lines.size());
        for (const TextLine& line : item.lines)
            out << line.text << line.baseline;
    }
    void operator()(const RuleItem& item) const {
        out << quint8(ItemKind::Rule) << item.from << item.to << qint32(item.width) << item.color;
    }
    void operator()(const RectItem& item) const {
        out << quint8(ItemKind::Rect) << item.box << quint32(item.frame.toInt()) << qint32(item.frameWidth)
            << item.frameColor << item.fill;
    }
    void operator()(const PictureItem& item) const {
        out << quint8(ItemKind::Picture) << qint32(item.pictureId) << item.box;
    }
};

// A null picture is kept as no bytes; the format is kept so the picture comes back exactly as it
// was, whatever format PNG decodes to.
std::optional<QByteArray> png(const QImage& picture) {
    QByteArray bytes;
    // Empty bytes together with the null image's Format_Invalid are what Reader::picture()
    // recognises as a null picture.
    if (picture.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A picture that cannot be saved as PNG makes the whole write() fail rather than store broken
    // bytes.
    if (!picture.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

// Carries the reader's message; it is thrown from anywhere inside Reader and caught in read().
struct Damaged {
    QString problem;
};

// Reads the values back in the order they were written; anything that cannot be right throws
// Damaged.
class Reader {
public:
    // The version must equal the one write() uses, or the same bytes decode to different values.
    explicit Reader(const QByteArray& bytes) : m_in(bytes) { m_in.setVersion(streamVersion); }

    // Every count is checked before its loop, so a damaged count cannot make the loop run far
    // beyond the data.
    ReportDocument document() {
        ReportDocumentBuilder builder;
        // Pictures are added in the order they were written, from id 0 up, which is what picture
        // items' ids refer to.
        for (quint32 i = 0, n = count(pictureBytes, tr("pictures")); i < n; ++i)
            builder.addPicture(picture(i));
        for (quint32 i = 0, n = count(substitutionBytes, tr("font substitutions")); i < n; ++i)
            builder.noteFontSubstitution({string(), string()});
        for (quint32 p = 0, pages = count(pageBytes, tr("pages")); p < pages; ++p) {
            // The size is read into its own variable because the two reads inside one call's
            // arguments would have no fixed order; the outline and text lines do the same.
            const QSize paperSize = value<QSize>();
            builder.startPage(paperSize, orientation());
            for (quint32 i = 0, n = count(itemBytes, tr("items")); i < n; ++i)
                builder.add(item());
        }
        for (quint32 i = 0, n = count(outlineEntryBytes, tr("outline entries")); i < n; ++i) {
            const QString text = string();
            const int page = value<qint32>();
            builder.addOutlineEntry({text, page, value<qint32>()});
        }
        // No count follows the outline, so a short read in its last value is caught only here.
        checkRead();
        // Bytes left over mean the content is not what write() produced.
        if (!m_in.atEnd())
            throw Damaged{tr("there are %1 bytes after its content").arg(m_in.device()->bytesAvailable())};
        return builder.build();
    }

private:
    // The value starts value-initialised, so a failed read yields zero or empty; checkRead()
    // notices the failure later.
    template <typename T> T value() {
        T read{};
        m_in >> read;
        return read;
    }

    QString string() { return value<QString>(); }

    QColor color() {
        const QColor read = value<QColor>();
        // A spec outside Invalid to ExtendedRgb cannot come from a colour the writer stored.
        if (read.spec() < QColor::Invalid || read.spec() > QColor::ExtendedRgb)
            throw Damaged{tr("a colour has the unknown kind %1").arg(int(read.spec()))};
        return read;
    }

    // Reads the fields in the order operator<< for ReportFont writes them.
    ReportFont font() {
        ReportFont font;
        font.family = string();
        font.pixelSize = value<qint32>();
        font.bold = value<bool>();
        font.italic = value<bool>();
        font.underline = value<bool>();
        return font;
    }

    // A list's length, once what came before it was read whole.
    quint32 count(qint64 bytesEach, const QString& what) {
        checkRead();
        const quint32 n = value<quint32>();
        // The count's own read is checked first, so a stream cut inside the count is reported as
        // cut short.
        checkRead();
        const qint64 left = m_in.device()->bytesAvailable();
        // Dividing the bytes left keeps n × bytesEach from overflowing; for example, with 100
        // bytes left and items of 21 bytes, at most 4 items are accepted.
        if (n > left / bytesEach)
            throw Damaged{tr("it counts %1 %2, more than the %3 bytes after the count can hold")
                              .arg(n)
                              .arg(what)
                              .arg(left)};
        return n;
    }

    // The stream's status stays set after a short read, so one check covers every read since the
    // last one.
    void checkRead() {
        if (m_in.status() != QDataStream::Ok)
            throw Damaged{tr("its content ends in the middle of a value")};
    }

    QPageLayout::Orientation orientation() {
        const quint8 read = value<quint8>();
        // Only Portrait (0) and Landscape (1) are accepted.
        if (read > QPageLayout::Landscape)
            throw Damaged{tr("a page has the unknown orientation %1").arg(read)};
        return QPageLayout::Orientation(read);
    }

    QImage picture(quint32 index) {
        const qint32 format = value<qint32>();
        const QByteArray bytes = value<QByteArray>();
        checkRead();
        // The format is checked before any decoding; NImageFormats is one past the last format.
        if (format < QImage::Format_Invalid || format >= QImage::NImageFormats)
            throw Damaged{tr("picture #%1 has the unknown format %2").arg(index).arg(format)};
        // Empty bytes with Format_Invalid are the null picture that png() stored.
        if (bytes.isEmpty() && format == QImage::Format_Invalid)
            return {};
        QImage picture = QImage::fromData(bytes, "PNG");
        // A decoded picture stored with Format_Invalid is refused too, since the writer gives that
        // format only to null images.
        if (picture.isNull() || format == QImage::Format_Invalid)
            throw Damaged{tr("picture #%1 is not a PNG image").arg(index)};
        // PNG decoding may give a different format than the one saved, so the picture is converted
        // back to the stored one.
        if (picture.format() != QImage::Format(format))
            picture.convertTo(QImage::Format(format));
        return picture;
    }

    QVariant typedValue() {
        switch (TypedValueKind(value<quint8>())) {
        case TypedValueKind::None:
            return {};
        case TypedValueKind::Whole:
            return value<qint64>();
        case TypedValueKind::Real:
            return value<double>();
        case TypedValueKind::Date:
            return value<QDate>();
        case TypedValueKind::DateTime:
            return value<QDateTime>();
        }
        // A kind byte outside the enum matches no case and ends up here.
        throw Damaged{tr("a text has a value of an unknown kind")};
    }

    // Each kind's fields are read in ItemWriter's order for that kind.
    PageItem item() {
        const quint8 kind = value<quint8>();
        switch (ItemKind(kind)) {
        case ItemKind::Text: {
            TextItem text;
            text.box = value<QRect>();
            text.font = font();
            text.color = color();
            text.clipped = value<bool>();
            text.alignment = Qt::Alignment::fromInt(int(value<quint32>()));
            text.fromData = value<bool>();
            text.value = typedValue();
            for (quint32 i = 0, n = count(lineBytes, tr("lines")); i < n; ++i) {
                const QString line = string();
                text.lines.push_back({line, value<QPoint>()});
            }
            return text;
        }
        case ItemKind::Rule: {
            RuleItem rule;
            rule.from = value<QPoint>();
            rule.to = value<QPoint>();
            rule.width = value<qint32>();
            rule.color = color();
            return rule;
        }
        case ItemKind::Rect: {
            RectItem rect;
            rect.box = value<QRect>();
            rect.frame = Qt::Edges::fromInt(int(value<quint32>()));
            rect.frameWidth = value<qint32>();
            rect.frameColor = color();
            rect.fill = color();
            return rect;
        }
        case ItemKind::Picture: {
            PictureItem picture;
            picture.pictureId = value<qint32>();
            picture.box = value<QRect>();
            return picture;
        }
        }
        // A stream cut short reads the kind as 0, so that case is reported as cut short rather
        // than as an unknown kind.
        checkRead();
        throw Damaged{tr("an item has the unknown kind %1").arg(kind)};
    }

    QDataStream m_in;
};

} // namespace

// Writes in the order Reader::document() reads, into a QBuffer over bytes.
std::optional<QByteArray> write(const ReportDocument& document, QString* problem) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(streamVersion);

    // Pictures go first so that they are in the builder before any picture item refers to them by
    // id.
    out << quint32(document.pictureCount());
    for (int id = 0; id < document.pictureCount(); ++id) {
        const QImage picture = document.picture(id);
        const std::optional<QByteArray> encoded = png(picture);
        if (!encoded) {
            if (problem)
                *problem = tr("picture #%1 cannot be stored as PNG").arg(id);
            return std::nullopt;
        }
        // The format as a qint32 is followed by the PNG as a QByteArray with its own length
        // prefix.
        out << qint32(picture.format()) << *encoded;
    }
    out << quint32(document.fontSubstitutions().size());
    for (const FontSubstitution& substitution : document.fontSubstitutions())
        out << substitution.requested << substitution.used;
    out << quint32(document.pageCount());
    for (int index = 0; index < document.pageCount(); ++index) {
        const ReportPage& page = document.page(index);
        // Each page carries its paper size and orientation ahead of its items, as Reader passes
        // them to startPage().
        out << page.paperSize << quint8(page.orientation) << quint32(page.items.size());
        for (const PageItem& item : page.items)
            std::visit(ItemWriter{out}, item);
    }
    out << quint32(document.outline().size());
    for (const OutlineEntry& entry : document.outline())
        out << entry.text << qint32(entry.page) << qint32(entry.top);
    return bytes;
}

// Only Damaged is caught here; any other exception reaches the caller.
std::optional<ReportDocument> read(const QByteArray& bytes, QString* problem) {
    try {
        return Reader(bytes).document();
    } catch (const Damaged& damaged) {
        if (problem)
            *problem = damaged.problem;
        return std::nullopt;
    }
}

} // namespace PreparedReportContent
