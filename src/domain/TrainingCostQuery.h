#pragma once

#include "engine/SqlDialect.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>
#include <memory>
#include <vector>

class ResultStore;

// Budget and actual cost of the training events of a period, per department, event type,
// course, month, quarter or year, worked out in the database.
//
// An event belongs to the period its scheduled start date falls in. Its cost is shared among
// the departments of its trainees by head count (a department with two of five trainees bears
// two fifths); an event without trainees is shown as unassigned. A canceled event's budget is
// released, but what it actually cost still counts. Every other dimension takes the event's
// whole cost.
class TrainingCostQuery {
public:
    enum class Dimension { Department, EventType, Course, Month, Quarter, Year };

    struct Line {
        QString code;    // the department, type or course code; "2024-03", "2024 Q1", "2024"
        QString caption; // its name; "(unassigned)", "(no department)", "(none)" where there is none
        double budget = 0;
        double actual = 0;
        int events = 0; // events that put cost on this line
    };
    struct Totals {
        double budget = 0;
        double actual = 0;
        int events = 0;
    };

    // `canceledTexts`: the status texts that mean Canceled.
    TrainingCostQuery(const QSqlDatabase& db, const SqlDialect& dialect, QStringList canceledTexts);

    // The lines of the period from `from` to `to` (both whole days), in code order.
    std::vector<Line> lines(Dimension dimension, const QDate& from, const QDate& to) const;
    // The sums of the events themselves, which the lines of any dimension add up to.
    Totals totals(const QDate& from, const QDate& to) const;

    // The lines as result rows: Code, Name, Budget, Actual, Difference, Events.
    static std::shared_ptr<ResultStore> toStore(const std::vector<Line>& lines);
    static QString dimensionName(Dimension dimension);
    static QString unassignedCaption() { return QStringLiteral("(unassigned)"); }

private:
    QString eventsInPeriod() const; // the event rows of the period, with their budget to count
    QVariantList periodValues(const QDate& from, const QDate& to) const;

    QSqlDatabase db_;
    const SqlDialect& dialect_;
    QStringList canceledTexts_;
};
