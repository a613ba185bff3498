#include "exchange/ImportRun.h"

#include "engine/Abort.h"
#include "engine/DataSet.h"
#include "engine/DatabaseError.h"
#include "engine/ValueError.h"
#include "exchange/ImportValue.h"

#include <QCoreApplication>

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

ImportRun::Outcome ImportRun::run(const std::vector<SourceRow>& rows, const Progress& progress) {
    Outcome outcome;
    const int count = int(rows.size());
    for (const SourceRow& row : rows) {
        QString reason;
        try {
            table_.append();
            fill(row);
            table_.post();
        } catch (const Abort&) {
            reason = tr("the row was refused (see the message before)");
        } catch (const ValueError& e) {
            reason = e.text();
        } catch (const DatabaseError& e) {
            reason = e.text();
        }
        if (!reason.isEmpty()) {
            table_.cancel();
            outcome.failedRow = row.number;
            outcome.message =
                tr("The import stopped at row %1: %2\n%n row(s) before it were stored.", outcome.stored)
                    .arg(row.number)
                    .arg(reason);
            return outcome;
        }
        ++outcome.stored;
        if (progress && !progress(outcome.stored, count)) {
            outcome.stopped = outcome.stored < count;
            if (outcome.stopped) {
                outcome.message = tr("The import was stopped; %n row(s) were stored.", outcome.stored);
                return outcome;
            }
        }
    }
    outcome.complete = true;
    return outcome;
}
