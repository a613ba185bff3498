/*
 * Holds a finished report in one shared, read-only Data block that a builder fills.
 * ReportDocumentBuilder collects pages, items, pictures, font substitutions and outline entries in
 * call order, and each added item goes on the last page started. build moves it all into shared
 * const Data and empties the builder, so copies of a document share one set of pages.
 */
#include "reports/ReportDocument.h"

#include <algorithm>

QFont ReportFont::toQFont() const {
    QFont font(family);
    // A pixelSize of 0, the default, or below is raised to 1.
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TypedValueKind typedValueKind(const QVariant& value) {
    // Checked before the type, so a null value of any type gives None.
    if (value.isNull())
        return TypedValueKind::None;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TypedValueKind::Whole;
    case QMetaType::Double:
    case QMetaType::Float:
        return TypedValueKind::Real;
    case QMetaType::QDate:
        return TypedValueKind::Date;
    case QMetaType::QDateTime:
        return TypedValueKind::DateTime;
    default:
        return TypedValueKind::None;
    }
}

QSize ReportPage::extent() const {
    // For example 21000 by 29700 on a landscape page reads as 29700 by 21000.
    return orientation == QPageLayout::Landscape ? paperSize.transposed() : paperSize;
}

ReportDocument::ReportDocument() : m_data(std::make_shared<const Data>()) {}

ReportDocument::ReportDocument(std::shared_ptr<const Data> data) : m_data(std::move(data)) {}

int ReportDocument::pageCount() const {
    return static_cast<int>(m_data->pages.size());
}

const ReportPage& ReportDocument::page(int index) const {
    // at() throws std::out_of_range for an index outside 0 to pageCount() - 1.
    return m_data->pages.at(index);
}

QImage ReportDocument::picture(int pictureId) const {
    if (pictureId < 0 || pictureId >= static_cast<int>(m_data->pictures.size()))
        return {};
    return m_data->pictures[pictureId];
}

int ReportDocument::pictureCount() const {
    return static_cast<int>(m_data->pictures.size());
}

const std::vector<FontSubstitution>& ReportDocument::fontSubstitutions() const {
    return m_data->fontSubstitutions;
}

const std::vector<OutlineEntry>& ReportDocument::outline() const {
    return m_data->outline;
}

bool operator==(const ReportDocument& a, const ReportDocument& b) {
    // Copies sharing one Data are equal without comparing; otherwise every page, picture and list
    // is compared.
    return a.m_data == b.m_data || *a.m_data == *b.m_data;
}

void ReportDocumentBuilder::startPage(QSize paperSize, QPageLayout::Orientation orientation) {
    ReportPage page;
    // Stores the sheet upright whichever way it is passed: 29700 by 21000 becomes 21000 by 29700,
    // and extent() turns it back for a landscape page.
    page.paperSize = paperSize.width() > paperSize.height() ? paperSize.transposed() : paperSize;
    page.orientation = orientation;
    m_data.pages.push_back(std::move(page));
}

void ReportDocumentBuilder::add(PageItem item) {
    Q_ASSERT_X(!m_data.pages.empty(), "ReportDocumentBuilder::add", "an item before the first page");
    m_data.pages.back().items.push_back(std::move(item));
}

int ReportDocumentBuilder::addPicture(const QImage& picture) {
    m_data.pictures.push_back(picture);
    // The id is the picture's index, so the first picture is 0.
    return static_cast<int>(m_data.pictures.size()) - 1;
}

void ReportDocumentBuilder::noteFontSubstitution(const FontSubstitution& substitution) {
    auto& known = m_data.fontSubstitutions;
    if (std::find(known.begin(), known.end(), substitution) == known.end())
        known.push_back(substitution);
}

void ReportDocumentBuilder::addOutlineEntry(OutlineEntry entry) {
    m_data.outline.push_back(std::move(entry));
}

ReportDocument ReportDocumentBuilder::build() {
    ReportDocument document(std::make_shared<const ReportDocument::Data>(std::move(m_data)));
    // Resets the moved-from builder so a further build starts from an empty document.
    m_data = {};
    return document;
}
