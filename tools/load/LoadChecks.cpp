/*
 * Reads the tracked rows of a database and checks them, once a load run's clients have ended,
 * against what the clients' ledgers say they committed and stored. readTracked is meant to be
 * called before and after the run, and committedChanges compares those two snapshots with the
 * ledger steps, using formSequence to test each row's chain of changes. storedDetails compares the
 * ledger's stored detail rows with the detail tables. integrity runs SQL counts that need no
 * ledger. Every check returns one text line per problem found.
 */
#include "load/LoadChecks.h"

#include "engine/Sql.h"

#include <QHash>
#include <QSet>
#include <deque>

namespace LoadChecks {

namespace {

// The tables the ledger follows: their key columns (joined with "|") and followed column; an
// empty column means only whether the row exists.
struct Followed {
    const char* table;
    QStringList keyColumns;
    const char* column;
    bool everyRowLogged; // a row nobody logged must not appear
};

// One static list, so that readTracked and committedChanges use the same tables, key columns and
// "|" key joining.
const std::vector<Followed>& followed() {
    static const std::vector<Followed> tables{
        {"TrainingEvent", {QStringLiteral("EventNo")}, "EventTitle", true},
        {"TrainingCourse", {QStringLiteral("CourseCode")}, "CourseName", true},
        {"User", {QStringLiteral("UserName")}, "", true},
        // A new user's default rights come with it, unlogged.
        {"TrainingAuthority", {QStringLiteral("UserName"), QStringLiteral("ScreenName")}, "Authority", false},
    };
    return tables;
}

// Gives a number and a text that hold the same value the same spelling, so that both can be used
// as hash keys; 30000017 becomes "30000017.000" whether it comes from the database or from the
// ledger.
QString tokenText(const QVariant& value, bool numeric) {
    return numeric ? QString::number(value.toDouble(), 'f', 3) : value.toString();
}

// Runs a single-value statement such as SELECT count(*) and returns its first value as an int.
int count(const QSqlDatabase& db, const QString& statement) {
    return Sql::scalar(db, statement).toInt();
}

} // namespace

// For each followed table, selects the key columns and then the followed column, so that
// value(0..n-1) is the key and value(n) is the followed value. A row of a table with no followed
// column maps to LoadLedger::present(), so that the row's existence is the value.
TrackedValues readTracked(const QSqlDatabase& db, const SqlDialect& dialect) {
    TrackedValues values;
    for (const Followed& f : followed()) {
        QStringList columns;
        for (const QString& key : f.keyColumns)
            columns << dialect.quote(key);
        const QString column = QString::fromLatin1(f.column);
        if (!column.isEmpty())
            columns << dialect.quote(column);
        QSqlQuery query = Sql::run(
            db, QStringLiteral("SELECT %1 FROM %2")
                    .arg(columns.join(QLatin1Char(',')), dialect.table(QString::fromLatin1(f.table))));
        // Created even when the table has no rows, so every followed table appears in the result.
        auto& rows = values[QString::fromLatin1(f.table)];
        while (query.next()) {
            QStringList key;
            for (int i = 0; i < f.keyColumns.size(); ++i)
                key << query.value(i).toString();
            // A two-column key such as user "load02" and screen "Courses" is stored as
            // "load02|Courses", the same form changeRight logs.
            rows[key.join(QLatin1Char('|'))] =
                column.isEmpty() ? LoadLedger::present() : query.value(int(f.keyColumns.size())).toString();
        }
    }
    return values;
}

// Tests for a path that uses every edge exactly once. Counts exits minus entries per value, then
// checks that every value with an edge can be reached from the start. With start "A", end "C" and
// edges A→B, B→C, the balances are A=1, B=0 and C=-1, and A reaches B and C, so this returns true.
// Swapping an edge to C→B fails the balance test.
bool formSequence(const QString& start, const QString& end,
                  const std::vector<std::pair<QString, QString>>& edges) {
    if (edges.empty())
        return start == end;
    // Each value is left as often as it is reached, but for the start (left once more) and
    // the end (reached once more) ...
    QHash<QString, int> balance;
    QHash<QString, QStringList> next;
    for (const auto& [from, to] : edges) {
        ++balance[from];
        --balance[to];
        next[from] << to;
    }
    for (auto it = balance.cbegin(); it != balance.cend(); ++it) {
        // The start must be +1 and the end -1, and every other value 0. When start equals end,
        // both terms cancel and the start must balance like the rest, which allows a loop such as
        // X→Y, Y→X.
        const int wanted = (it.key() == start ? 1 : 0) - (it.key() == end ? 1 : 0);
        if (it.value() != wanted)
            return false;
    }
    // Edges that balance but never touch the start (say Y→Z, Z→Y) cannot be walked from it.
    if (!balance.contains(start))
        return false;
    // ... and every change is reachable from the start.
    QSet<QString> reached{start};
    // Breadth-first search over the edges' "next" lists, starting from the start value.
    std::deque<QString> open{start};
    while (!open.empty()) {
        const QString value = open.front();
        open.pop_front();
        for (const QString& to : next.value(value))
            if (!reached.contains(to)) {
                reached.insert(to);
                open.push_back(to);
            }
    }
    // Checking only edge sources is enough: every edge target is itself reached once its source
    // is.
    for (const auto& edge : edges)
        if (!reached.contains(edge.first))
            return false;
    return true;
}

QStringList committedChanges(const TrackedValues& before, const TrackedValues& after,
                             const LoadLedger& ledger) {
    // Ledger steps grouped by table and then by row key, in ledger order, as (before, after)
    // edges.
    std::map<QString, std::map<QString, std::vector<std::pair<QString, QString>>>> changes;
    for (const LoadLedger::Step& step : ledger.steps())
        changes[step.table][step.key].emplace_back(step.before, step.after);
    // A table or row missing from a snapshot reads as LoadLedger::absent(), so inserts start from
    // absent and deletes end in it.
    const auto valueIn = [](const TrackedValues& values, const QString& table, const QString& key) {
        const auto rows = values.find(table);
        if (rows == values.end())
            return LoadLedger::absent();
        const auto row = rows->second.find(key);
        return row == rows->second.end() ? LoadLedger::absent() : row->second;
    };
    QStringList problems;
    for (const Followed& f : followed()) {
        const QString table = QString::fromLatin1(f.table);
        QSet<QString> keys;
        const auto addKeys = [&keys](const auto& rows) {
            for (const auto& row : rows)
                keys.insert(row.first);
        };
        // Rows present before the run are always checked, so an unlogged delete or edit shows as a
        // chain that does not end in the current value. Rows present only after are checked only
        // where every row must be logged, which leaves out a new user's default rights.
        if (before.count(table))
            addKeys(before.at(table));
        if (f.everyRowLogged && after.count(table))
            addKeys(after.at(table));
        addKeys(changes[table]);
        for (const QString& key : std::as_const(keys)) {
            const QString start = valueIn(before, table, key);
            const QString end = valueIn(after, table, key);
            // operator[] yields an empty list for a row nobody changed, and formSequence then
            // requires the value to be the same before and after.
            const auto& edges = changes[table][key];
            if (!formSequence(start, end, edges))
                problems << QStringLiteral("%1 %2: %3 committed changes do not lead from \"%4\" to \"%5\"")
                                .arg(table, key)
                                .arg(edges.size())
                                .arg(start, end);
        }
    }
    return problems;
}

QStringList storedDetails(const QSqlDatabase& db, const SqlDialect& dialect, const TrackedValues& after,
                          const LoadLedger& ledger) {
    // The rows of each detail table, token -> link value, read once.
    std::map<std::pair<QString, QString>, QHash<QString, QStringList>> rows;
    QStringList problems;
    for (const LoadLedger::StoredDetail& detail : ledger.details()) {
        // Quantities are logged as doubles, so both the stored and the logged token are compared
        // through tokenText's fixed three decimals.
        const bool numeric = detail.token.typeId() == QMetaType::Double;
        const auto which = std::make_pair(detail.table, detail.tokenColumn);
        if (!rows.count(which)) {
            auto& tokens = rows[which];
            QSqlQuery query =
                Sql::run(db, QStringLiteral("SELECT %1, %2 FROM %3")
                                 .arg(dialect.quote(detail.tokenColumn), dialect.quote(detail.linkColumn),
                                      dialect.table(detail.table)));
            while (query.next())
                tokens[tokenText(query.value(0), numeric)] << query.value(1).toString();
        }
        const QStringList links = rows[which].value(tokenText(detail.token, numeric));
        const auto masters = after.find(detail.masterTable);
        // The master is looked up in the after snapshot by its key string. This matches for the
        // single-column keys of events and courses.
        const bool masterThere = masters != after.end() && masters->second.count(detail.masterKey);
        const QStringList wanted = masterThere ? QStringList{detail.masterKey} : QStringList{};
        // A detail must sit exactly once under its own master while that master exists, and
        // nowhere once it is gone. Two copies, or a copy under another event, give a list other
        // than [masterKey].
        if (links != wanted)
            problems << QStringLiteral("%1 row %2 of %3 %4: found under [%5]")
                            .arg(detail.table, tokenText(detail.token, numeric), detail.masterTable,
                                 detail.masterKey, links.join(QStringLiteral(", ")));
    }
    return problems;
}

// Three kinds of count: detail rows with no master row, users holding a screen's right more than
// once, and tables whose identity column repeats a value or leaves it NULL.
QStringList integrity(const QSqlDatabase& db, const SqlDialect& dialect) {
    struct Owned {
        const char* detail;
        const char* master;
        const char* column;
    };
    const Owned owned[] = {
        {"TrainingEventTrainee", "TrainingEvent", "EventNo"},
        {"TrainingEventResource", "TrainingEvent", "EventNo"},
        {"TrainingCourseResource", "TrainingCourse", "CourseCode"},
        {"TrainingAuthority", "User", "UserName"},
    };
    QStringList problems;
    for (const Owned& o : owned) {
        const QString column = dialect.quote(QString::fromLatin1(o.column));
        // The correlated NOT EXISTS matches detail and master on a column of the same name in both
        // tables.
        const int orphans = count(db, QStringLiteral("SELECT count(*) FROM %1 d WHERE NOT EXISTS "
                                                     "(SELECT 1 FROM %2 m WHERE m.%3 = d.%3)")
                                          .arg(dialect.table(QString::fromLatin1(o.detail)),
                                               dialect.table(QString::fromLatin1(o.master)), column));
        if (orphans > 0)
            problems << QStringLiteral("%1 rows of %2 without their %3 row (a half-done delete)")
                            .arg(orphans)
                            .arg(QString::fromLatin1(o.detail), QString::fromLatin1(o.master));
    }
    // Counts the (UserName, ScreenName) groups with more than one row, not the surplus rows.
    const int twice = count(db, QStringLiteral("SELECT count(*) FROM (SELECT %1, %2 FROM %3 GROUP BY %1, %2 "
                                               "HAVING count(*) > 1) twice")
                                    .arg(dialect.quote(QStringLiteral("UserName")),
                                         dialect.quote(QStringLiteral("ScreenName")),
                                         dialect.table(QStringLiteral("TrainingAuthority"))));
    if (twice > 0)
        problems << QStringLiteral("%1 users hold a screen's right twice").arg(twice);
    for (const TableDef& table : TableCatalogue::tables()) {
        const ColumnDef* identity = table.identityColumn();
        if (!identity)
            continue;
        const QString id = dialect.quote(identity->name);
        // count(DISTINCT) skips NULLs and repeats, so both raise the difference. Ids 1, 2, 2, NULL
        // give 4 - 2 = 2.
        const int repeated = count(db, QStringLiteral("SELECT count(*) - count(DISTINCT %1) FROM %2")
                                           .arg(id, dialect.table(table.name)));
        if (repeated != 0)
            problems << QStringLiteral("%1: %2 identity values given twice or not at all")
                            .arg(table.name)
                            .arg(repeated);
    }
    return problems;
}

} // namespace LoadChecks
