#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Which source column fills each field an import writes. A field is matched to the column whose
// name is its own or its title once letter case, blanks and punctuation are set aside
// ("Employee No", "EMPLOYEE_NO" and "EmployeeNo" are one name); the person may change each match
// or give a field a fixed value.
struct ImportField {
    QString field; // the column of the table written
    QString title; // as the person knows it
    bool required = false;
};

struct FieldSource {
    enum class Kind { None, Column, Fixed };
    Kind kind = Kind::None;
    int column = -1;    // Kind::Column: the source column
    QString fixedValue; // Kind::Fixed: written into every row
};

namespace FieldMatching {

// "Employee No." -> "employeeno"
QString normalized(const QString& name);

// One source per field, in the fields' order; a source column serves one field at most.
std::vector<FieldSource> automatic(const std::vector<ImportField>& fields, const QStringList& sourceColumns);

} // namespace FieldMatching
