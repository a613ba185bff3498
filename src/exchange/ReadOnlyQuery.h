#pragma once

#include <QString>

// Whether a query a person wrote may be run against another database for an import: one
// statement, starting with SELECT or WITH, with no word that writes (INSERT, UPDATE, DELETE,
// INTO, ...) outside quotes and comments. The text is scanned twice, once reading a backslash
// in quotes as an escape (as some servers do) and once not, and refused when either reading
// finds something wrong, so that no quoting trick hides a second statement. Dollar quoting is
// refused for the same reason. The connection is read-only besides.
namespace ReadOnlyQuery {

// Empty when the query may run; otherwise why not, for the person.
QString refusal(const QString& query);

} // namespace ReadOnlyQuery
