/*
 * Runs one search page's statement through a QueryStreamer and collects the delivered batches into
 * a shared result store. open always closes first and builds the statement, and only then creates
 * the store and the streamer. The streamer's signals append batches and report the end. close
 * disconnects the streamer and discards it.
 */
#include "domain/WorkingQuery.h"

#include "engine/DatabaseError.h"
#include "engine/QueryStreamer.h"

#include <QCoreApplication>
#include <QEventLoop>

WorkingQuery::WorkingQuery(SearchStatements::Page page, QObject* parent) : QObject(parent), page_(page) {
    setObjectName(definition().queryName);
}

WorkingQuery::~WorkingQuery() = default;

void WorkingQuery::close() {
    if (streamer_) {
        // Disconnecting first means none of the old streamer's later signals reach this query.
        streamer_->disconnect(this);
        streamer_->stop();
        streamer_->deleteLater(); // waits for its worker when it goes
        streamer_ = nullptr;
    }
    reading_ = false;
    statement_ = {};
    rows_.reset();
}

void WorkingQuery::open(const QStringList& boxTexts) {
    close();
    BoundStatement statement = SearchStatements::build(page_, boxTexts);
    // This throw, and one from build above, come after close() and before any member is set, so
    // the query stays closed.
    if (!connections_)
        throw DatabaseError(QStringLiteral("%1 has no connection to read with.").arg(name()));
    statement_ = std::move(statement);
    rows_ = std::make_shared<ResultStore>(SearchStatements::resultColumns(page_));
    streamer_ = new QueryStreamer(connections_, this);
    connect(streamer_, &QueryStreamer::rowsArrived, this, [this](std::shared_ptr<ResultStore> batch) {
        const int count = batch->rowCount();
        rows_->append(std::move(*batch));
        emit rowsAppended(count);
    });
    connect(streamer_, &QueryStreamer::finished, this, [this](bool complete, const QString& error) {
        reading_ = false;
        // A refused reading closes the query, dropping its rows, before finished is emitted;
        // otherwise the rows stay and their storage is squeezed.
        if (!error.isEmpty())
            close();
        else if (rows_)
            rows_->squeeze();
        emit finished(complete, error);
    });
    reading_ = true;
    emit opened(rows_);
    streamer_->start(SearchStatements::forReading(page_, statement_, backend_),
                     SearchStatements::resultColumns(page_));
}

void WorkingQuery::stop() {
    if (streamer_)
        streamer_->stop();
}

void WorkingQuery::waitForReading() {
    while (reading_)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
