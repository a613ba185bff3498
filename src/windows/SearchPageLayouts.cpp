#include "windows/SearchPageLayouts.h"

#include <array>

namespace SearchPageLayouts {

namespace {

using K = FieldFormat::Kind;
using SearchStatements::Page;

std::vector<Layout> all() {
    return {
        {Page::Requests,
         QStringLiteral("RequestQueryPage"),
         QStringLiteral("Request Query"),
         {{{"Employee No", Pick::Employee},
           {"Instructor", Pick::Instructor},
           {"Training Type", Pick::TrainingType},
           {"Course", Pick::Course}},
          {{"Request Date", Pick::Date}, {"Course Start Date", Pick::Date}, {"Notes"}}},
         {{"Request #", "RequestID", K::Integer},
          {"Request Date", "RequestDate", K::Date},
          {"Employee No", "EmployeeNo"},
          {"Employee Name", "FullName"},
          {"Course Code", "CourseCode"},
          {"Course Name", "CourseName"},
          {"Type", "TypeDescription"},
          {"Inst.Code", "InstructorCode"},
          {"Instructor Name", "InstructorName"},
          {"Start Date", "ScheduledStartDate", K::Date},
          {"End Date", "ScheduledEndDate", K::Date},
          {"", "Location"},
          {"Budget Cost", "BudgetCost", K::Money},
          {"Approval Date", "Approval1Date", K::Date}},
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
         {{"Event No", "EventNo"},
          {"Event Title", "EventTitle"},
          {"Course Code", "CourseCode"},
          {"Course Name", "CourseName"},
          {"Instructor Code", "InstructorCode"},
          {"Instructor Name", "InstructorName"},
          {"Type", "TypeDescription"},
          {"Scheduled Start", "ScheduledStartDate", K::Date},
          {"Scheduled End", "ScheduledEndDate", K::Date},
          {"Actual Start", "ActualStartDate", K::Date},
          {"Actual End", "ActualEndDate", K::Date},
          {"Budget", "BudgetCost", K::Money},
          {"Actual Cost", "ActualCost", K::Money},
          {"Ref.Audit", "RefAudit"},
          {"Ref.Standard", "RefStandard"},
          {"", "Status"}},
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
         {{"Employee No", "EmployeeNo"},
          {"Employee Name", "FullName"},
          {"Course Name", "CourseName"},
          {"Actual Start", "ActualStartDate", K::Date},
          {"Score 1", "Score1", K::Number},
          {"Score 2", "Score2", K::Number},
          {"Score 3", "Score3", K::Number},
          {"Final", "FinalScore", K::Number},
          {"Instructor Name", "InstructorName"}},
         3,
         true},
        {Page::Courses,
         QStringLiteral("CourseQueryPage"),
         QStringLiteral("Course Query"),
         {{{"Course", Pick::Course},
           {"Resource", Pick::Resource},
           {"Course Type", Pick::TrainingType},
           {"Ref.Standard"}}},
         {{"Course Code", "CourseCode"},
          {"Course Name", "CourseName"},
          {"Course Type", "CourseTypeName"},
          {"Ref.Standards", "RefStandard"}},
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
         {{"Employee No", "EmployeeNo"},
          {"Employee Name", "FullName"},
          {"Position", "PositionName"},
          {"Department", "DepartmentName"},
          {"Hire Start", "HireStartDate", K::Date},
          {"Hire End", "HireEndDate", K::Date},
          {"Home Phone", "HomePhone"},
          {"", "Street"},
          {"", "Apartment"},
          {"", "City"},
          {"", "Zip"},
          {"", "State"}},
         0,
         true},
    };
}

} // namespace

const Layout& layout(SearchStatements::Page page) {
    static const std::vector<Layout> layouts = all();
    return layouts[size_t(page)];
}

QString printTitleKey(Page page) {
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
    Q_UNREACHABLE();
}

} // namespace SearchPageLayouts
