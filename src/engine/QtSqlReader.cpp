/*
 * Reads a statement through QSqlQuery. It prepares the statement, binds the values in order, runs
 * it forward only and appends each row to the delivery's batch. This goes on until the rows end or
 * a stop is asked for.
 */
#include "engine/QtSqlReader.h"

#include "engine/DatabaseError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

ReadOutcome QtSqlReader::read(const QSqlDatabase& db, const BoundStatement& statement,
                              BatchDelivery& delivery, const std::atomic_bool& stop) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement.text))
        throw DatabaseError(query.lastError());
    for (const QVariant& v : statement.values)
        query.addBindValue(v);
    if (!query.exec())
        throw DatabaseError(query.lastError());
    // The store's columns by name: the select list may list them in another order.
    std::vector<int> sources;
    const QSqlRecord record = query.record();
    for (const ResultStore::Column& c : delivery.columns())
        sources.push_back(record.indexOf(c.name));
    bool stopped = false;
    while (!stopped && query.next()) {
        delivery.batch().appendRow(query, sources);
        delivery.rowAdded();
        // Checked after each row, so the row just read is kept when a stop comes.
        stopped = stop;
    }
    // A failed next() shows only through lastError; a stopped reading skips this check and ends
    // normally.
    if (!stopped && query.lastError().isValid())
        throw DatabaseError(query.lastError());
    delivery.finish();
    return stopped ? ReadOutcome::Stopped : ReadOutcome::Complete;
}
