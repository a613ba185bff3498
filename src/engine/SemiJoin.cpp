#include "engine/SemiJoin.h"

namespace SemiJoin {

Parts over(const SqlDialect& dialect, const QString& rows, const QString& alias, const QString& on) {
    if (dialect.backend() == Backend::Sqlite)
        return {QString(), QStringLiteral("EXISTS (SELECT 1 FROM %1 %2 WHERE %3)").arg(rows, alias, on)};
    // A plain join keeps each row once because the set is unique on what it is matched by.
    return {QStringLiteral(" JOIN %1 %2 ON %3").arg(rows, alias, on), QString()};
}

} // namespace SemiJoin
