/*
 * Keeps a table of each trainee and course's last completion and next planned date current through
 * database triggers, with the statuses and pass mark it depends on stored in a rule table. keep()
 * compares the stored rules with those the options give, by their sorted keys. Only when they
 * differ does it rebuild everything in one transaction: it recreates the triggers, rewrites the
 * rules, then empties the state and refills it from all trainee rows. Writer builds the SQL that
 * the triggers and the fill share, and that SQL reads statuses and the pass mark from the rule
 * table when it runs. Each trigger recomputes only the (employee, course) pairs its changed rows
 * touch.
 */
#include "domain/KeptQualifications.h"

#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"
#include "engine/TableCatalogue.h"

#include <algorithm>

const QString KeptQualifications::Table = QStringLiteral("QualificationHolding");
const QString KeptQualifications::RuleTable = QStringLiteral("QualificationRule");

namespace {

// The rule's kinds as the rule table names them.
const QString Completed = QStringLiteral("Completed");
const QString Planned = QStringLiteral("Planned");
const QString Canceled = QStringLiteral("Canceled");
const QString PassMark = QStringLiteral("PassMark");
// Always there while the state is kept: options with empty lists still leave a rule behind.
const QString Kept = QStringLiteral("Kept");

// The three row changes that each watched table gets a trigger for. Their names make up the
// trigger names and the trigger events.
enum class Change { Insert, Update, Delete };

// The SQL the triggers and the fill share. A SQLite trigger names the tables of its own
// schema without one; everything else names dbo.
class Writer {
public:
    // triggerStatements passes true only for SQLite; fillStatement always passes false.
    Writer(const SqlDialect& dialect, bool bare) : d_(dialect), bare_(bare) {}

    QString q(const char* name) const { return d_.quote(QString::fromLatin1(name)); }
    QString table(const QString& name) const { return bare_ ? d_.quote(name) : d_.table(name); }
    QString table(const char* name) const { return table(QString::fromLatin1(name)); }
    // Joins an alias and the dialect-quoted column. For example, alias ev and Status give ev
    // followed by the quoted Status.
    QString col(const char* alias, const char* name) const {
        return QString::fromLatin1(alias) + QLatin1Char('.') + q(name);
    }

    // The statuses of one kind, as a subquery of the rule table.
    QString statuses(const QString& kind) const {
        // The kind is spliced in as a quoted literal, so it must be one of the fixed kind
        // constants. Because the subquery reads the rule table when the statement runs, rewritten
        // rules take effect without new SQL.
        return QStringLiteral("(SELECT %1 FROM %2 WHERE %3 = '%4')")
            .arg(q("Status"), table(KeptQualifications::RuleTable), q("Kind"), kind);
    }
    // The same rule QualificationQuery writes with bound lists, here read from the rule table.
    QString lastCompleted() const {
        // An event counts as completed when its status is a Completed status, or when it has an
        // actual end and its status is null or not a Canceled status. When a PassMark rule exists,
        // the score must also reach the highest stored mark, so a null score never passes. The
        // date is the first non-null of actual end, scheduled end, actual start and scheduled
        // start, and the latest such date per pair wins.
        const QString status = col("ev", "Status");
        const QString rules = table(KeptQualifications::RuleTable);
        return QStringLiteral("MAX(CASE WHEN (%1 IN %2 OR (%3 IS NOT NULL AND (%1 IS NULL OR NOT %1 IN %4))) "
                              "AND (NOT EXISTS (SELECT 1 FROM %5 WHERE %6 = '%7') OR %8 >= (SELECT MAX(%9) "
                              "FROM %5 WHERE %6 = '%7')) THEN COALESCE(%10, %11, %12, %13) END)")
            .arg(status, statuses(Completed), col("ev", "ActualEndDate"), statuses(Canceled), rules,
                 q("Kind"), PassMark, col("t", "FinalScore"), q("PassMark"), col("ev", "ActualEndDate"),
                 col("ev", "ScheduledEndDate"), col("ev", "ActualStartDate"),
                 col("ev", "ScheduledStartDate"));
    }
    // The earliest scheduled start among the pair's events whose status is a Planned status.
    QString plannedDate() const {
        return QStringLiteral("MIN(CASE WHEN %1 IN %2 THEN %3 END)")
            .arg(col("ev", "Status"), statuses(Planned), col("ev", "ScheduledStartDate"));
    }

