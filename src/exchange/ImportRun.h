#pragma once

#include "exchange/FieldMatching.h"
#include "exchange/ImportSource.h"
#include "exchange/ImportValue.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class DataSet;

// Appends source rows to a table through its data set, so that every insert rule and the user's
// insert right apply to each row. By default the first row that fails stops the import; the rows
// stored before it stay, and the outcome names the row, the field and the reason. "All or
// nothing" stores nothing when any row fails; "check only" tries every row, lists those that
// would fail and stores nothing. When the program is killed mid-import, stopping at the first
// failure has kept the rows up to its last commit (the first rows of the source, in whole
// rowsPerCommit); the other modes have kept nothing. The same holds when the database undoes the
// open transaction itself (SQLite on a full disk): the outcome counts only the committed rows.
class ImportRun {
public:
    struct SourceRow {
        int number = 0; // as the person finds it in the source
        QStringList cells;
    };
    enum class Mode { StopAtFirstFailure, AllOrNothing, CheckOnly };

    struct Problem {
        int row = 0;
        QString reason;
    };
    struct Outcome {
        int stored = 0;                // rows kept in the table (check only: rows that would be)
        std::vector<Problem> problems; // check only: every failing row, up to the limit
        bool complete = false;         // every row was stored
        bool stopped = false;          // progress said stop
        int failedRow = 0;             // the source row that failed; 0 when none did
        QString message;               // what the person is told when it did not complete
    };
    // Told after every row tried (stored, or checked); false stops the import after that row.
    using Progress = std::function<bool(int rowsTried)>;

    ImportRun(DataSet& table, std::vector<ImportField> fields, std::vector<FieldSource> sources);

    // Reads the source to its end, storing each row; a source that cannot be read further stops
    // the import as a failing row does.
    Outcome run(ImportSource& source, const Progress& progress = {}, Mode mode = Mode::StopAtFirstFailure);
    Outcome run(const std::vector<SourceRow>& rows, const Progress& progress = {},
                Mode mode = Mode::StopAtFirstFailure);
    void setDateFormat(ImportValue::DateFormat dates) { dates_ = dates; }

    // Check only: how many failing rows are listed at most.
    static constexpr int mostProblemsListed = 100;
    // Stopping at the first failure: rows stored between two commits.
    static constexpr int rowsPerCommit = 1000;

private:
    // Stores one row; the reason it failed, or nothing.
    QString store(const SourceRow& row);
    // Fills the appended row from the source row; throws ValueError naming the field.
    void fill(const SourceRow& row);

    DataSet& table_;
    std::vector<ImportField> fields_;
    std::vector<FieldSource> sources_;
    ImportValue::DateFormat dates_ = ImportValue::DateFormat::Fixed;
};
