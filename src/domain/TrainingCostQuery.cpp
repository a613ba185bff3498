/*
 * Sums the budget and actual cost of training events for a period, with one SQL statement per
 * call. eventsInPeriod() builds a common table expression pe holding the period's events and their
 * cost, and periodValues() supplies its marks. lines() appends a per-dimension SELECT to it, while
 * totals() appends a plain sum; both bind periodValues() in the same order. lines() then turns the
 * rows into Line values with codes and captions, drops lines without events and sorts them, and
 * toStore() lays them out as result columns.
 */
#include "domain/TrainingCostQuery.h"

#include "engine/ResultStore.h"
#include "engine/Sql.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>

TrainingCostQuery::TrainingCostQuery(const QSqlDatabase& db, const SqlDialect& dialect,
                                     QStringList canceledTexts)
    : db_(db), dialect_(dialect), canceledTexts_(std::move(canceledTexts)) {
    // An empty list would leave IN () with no marks, which is not valid SQL; "Canceled" keeps one
    // mark in place.
    if (canceledTexts_.isEmpty())
        canceledTexts_ << QStringLiteral("Canceled");
}

QString TrainingCostQuery::dimensionName(Dimension dimension) {
    switch (dimension) {
    case Dimension::Department:
        return QStringLiteral("Department");
    case Dimension::EventType:
        return QCoreApplication::translate("TrainingCostQuery", "Event type");
    case Dimension::Course:
        return QStringLiteral("Course");
    case Dimension::Month:
        return QStringLiteral("Month");
    case Dimension::Quarter:
        return QStringLiteral("Quarter");
    case Dimension::Year:
        break;
    }
    return QStringLiteral("Year");
}

// pe: the events of the period (eno, typ, crs, sd) with the budget and actual cost they count with.
QString TrainingCostQuery::eventsInPeriod() const {
    // Names are quoted and tables qualified by the dialect rather than written literally.
    const auto q = [this](const char* name) { return dialect_.quote(QString::fromLatin1(name)); };
    QStringList marks;
    for (int i = 0; i < canceledTexts_.size(); ++i)
        marks << QStringLiteral("?");
    // A canceled status zeroes the budget but leaves the actual cost; multiplying by 1.0 turns
    // both into non-integer numbers, so the per-head division in the department lines keeps its
    // fractions. %4 serves as the date column and as both date bounds.
    return QStringLiteral("pe AS (SELECT e.%1 AS eno, e.%2 AS typ, e.%3 AS crs, e.%4 AS sd, "
                          "CASE WHEN UPPER(e.%5) IN (%6) THEN 0 ELSE COALESCE(e.%7, 0) END * 1.0 AS budget, "
                          "COALESCE(e.%8, 0) * 1.0 AS actual FROM %9 e WHERE e.%4 >= ? AND e.%4 < ?)")
        .arg(q("EventNo"), q("EventTypeCode"), q("CourseCode"), q("ScheduledStartDate"), q("Status"),
             marks.join(QStringLiteral(", ")), q("BudgetCost"), q("ActualCost"),
             dialect_.table(QStringLiteral("TrainingEvent")));
}

QVariantList TrainingCostQuery::periodValues(const QDate& from, const QDate& to) const {
    QVariantList values;
    for (const QString& t : canceledTexts_)
        values << t.trimmed().toUpper();
    // The period is half-open: a `to` of 31 March binds 1 April 00:00 as the exclusive end, so the
    // whole last day counts. The canceled texts come first because their marks precede the date
    // marks in eventsInPeriod().
    values << QDateTime(from, QTime(0, 0)) << QDateTime(to.addDays(1), QTime(0, 0));
    return values;
}