    // Inserts the state of the pairs the trainee rows and events of `from` give (aliases t, ev).
    QString insert(const QString& from) const {
        // Grouping by trainee and course gives one row per pair. HAVING drops pairs with neither a
        // completion nor a plan, so only pairs that have one are stored.
        return QStringLiteral(
                   "INSERT INTO %1 (%2, %3, %4, %5) SELECT %6, %7, %8, %9 FROM %10 GROUP BY %6, %7 "
                   "HAVING %8 IS NOT NULL OR %9 IS NOT NULL")
            .arg(table(KeptQualifications::Table), q("EmployeeNo"), q("CourseCode"), q("LastCompleted"),
                 q("PlannedDate"), col("t", "Trainee"), col("ev", "CourseCode"), lastCompleted(),
                 plannedDate(), from);
    }
    QString fill() const {
        // Covers every trainee row that names a trainee and belongs to an event with a course.
        // keep() empties the state table before running this.
        return insert(QStringLiteral("%1 t JOIN %2 ev ON %3 = %4 WHERE %5 IS NOT NULL AND %6 IS NOT NULL")
                          .arg(table("TrainingEventTrainee"), table("TrainingEvent"), col("ev", "EventNo"),
                               col("t", "EventNo"), col("t", "Trainee"), col("ev", "CourseCode")));
    }
    // Works the state of the pairs (EmployeeNo, CourseCode) of `pairs` out again.
    QStringList refresh(const QString& pairs) const {
        QString remove;
        // SQL Server deletes through the alias h with EXISTS, because it takes no two-column IN
        // list. The other backends match the two key columns directly.
        if (d_.backend() == Backend::SqlServer)
            remove = QStringLiteral(
                         "DELETE h FROM %1 h WHERE EXISTS (SELECT 1 FROM (%2) s WHERE s.EmployeeNo = %3 "
                         "AND s.CourseCode = %4)")
                         .arg(table(KeptQualifications::Table), pairs, col("h", "EmployeeNo"),
                              col("h", "CourseCode"));
        else // by the key, not by a scan of the state
            remove = QStringLiteral(
                         "DELETE FROM %1 WHERE (%2, %3) IN (SELECT s.EmployeeNo, s.CourseCode FROM (%4) s)")
                         .arg(table(KeptQualifications::Table), q("EmployeeNo"), q("CourseCode"), pairs);
        // DISTINCT keeps one copy of a pair that several changed rows name, or that both the old
        // and the new row name. The pair is then joined back to all of that trainee's rows for
        // events of that course, so its state is rebuilt from every relevant row, not just the
        // changed one.
        const QString from =
            QStringLiteral("(SELECT DISTINCT s.EmployeeNo, s.CourseCode FROM (%1) s) p JOIN %2 t ON %3 = "
                           "p.EmployeeNo JOIN %4 ev ON %5 = %6 AND %7 = p.CourseCode")
                .arg(pairs, table("TrainingEventTrainee"), col("t", "Trainee"), table("TrainingEvent"),
                     col("ev", "EventNo"), col("t", "EventNo"), col("ev", "CourseCode"));
        // Two writers must not work out one pair at once: the later one could miss the earlier
        // one's rows, or both add the pair. SQLite has one writer at a time anyway.
        QStringList statements;
        // The lock statement comes first, so the delete and the insert below run under it. The SQL
        // Server select reads no row but takes an exclusive table lock that HOLDLOCK keeps to the
        // end of the transaction.
        if (d_.backend() == Backend::PostgreSql)
            statements << QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE")
                              .arg(table(KeptQualifications::Table));
        else if (d_.backend() == Backend::SqlServer)
            statements
                << QStringLiteral(
                       "DECLARE @locked int; SELECT TOP 0 @locked = 1 FROM %1 WITH (TABLOCKX, HOLDLOCK)")
                       .arg(table(KeptQualifications::Table));
        // The pair's rows are deleted before the insert works them out again. A pair whose events
        // no longer give a completion or a plan therefore ends with no row.
        return statements << remove << insert(from);
    }

