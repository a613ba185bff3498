#pragma once

#include "domain/SearchStatements.h"
#include "widgets/ResultGrid.h"

#include <vector>

// How each search page lays out its filter boxes and its result grid.
namespace SearchPageLayouts {

// What a box's "?" button fills in.
enum class Pick {
    None,
    Employee,
    Instructor,
    TrainingType,
    Course,
    EventType,
    Department,
    Resource,
    Position,
    Date
};

// One labelled box, or (Pick::Date) a from-to pair of date boxes under one label. A box is the
// condition of the page's statement named like its label; a pair, those named "<label> (from)"
// and "<label> (to)".
struct Box {
    QString label;
    Pick pick = Pick::None;
    bool statusList = false; // a drop-down of the event statuses that also takes typed text
    bool isDateRange() const { return pick == Pick::Date; }
};

struct Layout {
    SearchStatements::Page page;
    QString objectName; // "RequestQueryPage", ...
    QString caption;    // the tab's caption
    std::vector<std::vector<Box>> rows;
    std::vector<ResultGrid::Column> columns;
    int sortColumn = 0;
    bool descending = false;
    bool fitWidth = false;
};

const Layout& layout(SearchStatements::Page page);
// The message key of the title a page's printed result carries ("StrTrainingRequests").
QString printTitleKey(SearchStatements::Page page);

} // namespace SearchPageLayouts
