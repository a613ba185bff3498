#pragma once

#include "engine/SqlDialect.h"

#include <QString>

// Whole-day date arithmetic in SQL, as each backend writes it. Days compare with a bound QDate.
namespace DayArithmetic {

// The calendar day of a date-time expression.
QString dayOf(const SqlDialect& dialect, const QString& dateTimeExpression);
// A day expression (as dayOf gives) moved on by a whole number of days.
QString addDays(const SqlDialect& dialect, const QString& dayExpression, const QString& daysExpression);
// "WITH name <this> (...)": a common table expression worked out once and then looked up,
// rather than worked out again wherever the query names it.
QString materializedCte(const SqlDialect& dialect);

} // namespace DayArithmetic
