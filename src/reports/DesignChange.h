#pragma once

#include "reports/DesignAddress.h"
#include "reports/ReportTemplate.h"

#include <QString>
#include <set>
#include <vector>

// One edit of a template, as the pages it touches looked before and after it. Undo puts the
// "before" pages back as they were, so an undone edit cannot leave a trace behind, whatever
// the edit did.
struct DesignChange {
    QString text;           // what the Undo menu calls it: "Move", "Delete", ...
    std::vector<int> pages; // indexes of the pages it touches
    std::vector<TemplatePage> before;
    std::vector<TemplatePage> after;
    // Changes with the same non-empty key that follow each other become one step (a drag that
    // is sent while it goes on, under one key per drag).
    QString mergeKey;

    bool isEmpty() const { return pages.empty(); }
};

// Builds a change on a copy of the template: edit the pages it hands out, then take the change.
// Pages that end up as they were are left out of it.
class DesignChangeBuilder {
public:
    DesignChangeBuilder(const ReportTemplate& layout, QString text);

    // The template as edited so far.
    const ReportTemplate& current() const { return edited_; }
    // The page, band or object to edit in the copy; nullptr when there is none such.
    TemplatePage* page(int index);
    TemplateBand* band(const DesignBandRef& ref);
    TemplateObject* object(const DesignObjectRef& ref);

    DesignChange take(const QString& mergeKey = {});

private:
    const ReportTemplate& original_;
    ReportTemplate edited_;
    QString text_;
    std::set<int> touched_;
};