    // The pairs that changed rows of `table` touch, `rows` naming them as alias x.
    QString pairs(const QString& changedTable, const QString& rows) const {
        // For trainee rows, the course comes from the row's event. For event rows, the trainees
        // come from the event's trainee rows and the course from the changed row itself, so an
        // update that moves an event to another course refreshes the old course through its old
        // row.
        if (changedTable == QLatin1String("TrainingEventTrainee"))
            return QStringLiteral("SELECT %1 AS EmployeeNo, %2 AS CourseCode FROM %3 x JOIN %4 ev ON %5 = %6")
                .arg(col("x", "Trainee"), col("ev", "CourseCode"), rows, table("TrainingEvent"),
                     col("ev", "EventNo"), col("x", "EventNo"));
        return QStringLiteral("SELECT %1 AS EmployeeNo, %2 AS CourseCode FROM %3 x JOIN %4 t ON %5 = %6")
            .arg(col("t", "Trainee"), col("x", "CourseCode"), rows, table("TrainingEventTrainee"),
                 col("t", "EventNo"), col("x", "EventNo"));
    }

private:
    const SqlDialect& d_;
    bool bare_;
};

// The two tables whose changes alter the state. Each gets one trigger per change, six in all.
const char* const Watched[] = {"TrainingEventTrainee", "TrainingEvent"};
const Change Changes[] = {Change::Insert, Change::Update, Change::Delete};

QString changeName(Change change) {
    switch (change) {
    case Change::Insert:
        return QStringLiteral("Insert");
    case Change::Update:
        return QStringLiteral("Update");
    case Change::Delete:
        break;
    }
    return QStringLiteral("Delete");
}

QString triggerName(const QString& table, Change change) {
    // For example, TrainingEvent and Update give TR_Qualification_TrainingEvent_Update.
    // dropTriggerStatements relies on the same names.
    return QStringLiteral("TR_Qualification_%1_%2").arg(table, changeName(change));
}

// The columns of a changed row the pairs are found by.
QStringList keyColumns(const QString& table) {
    // Only the columns that pairs() reads from the changed row x.
    if (table == QLatin1String("TrainingEventTrainee"))
        return {QStringLiteral("EventNo"), QStringLiteral("Trainee")};
    return {QStringLiteral("EventNo"), QStringLiteral("CourseCode")};
}

// A SQLite row trigger's OLD or NEW row as a one-row table.
QString sqliteRow(const SqlDialect& dialect, const QString& table, const char* which) {
    // For example, OLD of TrainingEventTrainee gives a one-row select of OLD's EventNo and
    // Trainee, each aliased to its own quoted name, which pairs() joins as x.
    QStringList columns;
    for (const QString& c : keyColumns(table))
        columns << QStringLiteral("%1.%2 AS %2").arg(QString::fromLatin1(which), dialect.quote(c));
    return QStringLiteral("(SELECT %1)").arg(columns.join(QStringLiteral(", ")));
}

// The changed rows' names per backend: SQLite's row triggers see OLD and NEW, PostgreSQL's
// statement triggers their transition tables, SQL Server's triggers deleted and inserted.
QStringList changedRows(const SqlDialect& dialect, const QString& table, Change change) {
    QStringList rows;
    // Insert sees only new rows, Delete only old rows and Update both. An update therefore
    // refreshes both the pairs a row leaves and the pairs it enters.
    const bool before = change != Change::Insert;
    const bool after = change != Change::Delete;
    switch (dialect.backend()) {
    case Backend::Sqlite:
        if (before)
            rows << sqliteRow(dialect, table, "OLD");
        if (after)
            rows << sqliteRow(dialect, table, "NEW");
        break;
    case Backend::PostgreSql:
        if (before)
            rows << QStringLiteral("old_rows");
        if (after)
            rows << QStringLiteral("new_rows");
        break;
    case Backend::SqlServer:
        if (before)
            rows << QStringLiteral("deleted");
        if (after)
            rows << QStringLiteral("inserted");
        break;
    }
    return rows;
}

QString event(Change change) {
    return changeName(change).toUpper();
}

} // namespace

KeptQualifications::KeptQualifications(const QSqlDatabase& db, const SqlDialect& dialect)
    : db_(db), dialect_(dialect) {}

