#pragma once

#include "engine/ResultStore.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// How a backend's own reader ended. NotApplicable: the connection is not of its backend, or not
// of the client library this program is linked with; nothing was read then.
enum class ReadOutcome { NotApplicable, Complete, Stopped };

// Gathers a reading's rows into batches and hands each one over when it is full. The first batch
// is small, so the first rows show at once; later ones are larger, so handing over costs little.
class BatchDelivery {
public:
    using Deliver = std::function<void(std::shared_ptr<ResultStore> batch)>;

    BatchDelivery(const std::vector<ResultStore::Column>& columns, int firstBatchRows, int batchRows,
                  Deliver deliver)
        : columns_(columns), wanted_(firstBatchRows), batchRows_(batchRows), deliver_(std::move(deliver)),
          batch_(std::make_shared<ResultStore>(columns)) {}

    const std::vector<ResultStore::Column>& columns() const { return columns_; }
    // The batch being filled: append one row to it, then call rowAdded().
    ResultStore& batch() { return *batch_; }
    // Rows still missing from the batch being filled.
    int rowsWanted() const { return std::max(1, wanted_ - batch_->rowCount()); }
    void rowAdded() {
        if (batch_->rowCount() >= wanted_) {
            handOver();
            wanted_ = batchRows_;
        }
    }
    // Hands over the rows of a batch not yet full, at the end of a reading or when it stops.
    void finish() {
        if (batch_->rowCount() > 0)
            handOver();
    }

private:
    void handOver() {
        deliver_(std::move(batch_));
        batch_ = std::make_shared<ResultStore>(columns_);
    }

    std::vector<ResultStore::Column> columns_;
    int wanted_;
    int batchRows_;
    Deliver deliver_;
    std::shared_ptr<ResultStore> batch_;
};
