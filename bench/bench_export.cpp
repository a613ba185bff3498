// Exporting the two largest search results of the large sample database, the requests (about
// 200,000 rows) and the scores (about a million), to CSV and to an Excel workbook: time, and the
// memory the export takes beyond the held result. CSV is set against the database's own
// command-line program (sqlite3, psql) writing the same SQL as CSV; the workbook against
// libxlsxwriter alone writing the same cells in constant memory.
//
//   build/bench/bench_export [--large FILE | --postgres HOST:PORT]
#include "BenchFigure.h"
#include "BenchTarget.h"
#include "domain/SearchStatements.h"
#include "domain/StatementRows.h"
#include "exchange/DelimitedTextWriter.h"
#include "exchange/ExportRun.h"
#include "exchange/SearchExport.h"
#include "exchange/XlsxTableWriter.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <xlsxwriter.h>

using SearchStatements::Page;

namespace {

// Runs the work once and returns its wall-clock time in milliseconds, read in nanoseconds and
// divided by 1e6, so 2,500,000 ns gives 2.5 ms; there is no repetition or best-of here.
template <typename Work> double timedMs(const Work& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The same cells as the workbook export, written by libxlsxwriter alone: the reference.
void plainWorkbook(const ExportTable& table, const QString& path) {
    // The options start zeroed and only constant_memory is set; in that libxlsxwriter mode each
    // row is flushed once a later row is begun, so the cells must be written strictly top to
    // bottom, which the title row and then the ascending row loop do.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = path.toUtf8();
    lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* date = workbook_add_format(workbook);
    // Only datetime cells carry this format; numbers and strings are written with no format
    // (nullptr).
    format_set_num_format(date, "m/d/yyyy");
    for (int c = 0; c < table.columnCount(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.column(c).title.toUtf8().constData(), nullptr);
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c) {
            const QVariant value = table.value(r, c);
            // An invalid value leaves the cell blank instead of writing an empty string.
            if (!value.isValid())
                continue;
            // Sheet row 0 holds the column titles, so result row r goes to sheet row r + 1, for
            // example result row 0 to sheet row 1.
            const lxw_row_t row = lxw_row_t(r + 1);
            switch (value.typeId()) {
            // Only these two type ids become number cells; every other type except QDateTime falls
            // to the default branch and is written as its string form.
            case QMetaType::LongLong:
            case QMetaType::Double:
                worksheet_write_number(sheet, row, lxw_col_t(c), value.toDouble(), nullptr);
                break;
            case QMetaType::QDateTime: {
                const QDateTime moment = value.toDateTime();
                // Only whole seconds are passed on: milliseconds of the moment are dropped.
                lxw_datetime when{moment.date().year(),   moment.date().month(),
                                  moment.date().day(),    moment.time().hour(),
                                  moment.time().minute(), double(moment.time().second())};
                worksheet_write_datetime(sheet, row, lxw_col_t(c), &when, date);
                break;
            }
            default:
                worksheet_write_string(sheet, row, lxw_col_t(c), value.toString().toUtf8().constData(),
                                       nullptr);
            }
        }
    }
    // Closing writes the file and frees the workbook, so the timed reference includes the file's
    // completion.
    workbook_close(workbook);
}

// Reads the page's whole result once, then exports it to CSV and to a workbook. Peak memory is
// read after the read, after the CSV export and after the workbook export, and the export figures
// are reported as the difference from the reading taken after the read.
void measure(const QString& name, Page page, const QSqlDatabase& db, const BenchTarget& target,
             const QDir& work) {
    const SearchStatements::Definition& definition = SearchStatements::definition(page);
    // One empty value per search condition, for example three conditions give {"", "", ""}, so the
    // statement is built with no values filled in.
    const BoundStatement statement =
        SearchStatements::build(page, QStringList(qsizetype(definition.conditions.size()), QString()));
    std::shared_ptr<ResultStore> rows;
    const double readMs =
        timedMs([&] { rows = readStatementRows(db, statement, SearchStatements::resultColumns(page)); });
    const long heldMb = peakMemoryMb();
    const ExportTable table(rows, searchExportColumns(page));

    const QString csv = work.filePath(name + QStringLiteral(".csv"));
    const double csvMs = timedMs([&] { ExportRun::write(DelimitedTextWriter(), table, {}, csv); });
    // The reference program runs the same statement with its bound values written in as literals,
    // and its output goes to the null device.
    const double programMs =
        target.commandLineMs(target.withLiterals(statement), QProcess::nullDevice(), true);
    const long csvMb = peakMemoryMb();

    const QString xlsx = work.filePath(name + QStringLiteral(".xlsx"));
    const double xlsxMs =
        timedMs([&] { ExportRun::write(XlsxTableWriter(ExportFileFormat::Excel), table, {}, xlsx); });
    const long xlsxMb = peakMemoryMb();
    const QString plain = work.filePath(name + QStringLiteral("-plain.xlsx"));
    // The libxlsxwriter reference is timed, but no memory reading is taken after it.
    const double plainMs = timedMs([&] { plainWorkbook(table, plain); });

    const QString size = QStringLiteral("%1 rows, %2 columns (read in %3 ms, held result: peak %4 MB)")
                             .arg(rows->rowCount())
                             .arg(table.columnCount())
                             .arg(qRound(readMs))
                             .arg(heldMb);
    // File sizes are divided in integers, so 5,500,000 bytes shows as 5 MB.
    reportFigure(QStringLiteral("export"), name + QStringLiteral(" to CSV"), target.backendName(), csvMs,
                 programMs, target.referenceProgram() + QStringLiteral(" as CSV"),
                 QStringLiteral("%1; %2 MB, beyond the result %3 MB; target ratio 1.3")
                     .arg(size)
                     .arg(QFileInfo(csv).size() / (1024 * 1024))
                     .arg(csvMb - heldMb));
    reportFigure(QStringLiteral("export"), name + QStringLiteral(" to XLSX"), target.backendName(), xlsxMs,
                 plainMs, QStringLiteral("libxlsxwriter alone"),
                 QStringLiteral("%1 MB, beyond the result %2 MB (target 50); target ratio 1.3")
                     .arg(QFileInfo(xlsx).size() / (1024 * 1024))
                     .arg(xlsxMb - heldMb));
}

} // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform is chosen only when QT_QPA_PLATFORM is unset or empty, so
    // QGuiApplication starts without a display and a value the user set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Without a usable target the program exits with status 1 before touching any database.
    const std::optional<BenchTarget> target = benchTargetArgument(app);
    if (!target)
        return 1;
    // The temporary directory and every exported file in it are removed when main returns.
    QTemporaryDir work;
    {
        // The connection handle lives in this inner scope so it is destroyed before removeDatabase
        // below; Qt warns when a connection still in use is removed.
        const QSqlDatabase db = target->open(QStringLiteral("bench"));
        measure(QStringLiteral("requests"), Page::Requests, db, *target, QDir(work.path()));
        measure(QStringLiteral("scores"), Page::Scores, db, *target, QDir(work.path()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return 0;
}
