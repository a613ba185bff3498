#pragma once

#include <QString>

// A column name that a data set or look-up does not have is a slip in the program, not
// something a user can cause. Strict runs (debug builds, and any run with
// SKILLORY_STRICT_COLUMNS=1, which every test has) stop at once with the name; a release
// build keeps going with an empty value and says so once per name in the log.
namespace UnknownColumn {

bool isStrict();
// Overrides the build's and the environment's choice (tests of the release behaviour).
void setStrict(bool strict);

// Reports `column` unknown to `owner` (a data set or look-up name) during `operation`.
void report(const QString& owner, const QString& column, const char* operation);

} // namespace UnknownColumn