QStringList KeptQualifications::triggerStatements(const SqlDialect& dialect) {
    const bool sqlite = dialect.backend() == Backend::Sqlite;
    // Bare table names are used only for SQLite.
    const Writer w(dialect, sqlite);
    QStringList statements;
    for (const char* watched : Watched) {
        const QString table = QString::fromLatin1(watched);
        for (Change change : Changes) {
            QStringList pairs;
            for (const QString& rows : changedRows(dialect, table, change))
                pairs << w.pairs(table, rows);
            // The old and new rows' pairs are combined with UNION ALL; the DISTINCT in refresh
            // removes any repeats.
            const QStringList body = w.refresh(pairs.join(QStringLiteral(" UNION ALL ")));
            const QString name = triggerName(table, change);
            switch (dialect.backend()) {
            case Backend::Sqlite:
                statements << QStringLiteral("CREATE TRIGGER dbo.%1 AFTER %2 ON %3 BEGIN %4; END")
                                  .arg(dialect.quote(name), event(change), dialect.quote(table),
                                       body.join(QStringLiteral("; ")));
                break;
            case Backend::PostgreSql: {
                // The body lives in a plpgsql function that returns NULL, since an AFTER statement
                // trigger's result is ignored. The trigger then declares the transition tables
                // old_rows and new_rows that changedRows names.
                const QString function = QStringLiteral("dbo.%1()").arg(dialect.quote(name));
                statements << QStringLiteral(
                                  "CREATE OR REPLACE FUNCTION %1 RETURNS trigger LANGUAGE plpgsql AS "
                                  "$body$ BEGIN %2; RETURN NULL; END $body$")
                                  .arg(function, body.join(QStringLiteral("; ")));
                QStringList referencing;
                if (change != Change::Insert)
                    referencing << QStringLiteral("OLD TABLE AS old_rows");
                if (change != Change::Delete)
                    referencing << QStringLiteral("NEW TABLE AS new_rows");
                statements << QStringLiteral(
                                  "CREATE TRIGGER %1 AFTER %2 ON %3 REFERENCING %4 FOR EACH STATEMENT "
                                  "EXECUTE FUNCTION %5")
                                  .arg(dialect.quote(name), event(change), dialect.table(table),
                                       referencing.join(QLatin1Char(' ')), function);
                break;
            }
            case Backend::SqlServer:
                // SET NOCOUNT ON keeps the trigger's own row counts out of the firing statement's
                // results.
                statements << QStringLiteral(
                                  "CREATE TRIGGER dbo.%1 ON %2 AFTER %3 AS BEGIN SET NOCOUNT ON; %4; END")
                                  .arg(dialect.quote(name), dialect.table(table), event(change),
                                       body.join(QStringLiteral("; ")));
                break;
            }
        }
    }
    return statements;
}

// Drops the same six trigger names; IF EXISTS lets this run where they were never created.
// PostgreSQL needs the trigger's table. The functions are left in place, and CREATE OR REPLACE
// overwrites them later.
QStringList KeptQualifications::dropTriggerStatements(const SqlDialect& dialect) {
    QStringList statements;
    for (const char* watched : Watched) {
        const QString table = QString::fromLatin1(watched);
        for (Change change : Changes) {
            const QString name = dialect.quote(triggerName(table, change));
            if (dialect.backend() == Backend::PostgreSql)
                statements
                    << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, dialect.table(table));
            else
                statements << QStringLiteral("DROP TRIGGER IF EXISTS dbo.%1").arg(name);
        }
    }
    return statements;
}

QString KeptQualifications::fillStatement(const SqlDialect& dialect) {
    return Writer(dialect, false).fill();
}

std::vector<KeptQualifications::Rule> KeptQualifications::rules(const QualificationOptions& options) {
    // Statuses longer than the rule table's Status column get no rule. For example, with a width
    // of 20, a 25-character status is skipped.
    const int width = TableCatalogue::get(RuleTable).column(QStringLiteral("Status"))->width;
    // The Kept rule is always present, so options with no statuses and no pass mark still store
    // one row, which keepsFor can tell apart from an empty rule table.
    std::vector<Rule> rules{{Kept, {}, {}}};
    const auto kind = [&](const QString& name, const QStringList& statuses) {
        for (const QString& status : statuses)
            // A longer status is held by no event, so leaving it out changes nothing.
            if (status.size() <= width)
                rules.push_back({name, status, {}});
    };
    kind(Completed, options.completedStatuses);
    kind(Planned, options.plannedStatuses);
    kind(Canceled, options.canceledStatuses);
    if (options.passMarkRequired)
        rules.push_back({PassMark, {}, options.passMark});
    return rules;
}

