#pragma once

#include "reports/ReportTemplate.h"

#include <vector>

// The checks a template passes before it is printed: every data band reads a declared dataset,
// every field a memo or picture names is a declared field of a declared dataset, memo texts
// parse, and every object lies inside its band and its page's printable width. A template that
// fails them still prints what it can; the problems are for the reader of the file to report.
namespace TemplateCheck {

// Where a problem lies: indexes of the page, the band in it and the object in the band
// (object -1: the band itself).
struct Place {
    int page = -1;
    int band = -1;
    int object = -1;

    bool operator==(const Place&) const = default;
};

struct Problem {
    Place place;
    QString kind; // "band", "memo", ...
    QString name;
    QString message;
};

std::vector<Problem> check(const ReportTemplate& report);

} // namespace TemplateCheck
