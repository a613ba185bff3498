#include "exchange/ImportRun.h"

#include "engine/Abort.h"
#include "engine/DataSet.h"
#include "engine/DatabaseError.h"
#include "engine/Sql.h"
#include "engine/ValueError.h"
#include "exchange/ImportValue.h"

#include <QCoreApplication>
#include <optional>

namespace {

QString tr(const char* text, int count = -1) {
    return QCoreApplication::translate("ImportRun", text, nullptr, count);
}

} // namespace

ImportRun::ImportRun(DataSet& table, std::vector<ImportField> fields, std::vector<FieldSource> sources)
    : table_(table), fields_(std::move(fields)), sources_(std::move(sources)) {}

void ImportRun::fill(const SourceRow& row) {
    for (std::size_t f = 0; f < fields_.size() && f < sources_.size(); ++f) {
        const FieldSource& source = sources_[f];
        if (source.kind == FieldSource::Kind::None)
            continue;
        const QString text =
            source.kind == FieldSource::Kind::Fixed ? source.fixedValue : row.cells.value(source.column);
        const ColumnDef* column = table_.table().column(fields_[f].field);
        const ImportValue::Result read = ImportValue::of(text, column ? *column : ColumnDef{}, dates_);
        const QString& title = fields_[f].title;
        if (!read.problem.isEmpty())
            throw ValueError(tr("%1: %2.").arg(title, read.problem));
        try {
            table_.setValue(fields_[f].field, read.value);
        } catch (const ValueError& e) {
            throw ValueError(tr("%1: %2").arg(title, e.text()));
        }
    }
}

QString ImportRun::store(const SourceRow& row) {
    // Each row is a step of its own in the import's transaction, so a failing row undoes only
    // itself and leaves the transaction usable for the rows after it.
    std::optional<WriteTransaction> step;
    QString reason;
    try {
        step.emplace(table_.database(), table_.dialect());
        table_.append();
        fill(row);
        table_.post();
        if (step)
            step->commit();
        return {};
    } catch (const Abort&) {
        reason = tr("the row was refused (see the message before)");
    } catch (const ValueError& e) {
        reason = e.text();
    } catch (const DatabaseError& e) {
        reason = e.text();
    }
    // The step is undone before anything else reads: PostgreSQL runs nothing more in a
    // transaction whose statement failed until it is rolled back.
    step.reset();
    table_.cancel();
    return reason;
}

namespace {

// Rows already in memory, as a source.
class RowList : public ImportSource {
public:
    explicit RowList(const std::vector<ImportRun::SourceRow>& rows) : rows_(rows) {}
    bool read(const SourceRowHandler& row, QString*) override {
        if (!row(0, {}))
            return true;
        for (const ImportRun::SourceRow& each : rows_)
            if (!row(each.number, each.cells))
                return true;
        return true;
    }

private:
    const std::vector<ImportRun::SourceRow>& rows_;
};

} // namespace

ImportRun::Outcome ImportRun::run(const std::vector<SourceRow>& rows, const Progress& progress, Mode mode) {
    RowList source(rows);
    return run(source, progress, mode);
}