// The mark is written with 17 significant digits, so different doubles give different keys; a
// missing status or mark gives an empty field. For example, PassMark with mark 50 gives PassMark,
// the separator, nothing, the separator, then 50.
QString KeptQualifications::Rule::key() const {
    const QChar separator(0x1f);
    return kind + separator + status + separator + (mark ? QString::number(*mark, 'g', 17) : QString());
}

// Sorting and removing duplicates make two rule sets compare equal whatever their order or
// repeats.
QStringList KeptQualifications::keys(const std::vector<Rule>& rules) {
    QStringList keys;
    for (const Rule& rule : rules)
        keys << rule.key();
    keys.removeDuplicates();
    keys.sort();
    return keys;
}

bool KeptQualifications::tableExists(const QString& table) const {
    // True when the dialect's existence query returns a row for the name.
    return Sql::run(db_, dialect_.tableExistsQuery(), {table}).next();
}

std::vector<KeptQualifications::Rule> KeptQualifications::storedRules() const {
    std::vector<Rule> rules;
    QSqlQuery query = Sql::run(
        db_, QStringLiteral("SELECT %1, %2, %3 FROM %4")
                 .arg(dialect_.quote(QStringLiteral("Kind")), dialect_.quote(QStringLiteral("Status")),
                      dialect_.quote(QStringLiteral("PassMark")), dialect_.table(RuleTable)));
    // A null Status reads as an empty string and a null PassMark as no mark, matching how keep()
    // writes them, so stored keys equal freshly built ones.
    while (query.next())
        rules.push_back({query.value(0).toString(), query.value(1).toString(),
                         query.value(2).isNull() ? std::nullopt : std::optional(query.value(2).toDouble())});
    return rules;
}

bool KeptQualifications::keepsFor(const QualificationOptions& options) const {
    // When either table is missing, nothing counts as kept yet.
    if (!tableExists(Table) || !tableExists(RuleTable))
        return false;
    return keys(storedRules()) == keys(rules(options));
}

bool KeptQualifications::keep(const QualificationOptions& options) const {
    SchemaInstaller::ensureTable(db_, dialect_, Table);
    SchemaInstaller::ensureTable(db_, dialect_, RuleTable);
    // Returns false when the stored rules already match, leaving the triggers and the state
    // untouched; true means everything was rebuilt.
    if (keepsFor(options))
        return false;
    // Every step up to commit() runs in this one write transaction.
    WriteTransaction transaction(db_, dialect_);
    if (dialect_.backend() == Backend::PostgreSql) // not a word on each trigger not there to drop
        Sql::execDirect(db_, QStringLiteral("SET LOCAL client_min_messages = warning"));
    // Dropping first lets CREATE TRIGGER succeed where the triggers already exist.
    for (const QString& statement : dropTriggerStatements(dialect_) + triggerStatements(dialect_))
        Sql::execDirect(db_, statement);
    Sql::execDirect(db_, QStringLiteral("DELETE FROM %1").arg(dialect_.table(RuleTable)));
    QSqlQuery insert = Sql::prepare(
        db_, QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                 .arg(dialect_.table(RuleTable), dialect_.quote(QStringLiteral("Kind")),
                      dialect_.quote(QStringLiteral("Status")), dialect_.quote(QStringLiteral("PassMark"))));
    const std::vector<Rule> written = rules(options);
    // Walking the sorted keys and inserting the first rule with each key writes every distinct
    // rule once. For example, a status listed twice under Completed yields one row.
    for (const QString& key : keys(written)) // each rule once
        for (const Rule& rule : written)
            if (rule.key() == key) {
                insert.addBindValue(rule.kind);
                // An empty status and a missing mark are bound as typed nulls.
                insert.addBindValue(rule.status.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                          : QVariant(rule.status));
                insert.addBindValue(rule.mark ? QVariant(*rule.mark)
                                              : QVariant(QMetaType(QMetaType::Double)));
                Sql::exec(insert);
                break;
            }
    // The state is emptied and refilled only after the new triggers and rules are in place, so the
    // fill reads the new rules.
    Sql::execDirect(db_, QStringLiteral("DELETE FROM %1").arg(dialect_.table(Table)));
    Sql::execDirect(db_, fillStatement(dialect_));
    transaction.commit();
    return true;
}
