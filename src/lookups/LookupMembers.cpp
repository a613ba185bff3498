/*
 * Builds one LookupDescription for each lookup class from small helpers. shown makes a column read
 * straight from the listed table. named makes a column whose text comes from another table. member
 * sets the common fields, and codeList makes a two-column code list sorted by name. Each describe
 * starts from a helper and then changes only the flags where it differs. Each constructor passes
 * its class's description to TLookupDialog. QT_TR_NOOP only marks captions for the translation
 * tools; nothing is translated here.
 */
#include "lookups/LookupMembers.h"

namespace {

LookupColumn shown(const char* caption, const char* column) {
    // The three empty members mean no second table, so the value is the listed table's own column.
    return {QString::fromLatin1(caption), QString::fromLatin1(column), {}, {}, {}};
}
// A name looked up beside a code: `result` of the row of `table` whose `key` equals `column`.
LookupColumn named(const char* caption, const char* column, const char* table, const char* key,
                   const char* result) {
    // Arguments keep the order caption, column, table, key, result. For example, named("Course
    // Name", "CourseCode", "TrainingCourse", "CourseCode", "CourseName") shows the CourseName of
    // the TrainingCourse row whose CourseCode equals this row's CourseCode.
    return {QString::fromLatin1(caption), QString::fromLatin1(column), QString::fromLatin1(table),
            QString::fromLatin1(key), QString::fromLatin1(result)};
}

LookupDescription member(const char* objectName, const char* caption, const char* table, const char* key,
                         std::vector<LookupColumn> columns, QSize size) {
    // Starts from the struct's defaults: filter on, resizable columns, sortColumn -1 (key order)
    // and every other flag off. Only the given fields and the size are set here.
    LookupDescription d;
    d.objectName = QString::fromLatin1(objectName);
    d.caption = QString::fromLatin1(caption);
    d.table = QString::fromLatin1(table);
    d.keyColumn = QString::fromLatin1(key);
    d.columns = std::move(columns);
    d.size = size;
    return d;
}

// The short code lists: a code and its name, listed by name.
LookupDescription codeList(const char* objectName, const char* caption, const char* table, const char* key,
                           const char* nameCaption, const char* name) {
    LookupDescription d = member(objectName, caption, table, key,
                                 {shown(QT_TR_NOOP("Code"), key), shown(nameCaption, name)}, QSize(440, 400));
    // Column 1 is the name column, so code lists open sorted by name.
    d.sortColumn = 1;
    return d;
}

} // namespace

LookupDescription TRequestLookup::describe() {
    // The request number is both the first column and the key. The employee, course and instructor
    // codes each get a name column read from its own table.
    LookupDescription d =
        member("TRequestLookup", "Request Lookup", "TrainingRequest", "RequestID",
               {shown(QT_TR_NOOP("Request #"), "RequestID"), shown(QT_TR_NOOP("Employee No"), "EmployeeNo"),
                named(QT_TR_NOOP("Employee Name"), "EmployeeNo", "Employee", "EmployeeNo", "FullName"),
                shown(QT_TR_NOOP("Course Code"), "CourseCode"),
                named(QT_TR_NOOP("Course Name"), "CourseCode", "TrainingCourse", "CourseCode", "CourseName"),
                shown(QT_TR_NOOP("Instructor Code"), "Instructor"),
                named(QT_TR_NOOP("Instructor Name"), "Instructor", "TrainingInstructor", "InstructorCode",
                      "InstructorName")},
               QSize(760, 440));
    // sortColumn stays -1, so requests open in key order. opensOnInput stays false, so the
    // caller's value does not pick the opening row.
    d.stayOnTop = true;
    d.groupByBox = true;
    return d;
}

LookupDescription TEventLookup::describe() {
    LookupDescription d =
        member("TEventLookup", "Event Lookup", "TrainingEvent", "EventNo",
               {shown(QT_TR_NOOP("Event No"), "EventNo"), shown(QT_TR_NOOP("Event Title"), "EventTitle"),
                named(QT_TR_NOOP("Instructor Name"), "InstructorCode", "TrainingInstructor", "InstructorCode",
                      "InstructorName"),
                shown(QT_TR_NOOP("Course Code"), "CourseCode"),
                named(QT_TR_NOOP("Course Name"), "CourseCode", "TrainingCourse", "CourseCode", "CourseName")},
               QSize(720, 440));
    d.stayOnTop = true;
    // The lookup opens on the row whose EventNo equals the value the caller passes in.
    d.opensOnInput = true;
    d.groupByBox = true;
    return d;
}

LookupDescription TCourseLookup::describe() {
    // Every column comes straight from TrainingCourse, so no second table is read.
    LookupDescription d = member("TCourseLookup", "Course Lookup", "TrainingCourse", "CourseCode",
                                 {shown(QT_TR_NOOP("Course Code"), "CourseCode"),
                                  shown(QT_TR_NOOP("Course Name"), "CourseName"),
                                  shown(QT_TR_NOOP("Course Type"), "CourseTypeCode"),
                                  shown(QT_TR_NOOP("Ref.Standards"), "RefStandard")},
                                 QSize(640, 420));
    d.stayOnTop = true;
    d.opensOnInput = true;
    d.groupByBox = true;
    return d;
}

