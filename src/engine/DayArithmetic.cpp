#include "engine/DayArithmetic.h"

namespace DayArithmetic {

QString dayOf(const SqlDialect& dialect, const QString& dateTimeExpression) {
    // The embedded database keeps date-times as ISO texts; date() cuts them to "YYYY-MM-DD",
    // which is also how a bound QDate reaches it.
    if (dialect.backend() == Backend::Sqlite)
        return QStringLiteral("date(%1)").arg(dateTimeExpression);
    return QStringLiteral("CAST(%1 AS date)").arg(dateTimeExpression);
}

QString addDays(const SqlDialect& dialect, const QString& dayExpression, const QString& daysExpression) {
    switch (dialect.backend()) {
    case Backend::Sqlite:
        return QStringLiteral("date(%1, (%2) || ' days')").arg(dayExpression, daysExpression);
    case Backend::PostgreSql:
        return QStringLiteral("(%1 + CAST(%2 AS integer))").arg(dayExpression, daysExpression);
    case Backend::SqlServer:
        break;
    }
    return QStringLiteral("DATEADD(day, %2, %1)").arg(dayExpression, daysExpression);
}

QString materializedCte(const SqlDialect& dialect) {
    // SQL Server has no such word; its optimiser decides by itself.
    return dialect.backend() == Backend::SqlServer ? QStringLiteral("AS") : QStringLiteral("AS MATERIALIZED");
}

} // namespace DayArithmetic
