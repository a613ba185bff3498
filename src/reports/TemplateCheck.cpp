/*
 * Walks a parsed template page by page, band by band and object by object, and collects a Problem
 * for each rule broken. The Checker keeps its current indexes in place_, which also serve as the
 * loop counters, so every report is stamped with the page, band and object being looked at. A
 * band's own checks run while the object index is -1. Memos have their texts parsed for field
 * references, pictures name their field directly, and every object's box is measured against its
 * band.
 */
#include "reports/TemplateCheck.h"

#include "reports/MemoText.h"

namespace TemplateCheck {

namespace {

// Holds a reference to the template, so the template must outlive the checker.
class Checker {
public:
    explicit Checker(const ReportTemplate& layout) : layout_(layout) {}

    // Pages and bands are visited in stored order, so problems come out in that order.
    std::vector<Problem> run() {
        for (place_.page = 0; place_.page < int(layout_.pages.size()); ++place_.page) {
            const TemplatePage& page = layout_.pages[size_t(place_.page)];
            for (place_.band = 0; place_.band < int(page.bands.size()); ++place_.band)
                checkBand(page, page.bands[size_t(place_.band)]);
        }
        return std::move(problems_);
    }

private:
    void checkBand(const TemplatePage& page, const TemplateBand& band) {
        // Reset to -1 so the dataset problems below belong to the band, not to an object left over
        // from the previous band.
        place_.object = -1;
        if (isDataBand(band.kind)) {
            // Only data bands need a dataset; an empty name and a name that no dataset declares
            // give different messages.
            if (band.dataSet.isEmpty())
                report(QStringLiteral("band"), band.name, QStringLiteral("names no dataset"));
            else if (!layout_.dataSet(band.dataSet))
                report(QStringLiteral("band"), band.name,
                       QStringLiteral("unknown dataset \"%1\"").arg(band.dataSet));
        }
        for (place_.object = 0; place_.object < int(band.objects.size()); ++place_.object) {
            const TemplateObject& object = band.objects[size_t(place_.object)];
            checkBounds(page, band, object);
            // Lines and rectangles get only the bounds check.
            if (const auto* memo = std::get_if<TemplateMemo>(&object))
                checkMemoText(object, *memo);
            else if (const auto* picture = std::get_if<TemplatePicture>(&object))
                checkField(object, picture->dataSet, picture->field);
        }
    }

    void checkBounds(const TemplatePage& page, const TemplateBand& band, const TemplateObject& object) {
        const TemplateBox box = boundsOf(object);
        const int width = page.printableWidth();
        // Box coordinates are relative to the band: left and right are measured against the page's
        // printable width, top and bottom against the band's height. E.g. a memo with top 400 and
        // height 200 in a band 500 high ends at 600 and is reported; one ending exactly at 500 is
        // inside.
        if (box.left >= 0 && box.top >= 0 && box.right() <= width && box.bottom() <= band.height)
            return;
        report(object, QStringLiteral("lies outside its band \"%1\": from (%2, %3) to (%4, %5), the band is "
                                      "%6 wide and %7 high (hundredths of a millimetre)")
                           .arg(band.name)
                           .arg(box.left)
                           .arg(box.top)
                           .arg(box.right())
                           .arg(box.bottom())
                           .arg(width)
                           .arg(band.height));
    }

    void checkMemoText(const TemplateObject& object, const TemplateMemo& memo) {
        const MemoText::Parsed parsed = MemoText::parse(memo.text);
        // A text that fails to parse is reported once, and whatever parts the parse still returned
        // are checked for fields all the same.
        if (!parsed.ok())
            report(object, QStringLiteral("text does not read at character %1: %2")
                               .arg(parsed.errorOffset)
                               .arg(parsed.error));
        for (const MemoText::Part& part : parsed.parts) {
            if (part.kind == MemoText::Part::Kind::Field)
                checkField(object, part.dataSet, part.field);
        }
    }

    void checkField(const TemplateObject& object, const QString& dataSetName, const QString& field) {
        // A field is known only if its dataset is declared and lists it; an unknown dataset is
        // reported instead of the field.
        const TemplateDataSet* dataSet = layout_.dataSet(dataSetName);
        if (!dataSet)
            report(object, QStringLiteral("unknown dataset \"%1\"").arg(dataSetName));
        else if (!dataSet->hasField(field))
            report(object, QStringLiteral("unknown field \"%1\".\"%2\"").arg(dataSetName, field));
    }

    // The object's kind and name come from the variant it holds.
    void report(const TemplateObject& object, const QString& message) {
        report(kindOf(object), nameOf(object), message);
    }
    // Every problem takes a copy of the current place_.
    void report(const QString& kind, const QString& name, const QString& message) {
        problems_.push_back({place_, kind, name, message});
    }

    const ReportTemplate& layout_;
    Place place_;
    std::vector<Problem> problems_;
};

} // namespace

// Each call builds a fresh checker.
std::vector<Problem> check(const ReportTemplate& report) {
    return Checker(report).run();
}

} // namespace TemplateCheck