std::vector<TrainingCostQuery::Line> TrainingCostQuery::lines(Dimension dimension, const QDate& from,
                                                              const QDate& to) const {
    const auto q = [this](const char* name) { return dialect_.quote(QString::fromLatin1(name)); };
    const QString year = dialect_.yearOf(QStringLiteral("pe.sd"));
    const QString month = dialect_.monthOf(QStringLiteral("pe.sd"));
    const QString sums = QStringLiteral("SUM(pe.budget), SUM(pe.actual), COUNT(*)");
    QString select;
    switch (dimension) {
    case Dimension::Department: {
        // Each event's cost divided by its head count once, then added up per trainee by the
        // trainee's department; events without trainees on a line of their own.
        const QString trainees = dialect_.table(QStringLiteral("TrainingEventTrainee"));
        // Trainees without a department code fall on the line with code "", which is captioned
        // "(no department)" below.
        const QString dept = QStringLiteral("COALESCE(t.%1, '')").arg(q("DepartmentCode"));
        // A budget of 500 with five trainees gives tot.b 100; a department holding two of them
        // gets 200 and counts the event once through COUNT(DISTINCT). The UNION ALL part carries
        // events without trainees under a NULL code.
        select =
            QStringLiteral(
                ", tot AS (SELECT pe.eno AS eno, pe.budget / COUNT(*) AS b, pe.actual / COUNT(*) AS a "
                "FROM pe JOIN %1 t ON t.%2 = pe.eno GROUP BY pe.eno, pe.budget, pe.actual), "
                "shares AS (SELECT %3 AS dept, SUM(tot.b) AS b, SUM(tot.a) AS a, "
                "COUNT(DISTINCT tot.eno) AS events FROM tot JOIN %1 t ON t.%2 = tot.eno GROUP BY %3) "
                "SELECT s.dept, 0, d.%4, s.b, s.a, s.events FROM shares s LEFT JOIN %5 d ON d.%6 = s.dept "
                "UNION ALL SELECT NULL, 0, NULL, SUM(pe.budget), SUM(pe.actual), COUNT(*) FROM pe "
                "WHERE NOT EXISTS (SELECT 1 FROM %1 x WHERE x.%2 = pe.eno)")
                .arg(trainees, q("EventNo"), dept, q("DepartmentName"),
                     dialect_.table(QStringLiteral("Department")), q("DepartmentNo"));
        break;
    }
    case Dimension::EventType:
        // MAX only picks the one description per type code; grouping is by code, so events with an
        // unknown type still add up on their own line.
        select = QStringLiteral(" SELECT pe.typ, 0, MAX(x.%1), %2 FROM pe LEFT JOIN %3 x ON x.%4 = pe.typ "
                                "GROUP BY pe.typ")
                     .arg(q("TypeDescription"), sums, dialect_.table(QStringLiteral("TrainingEventType")),
                          q("TypeCode"));
        break;
    case Dimension::Course:
        select = QStringLiteral(" SELECT pe.crs, 0, MAX(x.%1), %2 FROM pe LEFT JOIN %3 x ON x.%4 = pe.crs "
                                "GROUP BY pe.crs")
                     .arg(q("CourseName"), sums, dialect_.table(QStringLiteral("TrainingCourse")),
                          q("CourseCode"));
        break;
    case Dimension::Month:
        select = QStringLiteral(" SELECT %1, %2, NULL, %3 FROM pe GROUP BY %1, %2").arg(year, month, sums);
        break;
    case Dimension::Quarter:
        // In integer division (month + 2) / 3 maps months 1-3 to 1 and 4-6 to 2; May gives 7 / 3 =
        // 2.
        select = QStringLiteral(" SELECT %1, (%2 + 2) / 3, NULL, %3 FROM pe GROUP BY %1, (%2 + 2) / 3")
                     .arg(year, month, sums);
        break;
    case Dimension::Year:
        select = QStringLiteral(" SELECT %1, 0, NULL, %2 FROM pe GROUP BY %1").arg(year, sums);
        break;
    }
    QSqlQuery query = Sql::prepare(db_, QStringLiteral("WITH ") + eventsInPeriod() + select);
    // The result is read in one pass, so the query is forward-only.
    query.setForwardOnly(true);
    for (const QVariant& v : periodValues(from, to))
        query.addBindValue(v);
    Sql::exec(query);

    std::vector<Line> result;
    while (query.next()) {
        Line line;
        // Time lines build their code from year and part: Month pads to "2024-03", Quarter gives
        // "2024 Q1", Year just "2024", and the caption repeats the code.
        const bool timeLine =
            dimension == Dimension::Month || dimension == Dimension::Quarter || dimension == Dimension::Year;
        if (timeLine) {
            const int y = query.value(0).toInt();
            const int part = query.value(1).toInt();
            line.code = dimension == Dimension::Month
                            ? QStringLiteral("%1-%2").arg(y).arg(part, 2, 10, QLatin1Char('0'))
                        : dimension == Dimension::Quarter ? QStringLiteral("%1 Q%2").arg(y).arg(part)
                                                          : QString::number(y);
            line.caption = line.code;
        } else {
            line.code = query.value(0).toString().trimmed();
            line.caption = query.value(2).toString().trimmed();
            // Only the UNION ALL row of events without trainees has a NULL department code, so it
            // alone gets the unassigned caption.
            if (dimension == Dimension::Department && query.value(0).isNull())
                line.caption = unassignedCaption();
            else if (line.code.isEmpty())
                line.caption = dimension == Dimension::Department ? QStringLiteral("(no department)")
                                                                  : QStringLiteral("(none)");
        }
        line.budget = query.value(3).toDouble();
        line.actual = query.value(4).toDouble();
        line.events = query.value(5).toInt();
        if (line.events > 0) // the unassigned line of a period where every event has trainees
            result.push_back(std::move(line));
    }
    // Unassigned last; otherwise by code.
    std::sort(result.begin(), result.end(), [](const Line& a, const Line& b) {
        const bool aLast = a.caption == unassignedCaption();
        const bool bLast = b.caption == unassignedCaption();
        // When exactly one of the two lines is unassigned, a precedes b only if b is the
        // unassigned one; otherwise the codes compare as plain strings.
        return aLast != bLast ? bLast : a.code < b.code;
    });
    return result;
}

// Sums pe directly, so every event counts once with its whole cost; if no row is read, the zeros
// of Totals come back.
TrainingCostQuery::Totals TrainingCostQuery::totals(const QDate& from, const QDate& to) const {
    QSqlQuery query =
        Sql::prepare(db_, QStringLiteral("WITH ") + eventsInPeriod() +
                              QStringLiteral(" SELECT SUM(budget), SUM(actual), COUNT(*) FROM pe"));
    for (const QVariant& v : periodValues(from, to))
        query.addBindValue(v);
    Sql::exec(query);
    Totals totals;
    if (query.next()) {
        totals.budget = query.value(0).toDouble();
        totals.actual = query.value(1).toDouble();
        totals.events = query.value(2).toInt();
    }
    return totals;
}

std::shared_ptr<ResultStore> TrainingCostQuery::toStore(const std::vector<Line>& lines) {
    using K = ResultStore::Kind;
    auto store = std::make_shared<ResultStore>(
        std::vector<ResultStore::Column>{{QStringLiteral("Code"), K::Text},
                                         {QStringLiteral("Name"), K::Text},
                                         {QStringLiteral("Budget"), K::Real},
                                         {QStringLiteral("Actual"), K::Real},
                                         {QStringLiteral("Difference"), K::Real},
                                         {QStringLiteral("Events"), K::Integer}});
    // Difference is budget minus actual: a budget of 500 and an actual cost of 620 give -120.
    for (const Line& line : lines)
        store->appendRow(
            {line.code, line.caption, line.budget, line.actual, line.budget - line.actual, line.events});
    return store;
}
