/*
 * Turns a band's objects into page items offset by the band's origin. Lines and rectangles become
 * items directly, pictures go through the picture cache, and memos go through addMemo(). Each
 * memo's text is parsed once and cached by the memo's address. A memo or picture that names an
 * unknown dataset prints nothing, and the notice goes once into the shared issues list. Memos
 * whose text uses the page number or the page count are kept as PendingMemo for text() to finish
 * once the page count is known; others are evaluated at once with page 0 of 0.
 */
#include "reports/BandItems.h"

#include <algorithm>

namespace {

QRect placed(const TemplateBox& box, QPoint origin) {
    // Template boxes are relative to the band. For example, origin (0, 200) with a box left 10,
    // top 5 gives a rectangle at (10, 205).
    return QRect(origin.x() + box.left, origin.y() + box.top, box.width, box.height);
}

Qt::Alignment alignmentOf(const TemplateMemo& memo) {
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                               Qt::AlignJustify};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // The enum values index these arrays, so the alignments must stay in this order.
    return horizontal[int(memo.horizontalAlignment)] | vertical[int(memo.verticalAlignment)];
}

// A memo without word wrap prints one line, cut at its box's edge.
TextWrap wrapOf(const TemplateMemo& memo) {
    return memo.singleLine || !memo.wordWrap ? TextWrap::SingleLine : TextWrap::Words;
}

ReportFont fontOf(const TemplateFont& font) {
    // The template's pixel size is converted to hundredths of a millimetre, the unit the report
    // font uses.
    return {font.family, hundredthsOfMmFromPixels(font.pixelSize), font.bold, font.italic, font.underline};
}

bool readsData(const MemoText::Parsed& text) {
    return std::any_of(text.parts.begin(), text.parts.end(),
                       [](const MemoText::Part& part) { return part.kind == MemoText::Part::Kind::Field; });
}

// The field's value when the memo's whole text is that one field and the value is a number or a
// date; invalid otherwise.
QVariant typedValue(const MemoText::Parsed& text, const MemoText::Values& values) {
    // The text must consist of exactly one field part; any literal text or a second part around it
    // gives no typed value.
    if (text.parts.size() != 1 || text.parts.front().kind != MemoText::Part::Kind::Field)
        return {};
    const QVariant value = values.field(text.parts.front().dataSet, text.parts.front().field);
    // Values such as strings, which typedValueKind rates None, give an invalid QVariant.
    return typedValueKind(value) == TypedValueKind::None ? QVariant() : value;
}

} // namespace

BandItems::BandItems(const ReportData& data, QDate today, ReportDocumentBuilder& document,
                     QStringList& issues)
    : m_data(data), m_today(today), m_issues(issues), m_pictures(document) {}

void BandItems::place(const TemplateBand& band, QPoint origin, const RowScope& rows, PageDraft& page) {
    for (const TemplateObject& object : band.objects) {
        if (const auto* memo = std::get_if<TemplateMemo>(&object)) {
            addMemo(*memo, placed(memo->box, origin), rows, page);
        } else if (const auto* line = std::get_if<TemplateLine>(&object)) {
            const QRect box = placed(line->bounds(), origin);
            // The end point adds the width and height to the corner instead of using
            // QRect::bottomRight, which lies one pixel short.
            page.items.push_back(PageItem(RuleItem{
                box.topLeft(), box.topLeft() + QPoint(box.width(), box.height()), line->width, line->color}));
        } else if (const auto* rectangle = std::get_if<TemplateRectangle>(&object)) {
            page.items.push_back(
                PageItem(RectItem{placed(rectangle->box, origin), rectangle->frame.sides,
                                  rectangle->frame.width, rectangle->frame.color, rectangle->fillColor}));
        } else if (const auto* picture = std::get_if<TemplatePicture>(&object)) {
            addPicture(*picture, placed(picture->box, origin), rows, page);
        }
    }
}

