#pragma once

#include <QString>

// The report layouts name Windows fonts that Debian does not ship. Each gets the family drawn in
// its place; a family without a twin is used as named.
namespace FontTwins {

QString familyFor(const QString& requested);

} // namespace FontTwins
