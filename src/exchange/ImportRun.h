#pragma once

#include "exchange/FieldMatching.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class DataSet;

// Appends source rows to a table through its data set, so that every insert rule and the user's
// insert right apply to each row. The first row that fails stops the import; the rows stored
// before it stay, and the outcome names the row, the field and the reason.
class ImportRun {
public:
    struct SourceRow {
        int number = 0; // as the person finds it in the source
        QStringList cells;
    };
    struct Outcome {
        int stored = 0;
        bool complete = false; // every row was stored
        bool stopped = false;  // progress said stop
        int failedRow = 0;     // the source row that failed; 0 when none did
        QString message;       // what the person is told when it did not complete
    };
    // Told after every row stored; false stops the import after that row.
    using Progress = std::function<bool(int rowsStored, int rowCount)>;

    ImportRun(DataSet& table, std::vector<ImportField> fields, std::vector<FieldSource> sources);

    Outcome run(const std::vector<SourceRow>& rows, const Progress& progress = {});

private:
    // Fills the appended row from the source row; throws ValueError naming the field.
    void fill(const SourceRow& row);

    DataSet& table_;
    std::vector<ImportField> fields_;
    std::vector<FieldSource> sources_;
};
