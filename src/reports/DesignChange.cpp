/*
 * edited_ is a full copy of the template. Every page reached through page, band or object is
 * recorded in touched_, and take keeps only the touched pages that differ from original_.
 * original_ is a reference, so the template passed in must outlive the builder.
 */
#include "reports/DesignChange.h"

DesignChangeBuilder::DesignChangeBuilder(const ReportTemplate& layout, QString text)
    : original_(layout), edited_(layout), text_(std::move(text)) {}

TemplatePage* DesignChangeBuilder::page(int index) {
    if (index < 0 || size_t(index) >= edited_.pages.size())
        return nullptr;
    // Recorded even if the caller never edits it; take drops it when it is unchanged.
    touched_.insert(index);
    return &edited_.pages[size_t(index)];
}

TemplateBand* DesignChangeBuilder::band(const DesignBandRef& ref) {
    if (!page(ref.page))
        return nullptr;
    // page() runs first so the page is recorded before the band is searched.
    return DesignAddress::band(edited_, ref);
}

TemplateObject* DesignChangeBuilder::object(const DesignObjectRef& ref) {
    if (!page(ref.page))
        return nullptr;
    return DesignAddress::object(edited_, ref);
}

DesignChange DesignChangeBuilder::take(const QString& mergeKey) {
    DesignChange change;
    change.text = text_;
    change.mergeKey = mergeKey;
    // std::set iterates in ascending order, so pages come out sorted, each once.
    for (int index : touched_) {
        const TemplatePage& before = original_.pages[size_t(index)];
        const TemplatePage& after = edited_.pages[size_t(index)];
        if (before == after)
            continue;
        change.pages.push_back(index);
        change.before.push_back(before);
        change.after.push_back(after);
    }
    return change;
}
