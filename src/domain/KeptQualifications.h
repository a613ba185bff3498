#pragma once

#include "domain/QualificationOptions.h"
#include "engine/SqlDialect.h"

#include <QSqlDatabase>
#include <QStringList>
#include <optional>
#include <vector>

// The qualification state the database keeps per employee and course (the latest completion
// that counts and the first planned start, as QualificationQuery works them out from the trainee
// rows), so that a due list over every employee reads one row per pair instead of every trainee
// row. Triggers on the trainee and event tables keep it right through every way rows change
// (data sets, cascades, imports, bulk inserts, other programs); they follow the options stored
// beside the state, so the state is only used for exactly those options.
class KeptQualifications {
public:
    KeptQualifications(const QSqlDatabase& db, const SqlDialect& dialect);

    // True when the database keeps the state for exactly these options.
    bool keepsFor(const QualificationOptions& options) const;
    // Makes the tables and triggers where missing and, unless the state is kept for these options
    // already, stores their rule and fills the state anew from the trainee rows, in one
    // transaction. True when it filled. Throws DatabaseError when the database refuses.
    bool keep(const QualificationOptions& options) const;

    // The statements that (re)create the triggers, each to run on its own, after the drops.
    static QStringList triggerStatements(const SqlDialect& dialect);
    static QStringList dropTriggerStatements(const SqlDialect& dialect);
    // Fills the empty state table from every trainee row, by the stored rule.
    static QString fillStatement(const SqlDialect& dialect);

    static const QString Table;     // the kept state
    static const QString RuleTable; // the options it follows

private:
    // One row of the rule table.
    struct Rule {
        QString kind;
        QString status;
        std::optional<double> mark;
        QString key() const;
    };
    // What the rule table holds for the options.
    static std::vector<Rule> rules(const QualificationOptions& options);
    std::vector<Rule> storedRules() const;
    // The rows' keys, each once, sorted: two rules are the same when these are.
    static QStringList keys(const std::vector<Rule>& rules);
    bool tableExists(const QString& table) const;

    QSqlDatabase db_;
    const SqlDialect& dialect_;
};
