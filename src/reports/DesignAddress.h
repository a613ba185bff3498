#pragma once

#include "reports/ReportTemplate.h"

#include <QString>
#include <vector>

// How the designer names the bands and objects it edits. Indexes move when a band or object is
// added or removed; names do not, and undo puts every name back, so a selection kept as names
// stays valid across edits and their undo.
struct DesignBandRef {
    int page = -1;
    QString band; // the band's name

    bool operator==(const DesignBandRef&) const = default;
};

struct DesignObjectRef {
    int page = -1;
    QString band;
    QString name; // the object's name

    DesignBandRef bandRef() const { return {page, band}; }
    bool operator==(const DesignObjectRef&) const = default;
};

namespace DesignAddress {

// The band or object named, or nullptr when the template has none of that name there.
const TemplateBand* band(const ReportTemplate& layout, const DesignBandRef& ref);
TemplateBand* band(ReportTemplate& layout, const DesignBandRef& ref);
const TemplateObject* object(const ReportTemplate& layout, const DesignObjectRef& ref);
TemplateObject* object(ReportTemplate& layout, const DesignObjectRef& ref);

// The index of a band in its page, or of an object in its band; -1 when there is none.
int bandIndex(const TemplatePage& page, const QString& name);
int objectIndex(const TemplateBand& band, const QString& name);

// Every object of a band, by name.
std::vector<DesignObjectRef> objectsOf(const ReportTemplate& layout, const DesignBandRef& ref);

} // namespace DesignAddress

namespace DesignNames {

// "Memo", "Line", "Rectangle", "Picture": what new objects of a kind are called, numbered.
QString prefixOf(const TemplateObject& object);
// "ReportTitle", "PageHeader", "Header", "MasterData", "DetailData", "SubDetailData", "Summary".
QString prefixOf(BandKind kind);

// Whether a band or object anywhere in the template has this name.
bool isTaken(const ReportTemplate& layout, const QString& name);
// The prefix with the smallest number from 1 on that no band or object of the template has:
// "Memo1", "Memo2", ...
QString unique(const ReportTemplate& layout, const QString& prefix);

} // namespace DesignNames
