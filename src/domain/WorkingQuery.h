#pragma once

#include "domain/SearchStatements.h"
#include "engine/QueryConnection.h"
#include "engine/ResultStore.h"

#include <QObject>
#include <QStringList>
#include <memory>

class QueryStreamer;

// The read-only query behind one search page ("RequestQuery", ...). Closed until its first
// search; a search closes it, sets the statement built from the filter boxes and opens it
// again. The rows are read on a connection of their own in a worker thread and appended to
// the result as they come, in the query's own order; the result then stays as it is, whatever
// is edited meanwhile, until the next search. Nothing is ever written through it.
class WorkingQuery : public QObject {
    Q_OBJECT
public:
    WorkingQuery(SearchStatements::Page page, QObject* parent = nullptr);
    ~WorkingQuery() override;

    SearchStatements::Page page() const { return page_; }
    const SearchStatements::Definition& definition() const { return SearchStatements::definition(page_); }
    QString name() const { return definition().queryName; }

    // Where the reading connections come from; a query without them cannot be opened.
    // The backend is the one they connect to.
    void setConnections(ConnectionFactory connections, Backend backend) {
        connections_ = std::move(connections);
        backend_ = backend;
    }

    bool isOpen() const { return rows_ != nullptr; }
    bool isReading() const { return reading_; }
    const BoundStatement& statement() const { return statement_; }
    // The rows read so far (every row once finished() said complete); null while closed.
    std::shared_ptr<ResultStore> rows() const { return rows_; }

    // Closes the query and forgets its statement and rows.
    void close();
    // Closes, sets the statement built from the filter boxes' texts (one per condition, in the
    // definition's order) and starts reading. Throws ValueError naming a box that holds no date;
    // the query then stays closed.
    void open(const QStringList& boxTexts);
    // Ends the reading; the rows read so far stay.
    void stop();
    // Waits until the reading has ended (for tests).
    void waitForReading();

signals:
    void opened(std::shared_ptr<ResultStore> rows);
    void rowsAppended(int count);
    // complete: every row was read. A refusal (error not empty) leaves the query closed.
    void finished(bool complete, const QString& error);

private:
    SearchStatements::Page page_;
    ConnectionFactory connections_;
    Backend backend_ = Backend::Sqlite;
    QueryStreamer* streamer_ = nullptr;
    BoundStatement statement_;
    std::shared_ptr<ResultStore> rows_;
    bool reading_ = false;
};
