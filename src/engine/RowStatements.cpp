/*
 * Builds the INSERT, UPDATE and DELETE texts for one row, with positional ? placeholders and the
 * values to bind, and leaves quoting, table naming and backend wording to the SqlDialect. update
 * and remove share rowCondition, which appends the WHERE clause's binds after any SET values. The
 * values then line up with the placeholders from left to right.
 */
#include "engine/RowStatements.h"

BoundStatement RowStatements::insert(const Columns& columns, const QVariantList& values) const {
    QStringList quoted;
    for (const ColumnDef* c : columns)
        quoted << dialect_.quote(c->name);
    const QString table = dialect_.table(table_.name);
    // This test comes before the empty-list case, so an identity table with no columns also goes
    // through insertReturning.
    if (const ColumnDef* identity = table_.identityColumn())
        return {dialect_.insertReturning(table, quoted, dialect_.quote(identity->name)), values};
    // "()" is no valid column list anywhere; every backend takes this form instead.
    if (quoted.isEmpty())
        return {QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table), {}};
    // One ? per column, such as (?, ?) for two columns.
    const QStringList marks(quoted.size(), QStringLiteral("?"));
    return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values};
}

BoundStatement RowStatements::update(const Columns& columns, const QVariantList& values, const Columns& read,
                                     const QVariantList& originals) const {
    QStringList sets;
    for (const ColumnDef* c : columns)
        sets << dialect_.quote(c->name) + QStringLiteral(" = ?");
    // The SET values come first; rowCondition appends the WHERE values after them, matching the
    // order of the placeholders in the text.
    BoundStatement statement{{}, values};
    const QString condition = rowCondition(read, originals, statement.values);
    const QString table = dialect_.table(table_.name);
    const QString setClause = sets.join(QStringLiteral(", "));
    // With no primary key the condition could match several identical rows, so the dialect's
    // one-row form is used.
    statement.text = table_.primaryKey.isEmpty()
                         ? dialect_.updateOneRow(table, setClause, condition)
                         : QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, setClause, condition);
    return statement;
}

BoundStatement RowStatements::remove(const Columns& read, const QVariantList& originals) const {
    // No SET here, so only the condition's values are bound.
    BoundStatement statement;
    const QString condition = rowCondition(read, originals, statement.values);
    const QString table = dialect_.table(table_.name);
    statement.text = table_.primaryKey.isEmpty()
                         ? dialect_.deleteOneRow(table, condition)
                         : QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, condition);
    return statement;
}

QString RowStatements::rowCondition(const Columns& read, const QVariantList& originals,
                                    QVariantList& binds) const {
    QStringList parts;
    // `read` and `originals` are paired by index and must have the same length.
    for (int i = 0; i < int(read.size()); ++i) {
        const QString quoted = dialect_.quote(read[i]->name);
        // Key columns compare with a plain = and a single bind.
        if (table_.isKeyColumn(read[i]->name)) {
            parts << quoted + QStringLiteral(" = ?");
            binds << originals[i];
            continue;
        }
        int count = 0;
        // Both sides in a comparable form: SQL Server binds a long text as ntext, which no
        // text column compares with as it is.
        parts << dialect_.nullSafeEquals(dialect_.comparable(quoted, read[i]->type), count,
                                         dialect_.comparable(QStringLiteral("?"), read[i]->type));
        // nullSafeEquals reports in `count` how many placeholders it wrote; the original value is
        // bound that many times, for example twice when count is 2.
        for (int n = 0; n < count; ++n)
            binds << originals[i];
    }
    return parts.join(QStringLiteral(" AND "));
}
