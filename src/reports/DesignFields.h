#pragma once

#include "reports/ReportData.h"
#include "reports/ReportTemplate.h"

#include <QString>
#include <vector>

// What the field picker offers for a memo's text: each dataset's fields, then the values the
// report itself knows (the date, the page number, the page count), each with the expression
// that prints it.
namespace DesignFields {

struct Entry {
    enum class Kind { Field, System };
    Kind kind = Kind::Field;
    QString group;      // the dataset's name, or "System values"
    QString name;       // the field's name, or what the value is ("Date")
    QString expression; // "[_EmployeeDataSet."FullName"]", "[DATE]"

    bool operator==(const Entry&) const = default;
};

// The fields the template declares, in its order. A field no expression can name (one with a
// quote or a bracket in its name) is left out.
std::vector<Entry> list(const ReportTemplate& layout);
// The fields a report's data offers, in the order its datasets were registered.
std::vector<Entry> list(const ReportData& data);

// The expression for a field; empty when none can name it.
QString fieldExpression(const QString& dataSet, const QString& field);

struct Insertion {
    QString text;
    int cursor = 0; // just after what was inserted
};

// Puts an expression into a memo's text at the cursor; a cursor inside another bracketed
// expression moves past its end first, so neither breaks the other.
Insertion insert(const QString& text, int cursor, const QString& expression);

} // namespace DesignFields