ImportRun::Outcome ImportRun::run(ImportSource& source, const Progress& progress, Mode mode) {
    Outcome outcome;
    // Rows are stored in a transaction, each row a step of its own. Stopping at the first
    // failure commits every so many rows, and at the end, the failing row, a stop or a source
    // that cannot be read further: the rows before are kept, as one commit per row would keep
    // them, without a disk flush per row. The other modes keep one transaction to the end.
    std::optional<WriteTransaction> open;
    int sinceCommit = 0; // rows stored since the last commit
    // Commits what is open. When the commit fails, or the database already undid the whole
    // transaction (SQLite does on a full disk), the rows since the last commit are not kept:
    // they no longer count as stored, and the reason is given back.
    const auto keep = [&]() -> QString {
        QString lost;
        if (open) {
            if (!open->stillOpen()) {
                lost = tr("the database undid the rows since the last commit");
            } else {
                try {
                    open->commit();
                } catch (const DatabaseError& e) {
                    lost = e.text();
                }
            }
            open.reset();
        }
        if (!lost.isEmpty())
            outcome.stored -= sinceCommit;
        sinceCommit = 0;
        return lost;
    };
    // What the table shows is read again when the stored rows were taken back.
    const auto takeBack = [&] {
        open.reset();
        table_.refresh();
        if (mode != Mode::CheckOnly)
            outcome.stored = 0;
    };
    const DataSet::BulkAppend bulk(table_);
    int tried = 0;
    QString failure;       // why the row at outcome.failedRow was not stored
    bool finished = false; // a row failed or progress said stop: the outcome is decided
    const SourceRowHandler take = [&](int rowNumber, const QStringList& cells) {
        if (rowNumber == 0)
            return true; // the titles
        if (!open)
            open.emplace(table_.database(), table_.dialect());
        const QString reason = store({rowNumber, cells});
        ++tried;
        // A database that undid the whole transaction runs nothing more in it: even a check
        // stops there, or the rows after would be stored one by one.
        const bool transactionGone = !reason.isEmpty() && !open->stillOpen();
        if (!reason.isEmpty() && mode == Mode::CheckOnly && !transactionGone) {
            if (int(outcome.problems.size()) < mostProblemsListed)
                outcome.problems.push_back({rowNumber, reason});
        } else if (!reason.isEmpty()) {
            outcome.failedRow = rowNumber;
            failure = reason;
            finished = true;
            return false;
        } else {
            ++outcome.stored;
            ++sinceCommit;
            if (mode == Mode::StopAtFirstFailure && sinceCommit >= rowsPerCommit) {
                const QString lost = keep();
                if (!lost.isEmpty()) {
                    outcome.failedRow = rowNumber;
                    failure = lost;
                    finished = true;
                    return false;
                }
            }
        }
        if (progress && !progress(tried)) {
            outcome.stopped = true;
            finished = true;
            return false;
        }
        return true;
    };
    QString sourceError;
    const bool readToTheEnd = source.read(take, &sourceError);
    const bool allOrNothing = mode != Mode::StopAtFirstFailure;
    // Ends the transaction as the mode wants; an error of the commit is the reason to give.
    const auto end = [&]() -> QString {
        if (allOrNothing) {
            takeBack();
            return {};
        }
        return keep();
    };
    if (!readToTheEnd && !finished) {
        const QString lost = end();
        const QString reason = lost.isEmpty() ? sourceError : sourceError + QLatin1Char('\n') + lost;
        outcome.message =
            allOrNothing
                ? tr("The import stopped: %1\nNothing was stored.").arg(reason)
                : tr("The import stopped: %1\n%n row(s) before it were stored.", outcome.stored).arg(reason);
        return outcome;
    }
    if (outcome.failedRow != 0 || outcome.stopped) {
        const QString lost = end();
        if (outcome.failedRow != 0) {
            if (!lost.isEmpty() && lost != failure)
                failure += QLatin1Char('\n') + lost;
            outcome.message =
                allOrNothing
                    ? tr("The import stopped at row %1: %2\nNothing was stored.")
                          .arg(outcome.failedRow)
                          .arg(failure)
                    : tr("The import stopped at row %1: %2\n%n row(s) before it were stored.", outcome.stored)
                          .arg(outcome.failedRow)
                          .arg(failure);
        } else if (!lost.isEmpty()) {
            outcome.message =
                tr("The import stopped: %1\n%n row(s) before it were stored.", outcome.stored).arg(lost);
        } else {
            outcome.message = allOrNothing
                                  ? tr("The import was stopped; nothing was stored.")
                                  : tr("The import was stopped; %n row(s) were stored.", outcome.stored);
        }
        return outcome;
    }
    if (mode == Mode::CheckOnly) {
        takeBack(); // a check stores nothing
        outcome.complete = outcome.problems.empty();
        outcome.message = outcome.problems.empty()
                              ? tr("Every row can be imported.")
                              : tr("%n row(s) would fail.", int(outcome.problems.size()));
        return outcome;
    }
    if (const QString lost = keep(); !lost.isEmpty()) {
        outcome.message =
            tr("The import stopped: %1\n%n row(s) before it were stored.", outcome.stored).arg(lost);
        return outcome;
    }
    outcome.complete = true;
    return outcome;
}
