#include "domain/SearchRecord.h"

#include "domain/TTrainingDataModule.h"

bool SearchRecord::open(TTrainingDataModule& dm, SearchStatements::Page page, const QVariant& key) {
    DataSet* records = dm.dataSet(SearchStatements::definition(page).recordDataSet);
    // locate() finishes the pending edit the way every move does: stored when changed.
    return records->locate(key);
}
