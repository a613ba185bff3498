#include "engine/QueryStreamer.h"

#include "engine/DatabaseError.h"
#include "engine/PgCursorReader.h"
#include "engine/QtSqlReader.h"
#include "engine/SqliteReader.h"

#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

constexpr int FirstBatchRows = 100;

// A reading connection may use more memory than a working one: the embedded database then
// keeps its pages and the sorting that DISTINCT needs in memory. Failures change nothing.
void prepareForReading(const QSqlDatabase& db) {
    if (db.driverName() != QLatin1String("QSQLITE"))
        return;
    for (const char* pragma : {"PRAGMA temp_store = MEMORY", "PRAGMA dbo.cache_size = -131072",
                               "PRAGMA dbo.mmap_size = 1073741824"}) {
        QSqlQuery query(db);
        query.exec(QString::fromLatin1(pragma));
    }
}

// Through the database's own client library where this program has a reader for it.
ReadOutcome readNatively(const QSqlDatabase& db, const BoundStatement& statement, BatchDelivery& delivery,
                         const std::atomic_bool& stop) {
    const ReadOutcome outcome = SqliteReader::read(db, statement, delivery, stop);
    return outcome != ReadOutcome::NotApplicable ? outcome
                                                 : PgCursorReader::read(db, statement, delivery, stop);
}

} // namespace

QueryStreamer::QueryStreamer(ConnectionFactory connect, QObject* parent)
    : QObject(parent), connect_(std::move(connect)) {}

QueryStreamer::~QueryStreamer() {
    stop();
    wait();
}

bool QueryStreamer::isRunning() const {
    return worker_ && worker_->isRunning();
}

void QueryStreamer::stop() {
    if (stop_)
        *stop_ = true;
}

void QueryStreamer::wait() {
    if (worker_)
        worker_->wait();
}

void QueryStreamer::start(const BoundStatement& statement, std::vector<ResultStore::Column> columns,
                          int batchRows) {
    stop();
    wait();
    stop_ = std::make_shared<std::atomic_bool>(false);
    worker_.reset(QThread::create(
        [this, statement, columns = std::move(columns), batchRows, native = native_, flag = stop_]() mutable {
            run(std::move(statement), std::move(columns), batchRows, native, flag);
        }));
    worker_->start();
}

// In the worker thread. Batches and the end are posted to the streamer's thread; a stopped
// reading's late batches are still delivered, before its end.
void QueryStreamer::run(BoundStatement statement, std::vector<ResultStore::Column> columns, int batchRows,
                        bool native, std::shared_ptr<std::atomic_bool> stopFlag) {
    QPointer<QueryStreamer> self(this);
    const auto post = [self](std::function<void(QueryStreamer&)> call) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, call = std::move(call)] {
                if (self)
                    call(*self);
            },
            Qt::QueuedConnection);
    };
    BatchDelivery delivery(columns, FirstBatchRows, batchRows, [&post](std::shared_ptr<ResultStore> batch) {
        post([batch](QueryStreamer& s) { emit s.rowsArrived(batch); });
    });
    bool complete = false;
    QString error;
    try {
        const QString name = QStringLiteral("skillory-stream-%1").arg(quintptr(QThread::currentThreadId()));
        {
            const std::unique_ptr<QueryConnection> connection = connect_(name); // removed as it goes
            const QSqlDatabase db = connection->database();
            prepareForReading(db);
            ReadOutcome outcome =
                native ? readNatively(db, statement, delivery, *stopFlag) : ReadOutcome::NotApplicable;
            if (outcome == ReadOutcome::NotApplicable)
                outcome = QtSqlReader::read(db, statement, delivery, *stopFlag);
            complete = outcome == ReadOutcome::Complete;
        }
    } catch (const DatabaseError& e) {
        error = e.text();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    post([complete, error](QueryStreamer& s) { emit s.finished(complete, error); });
}
