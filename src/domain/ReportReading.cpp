/*
 * Reads every dataset of a report for one key. read() walks the definition's queries in order, and
 * readQuery() runs each statement into a store of the offered fields. When a query has display
 * fields, readQuery() builds a wider store that appends one looked-up name per display field to
 * each row. displayValues() reuses one prepared look-up for every distinct code and caches the
 * answers by the code's text.
 */
#include "domain/ReportReading.h"

#include <QSqlQuery>

#include "domain/StatementRows.h"
#include "engine/Sql.h"

#include <QHash>

using namespace ReportSources;

std::vector<ReportRows> ReportReading::read(Report report, const QVariant& key) const {
    const Definition& d = definition(report);
    std::vector<ReportRows> dataSets;
    // One ReportRows per query, each named by its dataset and carrying its master link, in the
    // definition's order.
    for (const Query& query : d.queries)
        dataSets.push_back({query.dataSet, readQuery(d, query, key), query.link});
    return dataSets;
}

std::shared_ptr<const ResultStore> ReportReading::readQuery(const Definition& report, const Query& query,
                                                            const QVariant& key) const {
    const std::vector<ResultStore::Column> all = columns(query);
    // Only the offered fields come from the statement; the display columns at the end of `all` are
    // filled here, after reading.
    const std::vector<ResultStore::Column> selected(all.begin(), all.begin() + query.fields.size());
    std::shared_ptr<ResultStore> read =
        readStatementRows(db_, statement(report, query, key, dialect_), selected);
    if (query.displayFields.empty())
        return read;

    std::vector<std::vector<QVariant>> names;
    for (const DisplayField& field : query.displayFields)
        names.push_back(displayValues(*read, field));
    auto rows = std::make_shared<ResultStore>(all);
    for (int r = 0; r < read->rowCount(); ++r) {
        std::vector<QVariant> values;
        for (int c = 0; c < read->columnCount(); ++c)
            values.push_back(read->value(r, c));
        for (const std::vector<QVariant>& column : names)
            values.push_back(column[size_t(r)]);
        rows->appendRow(values);
    }
    rows->squeeze();
    return rows;
}

std::vector<QVariant> ReportReading::displayValues(const ResultStore& rows, const DisplayField& field) const {
    const int code = rows.columnIndex(field.codeField);
    const QString lookUp =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(dialect_.quote(field.result), dialect_.table(field.table), dialect_.quote(field.key));
    QSqlQuery query = Sql::prepare(db_, lookUp); // prepared once, run once per distinct code
    query.setForwardOnly(true);
    const auto lookUpName = [&query](const QVariant& value) {
        query.bindValue(0, value);
        Sql::exec(query);
        const QVariant name = query.next() ? query.value(0) : QVariant();
        // finish() drops the open result, so the next code can be bound and run on the same
        // prepared query.
        query.finish();
        return name;
    };
    QHash<QString, QVariant> found;
    std::vector<QVariant> values;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // A null code gets an empty name with no look-up.
        if (rows.isNull(r, code)) {
            values.emplace_back();
            continue;
        }
        const QVariant value = rows.value(r, code);
        const QString text = value.toString();
        // Cached by the code's text: codes I1, I1, I2 cost two look-ups, and a code with no match
        // is cached as blank, so it is not looked up again.
        auto known = found.constFind(text);
        if (known == found.constEnd())
            known = found.insert(text, lookUpName(value));
        values.push_back(*known);
    }
    return values;
}
