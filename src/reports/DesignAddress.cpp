/*
 * Turns the designer's references into elements of a ReportTemplate and hands out new names. A
 * band is found by its page index and band name, and an object by its band plus its own name. Each
 * lookup is a linear scan that yields nullptr or -1 when the page index is out of range or the
 * name is absent. The non-const overloads reuse the const ones. DesignNames gathers every band and
 * object name of the whole template into one set, so a name is unique across all pages and bands
 * together, not just within one band.
 */
#include "reports/DesignAddress.h"

#include <QSet>

namespace DesignAddress {

// With duplicate names the first band in page order wins.
int bandIndex(const TemplatePage& page, const QString& name) {
    for (size_t i = 0; i < page.bands.size(); ++i)
        if (page.bands[i].name == name)
            return int(i);
    return -1;
}

int objectIndex(const TemplateBand& band, const QString& name) {
    for (size_t i = 0; i < band.objects.size(); ++i)
        if (nameOf(band.objects[i]) == name)
            return int(i);
    return -1;
}

// The page index is range-checked before use, so a default-constructed ref with page -1 yields
// nullptr rather than an out-of-range access.
const TemplateBand* band(const ReportTemplate& layout, const DesignBandRef& ref) {
    if (ref.page < 0 || size_t(ref.page) >= layout.pages.size())
        return nullptr;
    const TemplatePage& page = layout.pages[size_t(ref.page)];
    const int index = bandIndex(page, ref.band);
    return index < 0 ? nullptr : &page.bands[size_t(index)];
}

TemplateBand* band(ReportTemplate& layout, const DesignBandRef& ref) {
    // Casting const away only gives back access the caller already has through a non-const layout;
    // one lookup serves both overloads.
    return const_cast<TemplateBand*>(band(std::as_const(layout), ref));
}

const TemplateObject* object(const ReportTemplate& layout, const DesignObjectRef& ref) {
    // The object is searched only in the band the ref names; an object of that name in another
    // band is not found.
    const TemplateBand* owner = band(layout, ref.bandRef());
    if (!owner)
        return nullptr;
    const int index = objectIndex(*owner, ref.name);
    return index < 0 ? nullptr : &owner->objects[size_t(index)];
}

TemplateObject* object(ReportTemplate& layout, const DesignObjectRef& ref) {
    return const_cast<TemplateObject*>(object(std::as_const(layout), ref));
}

// An unknown band gives an empty vector; each ref carries the given page and band name plus the
// object's own name.
std::vector<DesignObjectRef> objectsOf(const ReportTemplate& layout, const DesignBandRef& ref) {
    std::vector<DesignObjectRef> refs;
    if (const TemplateBand* owner = band(layout, ref))
        for (const TemplateObject& o : owner->objects)
            refs.push_back({ref.page, ref.band, nameOf(o)});
    return refs;
}

} // namespace DesignAddress

namespace DesignNames {

QString prefixOf(const TemplateObject& object) {
    // In the order of the variant's alternatives.
    static const char* const prefixes[] = {"Memo", "Line", "Rectangle", "Picture"};
    // The variant's index() picks the entry, so this array's order must follow the alternatives'
    // order; a TemplateLine, the second alternative, gives "Line".
    return QLatin1String(prefixes[object.index()]);
}

QString prefixOf(BandKind kind) {
    switch (kind) {
    case BandKind::ReportTitle:
        return QStringLiteral("ReportTitle");
    case BandKind::PageHeader:
        return QStringLiteral("PageHeader");
    case BandKind::Header:
        return QStringLiteral("Header");
    case BandKind::MasterData:
        return QStringLiteral("MasterData");
    case BandKind::DetailData:
        return QStringLiteral("DetailData");
    case BandKind::SubDetailData:
        return QStringLiteral("SubDetailData");
    case BandKind::Summary:
        return QStringLiteral("Summary");
    }
    // Reached only for a value outside the listed enumerators.
    return QStringLiteral("Band");
}

namespace {

// Band and object names go into one set, so a new object cannot take a band's name and a new band
// cannot take an object's name.
QSet<QString> namesIn(const ReportTemplate& layout) {
    QSet<QString> names;
    for (const TemplatePage& page : layout.pages)
        for (const TemplateBand& band : page.bands) {
            names.insert(band.name);
            for (const TemplateObject& object : band.objects)
                names.insert(nameOf(object));
        }
    return names;
}

} // namespace

bool isTaken(const ReportTemplate& layout, const QString& name) {
    // Builds the full set for a single lookup, so each call walks every band and object in the
    // template.
    return namesIn(layout).contains(name);
}

QString unique(const ReportTemplate& layout, const QString& prefix) {
    const QSet<QString> taken = namesIn(layout);
    // Counts up from 1 and returns the first free name: with "Memo1" and "Memo3" taken, prefix
    // "Memo" gives "Memo2". The set is finite, so the loop ends.
    for (int number = 1;; ++number) {
        const QString name = prefix + QString::number(number);
        if (!taken.contains(name))
            return name;
    }
}

} // namespace DesignNames
