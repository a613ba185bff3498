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
        const ImportValue::Result read = ImportValue::of(text, column ? column->type : ColumnType::Text);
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

QString ImportRun::store(const SourceRow& row, bool ownStep) {
    // Inside an outer transaction each row is a step of its own, so a failing row undoes only
    // itself and leaves the transaction usable for the rows after it.
    std::optional<WriteTransaction> step;
    QString reason;
    try {
        if (ownStep)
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

ImportRun::Outcome ImportRun::run(const std::vector<SourceRow>& rows, const Progress& progress, Mode mode) {
    Outcome outcome;
    const int count = int(rows.size());
    const bool inOneTransaction = mode != Mode::StopAtFirstFailure;
    std::optional<WriteTransaction> whole;
    if (inOneTransaction)
        whole.emplace(table_.database(), table_.dialect());
    // What the table shows is read again when the stored rows were taken back.
    const auto takeBack = [&] {
        whole.reset();
        table_.refresh();
    };
    for (const SourceRow& row : rows) {
        const QString reason = store(row, inOneTransaction);
        if (!reason.isEmpty() && mode == Mode::CheckOnly) {
            if (int(outcome.problems.size()) < mostProblemsListed)
                outcome.problems.push_back({row.number, reason});
        } else if (!reason.isEmpty()) {
            outcome.failedRow = row.number;
            if (mode == Mode::AllOrNothing) {
                takeBack();
                outcome.message =
                    tr("The import stopped at row %1: %2\nNothing was stored.").arg(row.number).arg(reason);
                return outcome;
            }
            outcome.message =
                tr("The import stopped at row %1: %2\n%n row(s) before it were stored.", outcome.stored)
                    .arg(row.number)
                    .arg(reason);
            return outcome;
        } else {
            ++outcome.stored;
        }
        if (progress && !progress(outcome.stored, count) && &row != &rows.back()) {
            outcome.stopped = true;
            if (inOneTransaction) {
                takeBack();
                outcome.stored = mode == Mode::CheckOnly ? outcome.stored : 0;
                outcome.message = tr("The import was stopped; nothing was stored.");
            } else {
                outcome.message = tr("The import was stopped; %n row(s) were stored.", outcome.stored);
            }
            return outcome;
        }
    }
    if (mode == Mode::CheckOnly) {
        takeBack(); // a check stores nothing
        outcome.complete = outcome.problems.empty();
        outcome.message = outcome.problems.empty()
                              ? tr("Every row can be imported.")
                              : tr("%n row(s) would fail.", int(outcome.problems.size()));
        return outcome;
    }
    if (whole) {
        whole->commit();
        whole.reset();
    }
    outcome.complete = true;
    return outcome;
}
