#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

// The text of a report memo: literal text with bracketed expressions in it. A dataset's field,
// `[_EmployeeDataSet."FullName"]`, prints the field's value in the current row; `[DATE]` today's
// date; `[PAGE#]` the page number and `[TOTALPAGES#]` the page count. Values print in their
// default text form: dates in the user's short date format (with the time of day when there is
// one), numbers in general format.
namespace MemoText {

struct Part {
    enum class Kind { Literal, Field, Date, Page, TotalPages };
    Kind kind = Kind::Literal;
    QString literal; // Literal: the text as written
    QString dataSet; // Field: the dataset's user name, as written ("_EmployeeDataSet")
    QString field;   // Field: the field's name, as written, without its quotes
};

struct Parsed {
    std::vector<Part> parts;
    // Empty when the whole text parsed; otherwise what is wrong, and where (0-based offset into
    // the text). What could not be parsed is kept as literal text, so something still prints.
    QString error;
    int errorOffset = -1;

    bool ok() const { return error.isEmpty(); }
    // Whether the text shows the page number or the page count (filled in after pagination).
    bool dependsOnPage() const;
};

Parsed parse(const QString& text);

// Where a memo's values come from when it is printed.
struct Values {
    // The value of a field of a dataset in its current row; an invalid QVariant when there is none.
    std::function<QVariant(const QString& dataSet, const QString& field)> field;
    QDate today;
    int page = 0;
    int totalPages = 0;
};

// The text to print. With hideZeros, a field whose value is zero, or an empty or null date,
// prints nothing.
QString evaluate(const Parsed& parsed, const Values& values, bool hideZeros = false);

// A value in its default text form: dates in the short date format, numbers in general format
// ("%g"-like, without a thousands separator), booleans as True/False, NULL as nothing.
QString defaultText(const QVariant& value);

} // namespace MemoText
