#pragma once

#include <QString>

// Something wrong in a template file, and where: the file, the 1-based line and column of the
// element it concerns, and the object it concerns (its kind and name; both empty when the fault
// is the file's as a whole).
struct TemplateIssue {
    QString file;
    int line = 0;
    int column = 0;
    QString kind;   // "memo", "band", ...
    QString object; // the object's name
    QString message;

    // `Employee.English.fr3:12:5: memo "Memo3": unknown field "_EmployeeDataSet"."Nmae"`
    QString text() const;
    bool operator==(const TemplateIssue&) const = default;
};
