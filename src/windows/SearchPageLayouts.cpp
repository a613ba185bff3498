/*
 * Holds the fixed description of the five search pages listed below: object name, tab caption,
 * rows of filter boxes, result columns, initial sort and width behaviour. The table is built once,
 * on the first call to layout(), and is indexed by the page's enum value. printTitleKey is
 * separate and maps each page to the message key of its printout's title.
 */
#include "windows/SearchPageLayouts.h"

#include <array>

namespace SearchPageLayouts {

namespace {

using K = FieldFormat::Kind;
using SearchStatements::Page;

// The entries must stay in the numeric order of SearchStatements::Page, since layout() reads entry
// number size_t(page).
std::vector<Layout> all() {
    // Each entry gives, in order: page, object name, caption, rows of boxes, columns, sort column,
    // descending, fitWidth. Trailing fields left out take Layout's defaults, so only Courses fits
    // its width, and it alone sorts ascending. A box is {label}, {label, pick} or {label, pick,
    // statusList}; changing a label changes which statement condition the box fills. Column
    // captions go through QT_TR_NOOP, which only marks them for translation. The sort number
    // counts from 0 in the columns list: Requests' 1 is Request Date, newest first, and Scores' 3
    // is Actual Start.
    return {
        {Page::Requests,
         QStringLiteral("RequestQueryPage"),
         QStringLiteral("Request Query"),
         {{{"Employee No", Pick::Employee},
           {"Instructor", Pick::Instructor},
           {"Training Type", Pick::TrainingType},
           {"Course", Pick::Course}},
          {{"Request Date", Pick::Date}, {"Course Start Date", Pick::Date}, {"Notes"}}},
         {{QT_TR_NOOP("Request #"), "RequestID", K::Integer},
          {QT_TR_NOOP("Request Date"), "RequestDate", K::Date},
          {QT_TR_NOOP("Employee No"), "EmployeeNo"},
          {QT_TR_NOOP("Employee Name"), "FullName"},
          {QT_TR_NOOP("Course Code"), "CourseCode"},
          {QT_TR_NOOP("Course Name"), "CourseName"},
          {QT_TR_NOOP("Type"), "TypeDescription"},
          {QT_TR_NOOP("Inst.Code"), "InstructorCode"},
          {QT_TR_NOOP("Instructor Name"), "InstructorName"},
          {QT_TR_NOOP("Start Date"), "ScheduledStartDate", K::Date},
          {QT_TR_NOOP("End Date"), "ScheduledEndDate", K::Date},
          {QT_TR_NOOP("Location"), "Location"},
          {QT_TR_NOOP("Budget Cost"), "BudgetCost", K::Money},
          {QT_TR_NOOP("Approval Date"), "Approval1Date", K::Date}},
         1,
         true},
        {Page::Events,
         QStringLiteral("EventQueryPage"),
         QStringLiteral("Event Query "),
         {{{"Employee No", Pick::Employee},
           {"Instructor", Pick::Instructor},
           {"Event Type", Pick::EventType},
           {"Course", Pick::Course},
           {"Department", Pick::Department},
           {"Status", Pick::None, true}},
          {{"Scheduled Date", Pick::Date},
           {"Actual Date", Pick::Date},
           {"Event Name"},
           {"Category"},
           {"Ref.Audit"},
           {"Ref.Std."}}},
         {{QT_TR_NOOP("Event No"), "EventNo"},
          {QT_TR_NOOP("Event Title"), "EventTitle"},
          {QT_TR_NOOP("Course Code"), "CourseCode"},
          {QT_TR_NOOP("Course Name"), "CourseName"},
          {QT_TR_NOOP("Instructor Code"), "InstructorCode"},
          {QT_TR_NOOP("Instructor Name"), "InstructorName"},
          {QT_TR_NOOP("Type"), "TypeDescription"},
          {QT_TR_NOOP("Scheduled Start"), "ScheduledStartDate", K::Date},
          {QT_TR_NOOP("Scheduled End"), "ScheduledEndDate", K::Date},
          {QT_TR_NOOP("Actual Start"), "ActualStartDate", K::Date},
          {QT_TR_NOOP("Actual End"), "ActualEndDate", K::Date},
          {QT_TR_NOOP("Budget"), "BudgetCost", K::Money},
          {QT_TR_NOOP("Actual Cost"), "ActualCost", K::Money},
          {QT_TR_NOOP("Ref.Audit"), "RefAudit"},
          {QT_TR_NOOP("Ref.Standard"), "RefStandard"},
          {QT_TR_NOOP("Status"), "Status"}},
         0,
         true},
        {Page::Scores,
         QStringLiteral("ScoreQueryPage"),
         QStringLiteral("Score Query"),
         {{{"Employee No", Pick::Employee},
           {"Instructor", Pick::Instructor},
           {"Event Type", Pick::EventType},
           {"Course", Pick::Course},
           {"Department", Pick::Department}},
          {{"Actual Date", Pick::Date}, {"Event Name"}, {"Category"}}},
         {{QT_TR_NOOP("Employee No"), "EmployeeNo"},
          {QT_TR_NOOP("Employee Name"), "FullName"},
          {QT_TR_NOOP("Course Name"), "CourseName"},
          {QT_TR_NOOP("Actual Start"), "ActualStartDate", K::Date},
          {QT_TR_NOOP("Score 1"), "Score1", K::Number},
          {QT_TR_NOOP("Score 2"), "Score2", K::Number},
          {QT_TR_NOOP("Score 3"), "Score3", K::Number},
          {QT_TR_NOOP("Final"), "FinalScore", K::Number},
          {QT_TR_NOOP("Instructor Name"), "InstructorName"}},
         3,
         true},
        {Page::Courses,
         QStringLiteral("CourseQueryPage"),
         QStringLiteral("Course Query"),
         {{{"Course", Pick::Course},
           {"Resource", Pick::Resource},
           {"Course Type", Pick::TrainingType},
           {"Ref.Standard"}}},
         {{QT_TR_NOOP("Course Code"), "CourseCode"},
          {QT_TR_NOOP("Course Name"), "CourseName"},
          {QT_TR_NOOP("Course Type"), "CourseTypeName"},
          {QT_TR_NOOP("Ref.Standards"), "RefStandard"}},
         0,
         false,
         true},
        {Page::Employees,
         QStringLiteral("EmployeeQueryPage"),
         QStringLiteral("Employee Query"),
         {{{"Employee No", Pick::Employee},
           {"Employee Name"},
           {"Position", Pick::Position},
           {"Department", Pick::Department},
           {"Group Code"}},
          {{"Hire Start Date", Pick::Date}, {"Hire End Date", Pick::Date}}},
         {{QT_TR_NOOP("Employee No"), "EmployeeNo"},
          {QT_TR_NOOP("Employee Name"), "FullName"},
          {QT_TR_NOOP("Position"), "PositionName"},
          {QT_TR_NOOP("Department"), "DepartmentName"},
          {QT_TR_NOOP("Hire Start"), "HireStartDate", K::Date},
          {QT_TR_NOOP("Hire End"), "HireEndDate", K::Date},
          {QT_TR_NOOP("Home Phone"), "HomePhone"},
          {QT_TR_NOOP("Street"), "Street"},
          {QT_TR_NOOP("Apartment"), "Apartment"},
          {QT_TR_NOOP("City"), "City"},
          {QT_TR_NOOP("Zip"), "Zip"},
          {QT_TR_NOOP("State"), "State"}},
         0,
         true},
    };
}

} // namespace

const Layout& layout(SearchStatements::Page page) {
    // A function-local static is initialised once, even with concurrent first calls, and lives
    // until exit, so the returned reference stays valid.
    static const std::vector<Layout> layouts = all();
    // There is no bounds check: page must be one of the five listed pages.
    return layouts[size_t(page)];
}

QString printTitleKey(Page page) {
    // The switch has no default, so compiler warnings point here when a page is added to the enum.
    switch (page) {
    case Page::Requests:
        return QStringLiteral("StrTrainingRequests");
    case Page::Events:
        return QStringLiteral("StrTrainingEvents");
    case Page::Scores:
        return QStringLiteral("StrTraineeCourseScores");
    case Page::Courses:
        return QStringLiteral("StrTrainingCourses");
    case Page::Employees:
        return QStringLiteral("StrEmployeeList");
    }
    // Reached only for a value outside the enumerators; Q_UNREACHABLE then gives undefined
    // behaviour in a release build.
    Q_UNREACHABLE();
}

} // namespace SearchPageLayouts