void BandItems::addMemo(const TemplateMemo& memo, const QRect& box, const RowScope& rows, PageDraft& page) {
    const PreparedMemo& prepared = this->prepared(memo);
    // A memo that reads an unknown dataset is dropped whole, frame and fill included.
    if (!prepared.readsKnownDataSets)
        return;
    // The frame and fill are pushed before the text, so in page.items they come ahead of it.
    if (memo.fillColor.isValid() || memo.frame.sides)
        page.items.push_back(
            PageItem(RectItem{box, memo.frame.sides, memo.frame.width, memo.frame.color, memo.fillColor}));
    PendingMemo pending{&memo, &prepared.text, box, rows};
    if (prepared.text.dependsOnPage()) {
        page.items.push_back(std::move(pending));
    } else if (std::optional<TextItem> item = text(pending, 0, 0)) {
        page.items.push_back(PageItem(std::move(*item)));
    }
}

std::optional<TextItem> BandItems::text(const PendingMemo& pending, int page, int totalPages) {
    const TemplateMemo& memo = *pending.memo;
    MemoText::Values values;
    values.today = m_today;
    values.page = page;
    values.totalPages = totalPages;
    // The lambda captures pending by reference and is used only inside this call. An unknown
    // dataset gives an invalid value.
    values.field = [&](const QString& name, const QString& field) {
        const ReportDataSet* set = m_data.find(name);
        return set ? set->value(rowOf(name, pending.rows), field) : QVariant();
    };
    const QString shown = MemoText::evaluate(*pending.text, values, memo.hideZeros);
    FittedText fitted = m_fitter.fit(shown, pending.box, fontOf(memo.font), wrapOf(memo), alignmentOf(memo));
    // A memo is dropped only when no lines fit and nothing was clipped; clipped text with no whole
    // line still makes an item.
    if (fitted.lines.empty() && !fitted.clipped)
        return std::nullopt;
    TextItem item{pending.box, fitted.font, memo.textColor, std::move(fitted.lines), fitted.clipped};
    item.alignment = alignmentOf(memo);
    item.fromData = readsData(*pending.text);
    item.value = typedValue(*pending.text, values);
    return item;
}

void BandItems::addPicture(const TemplatePicture& picture, const QRect& box, const RowScope& rows,
                           PageDraft& page) {
    const ReportDataSet* set = dataSet(picture.dataSet);
    if (!set)
        return;
    const int id = m_pictures.idOf(set->bytes(rowOf(picture.dataSet, rows), picture.field));
    // A negative id means the cache gave no picture for this row's bytes, so nothing is placed.
    if (id < 0)
        return;
    // As large as the box allows without distorting it, centred in the box.
    const QSize fitted = m_pictures.sizeOf(id).scaled(box.size(), Qt::KeepAspectRatio);
    // For example, a 200×100 picture in a 100×100 box scales to 100×50 and moves down by 25.
    const QPoint corner =
        box.topLeft() + QPoint((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2);
    page.items.push_back(PageItem(PictureItem{id, QRect(corner, fitted)}));
}

const BandItems::PreparedMemo& BandItems::prepared(const TemplateMemo& memo) {
    // The cache is keyed by the memo's address, so the template's memos must stay in place for as
    // long as this object is used.
    auto known = m_memos.find(&memo);
    if (known != m_memos.end())
        return known->second;
    PreparedMemo prepared{MemoText::parse(memo.text)};
    for (const MemoText::Part& part : prepared.text.parts)
        if (part.kind == MemoText::Part::Kind::Field && !dataSet(part.dataSet))
            prepared.readsKnownDataSets = false;
    return m_memos.emplace(&memo, std::move(prepared)).first->second;
}

const ReportDataSet* BandItems::dataSet(const QString& name) {
    const ReportDataSet* set = m_data.find(name);
    if (!set)
        note(QStringLiteral("The report has no dataset \"%1\"; what reads it prints nothing").arg(name));
    return set;
}

int BandItems::rowOf(const QString& dataSet, const RowScope& rows) const {
    // Names are looked up in lower case; a dataset with no entry is read at row 0.
    return rows.value(dataSet.toLower(), 0);
}

void BandItems::note(const QString& issue) {
    // The same issue raised by many memos or rows is listed only once.
    if (!m_issues.contains(issue))
        m_issues << issue;
}