LookupDescription TEmployeeLookup::describe() {
    LookupDescription d = member(
        "TEmployeeLookup", "Employee Lookup", "Employee", "EmployeeNo",
        {shown(QT_TR_NOOP("Employee No"), "EmployeeNo"), shown(QT_TR_NOOP("Employee Name"), "FullName"),
         named(QT_TR_NOOP("Department Name"), "DepartmentCode", "Department", "DepartmentNo",
               "DepartmentName"),
         shown(QT_TR_NOOP("Office Phone"), "OfficePhone"), shown(QT_TR_NOOP("Phone Ext."), "PhoneExt")},
        QSize(700, 440));
    d.stayOnTop = true;
    d.opensOnInput = true;
    d.groupByBox = true;
    return d;
}

LookupDescription TDepartmentLookup::describe() {
    return codeList("TDepartmentLookup", "Department Lookup", "Department", "DepartmentNo",
                    QT_TR_NOOP("Department Name"), "DepartmentName");
}

LookupDescription TPositionLookup::describe() {
    LookupDescription d = codeList("TPositionLookup", "Position Lookup", "EmployeePositionTree", "ID",
                                   QT_TR_NOOP("Position Name"), "PositionName");
    // columns[0] is the "Code" column that codeList built from the key. Only what it shows
    // changes, and keyColumn stays "ID".
    d.columns[0].column = QStringLiteral("PositionCode"); // shows the code, returns the ID
    return d;
}

LookupDescription TResourceLookup::describe() {
    return codeList("TResourceLookup", "Training Resource Lookup", "TrainingResource", "ResourceCode",
                    QT_TR_NOOP("Resource Name"), "ResourceName");
}

LookupDescription TInstructorLookup::describe() {
    LookupDescription d = codeList("TInstructorLookup", "Instructor Lookup", "TrainingInstructor",
                                   "InstructorCode", QT_TR_NOOP("Instructor Name"), "InstructorName");
    // This is a plain code list except that it stays on top.
    d.stayOnTop = true;
    return d;
}

LookupDescription TTrainingTypeLookup::describe() {
    LookupDescription d = codeList("TTrainingTypeLookup", "Training Type Lookup", "TrainingType", "TypeCode",
                                   QT_TR_NOOP("Description"), "TypeDescription");
    // No filter box and fixed column widths; the name sort from codeList still applies.
    d.filter = false;
    d.resizableColumns = false;
    return d;
}

LookupDescription TEventTypeLookup::describe() {
    LookupDescription d = codeList("TEventTypeLookup", "Event Type Lookup", "TrainingEventType", "TypeCode",
                                   QT_TR_NOOP("Description"), "TypeDescription");
    // Resetting to -1 undoes codeList's sort by name, so event types list in key order. Columns
    // stay resizable.
    d.sortColumn = -1;
    d.filter = false;
    return d;
}

LookupDescription TQuizLookup::describe() {
    LookupDescription d =
        member("TQuizLookup", "Quiz Lookup", "TrainingQuiz", "QuizID",
               {shown(QT_TR_NOOP("No"), "QuizID"), shown(QT_TR_NOOP("Quiz Name"), "QuizName"),
                shown(QT_TR_NOOP("Category"), "Category")},
               QSize(500, 380));
    // Quizzes sort by name in column 1. The window keeps its 500×380 size and opens on the
    // caller's QuizID.
    d.sortColumn = 1;
    d.filter = false;
    d.fixedSize = true;
    d.stayOnTop = true;
    d.opensOnInput = true;
    return d;
}

LookupDescription TUserLookup::describe() {
    LookupDescription d =
        member("TUserLookup", "Select a user", "User", "UserName",
               {shown(QT_TR_NOOP("User Name"), "UserName"),
                named(QT_TR_NOOP("Role Description"), "RoleID", "Role", "RoleID", "RoleDescription")},
               QSize(342, 416));
    // Column 0 is the user name, which is also the key, so users list alphabetically by the value
    // returned.
    d.sortColumn = 0;
    d.filter = false;
    d.resizableColumns = false;
    // This is the only member with the bottom strip and its "Select" button.
    d.selectButton = true;
    return d;
}

// Each constructor calls its own class's static describe, so the dialog is built from that class's
// description.
TRequestLookup::TRequestLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent)
    : TLookupDialog(describe(), db, dialect, parent) {}
TEventLookup::TEventLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent)
    : TLookupDialog(describe(), db, dialect, parent) {}
TCourseLookup::TCourseLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent)
    : TLookupDialog(describe(), db, dialect, parent) {}
TEmployeeLookup::TEmployeeLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent)
    : TLookupDialog(describe(), db, dialect, parent) {}
TDepartmentLookup::TDepartmentLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent)
    : TLookupDialog(describe(), db, dialect, parent) {}
TPositionLookup::TPositionLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent)
    : TLookupDialog(describe(), db, dialect, parent) {}
TResourceLookup::TResourceLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent)
    : TLookupDialog(describe(), db, dialect, parent) {}
TInstructorLookup::TInstructorLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent)
    : TLookupDialog(describe(), db, dialect, parent) {}
TTrainingTypeLookup::TTrainingTypeLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent)
    : TLookupDialog(describe(), db, dialect, parent) {}
TEventTypeLookup::TEventTypeLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent)
    : TLookupDialog(describe(), db, dialect, parent) {}
TQuizLookup::TQuizLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent)
    : TLookupDialog(describe(), db, dialect, parent) {}
TUserLookup::TUserLookup(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* parent)
    : TLookupDialog(describe(), db, dialect, parent) {}
