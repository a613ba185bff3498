// Exporting the two largest search results of the large sample database, the requests (about
// 200,000 rows) and the scores (about a million), to CSV and to an Excel workbook: time, and the
// memory the export takes beyond the held result. CSV is set against the sqlite3 program
// writing the same SQL as CSV; the workbook against libxlsxwriter alone writing the same cells
// in constant memory.
//
//   build/bench/bench_export [--large FILE]
#include "BenchSqlite.h"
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

QTextStream out(stdout);

template <typename Work> double timedMs(const Work& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The same cells as the workbook export, written by libxlsxwriter alone: the reference.
void plainWorkbook(const ExportTable& table, const QString& path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = path.toUtf8();
    lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "m/d/yyyy");
    for (int c = 0; c < table.columnCount(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.column(c).title.toUtf8().constData(), nullptr);
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c) {
            const QVariant value = table.value(r, c);
            if (!value.isValid())
                continue;
            const lxw_row_t row = lxw_row_t(r + 1);
            switch (value.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Double:
                worksheet_write_number(sheet, row, lxw_col_t(c), value.toDouble(), nullptr);
                break;
            case QMetaType::QDateTime: {
                const QDateTime moment = value.toDateTime();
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
    workbook_close(workbook);
}

void measure(const QString& name, Page page, const QSqlDatabase& db, const QString& file, const QDir& work) {
    const SearchStatements::Definition& definition = SearchStatements::definition(page);
    const BoundStatement statement =
        SearchStatements::build(page, QStringList(qsizetype(definition.conditions.size()), QString()));
    std::shared_ptr<ResultStore> rows;
    const double readMs =
        timedMs([&] { rows = readStatementRows(db, statement, SearchStatements::resultColumns(page)); });
    const long heldMb = peakMemoryMb();
    const ExportTable table(rows, searchExportColumns(page));

    const QString csv = work.filePath(name + QStringLiteral(".csv"));
    const double csvMs = timedMs([&] { ExportRun::write(DelimitedTextWriter(), table, {}, csv); });
    const double sqliteMs =
        sqlite3CommandMs(file, QStringLiteral(".headers on\n.mode csv\n") + statement.text);
    const long csvMb = peakMemoryMb();

    const QString xlsx = work.filePath(name + QStringLiteral(".xlsx"));
    const double xlsxMs =
        timedMs([&] { ExportRun::write(XlsxTableWriter(ExportFileFormat::Excel), table, {}, xlsx); });
    const long xlsxMb = peakMemoryMb();
    const QString plain = work.filePath(name + QStringLiteral("-plain.xlsx"));
    const double plainMs = timedMs([&] { plainWorkbook(table, plain); });

    out << name << ": " << rows->rowCount() << " rows, " << table.columnCount() << " columns (read in "
        << qRound(readMs) << " ms, held result: peak " << heldMb << " MB)" << Qt::endl;
    out << QStringLiteral(
               "  CSV    %1 ms  sqlite3 -csv %2 ms  ratio %3  (target 1.3)  %4 MB  beyond the result %5 MB")
               .arg(csvMs, 0, 'f', 0)
               .arg(sqliteMs, 0, 'f', 0)
               .arg(csvMs / sqliteMs, 0, 'f', 2)
               .arg(QFileInfo(csv).size() / (1024 * 1024))
               .arg(csvMb - heldMb)
        << Qt::endl;
    out << QStringLiteral(
               "  XLSX   %1 ms  libxlsxwriter alone %2 ms  ratio %3  (target 1.3)  %4 MB  beyond the result "
               "%5 MB (target 50)")
               .arg(xlsxMs, 0, 'f', 0)
               .arg(plainMs, 0, 'f', 0)
               .arg(xlsxMs / plainMs, 0, 'f', 2)
               .arg(QFileInfo(xlsx).size() / (1024 * 1024))
               .arg(xlsxMb - heldMb)
        << Qt::endl;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::optional<QString> large = largeDatabaseArgument(app);
    if (!large)
        return 1;
    QTemporaryDir work;
    {
        const QSqlDatabase db = openBenchSqlite(QStringLiteral("bench"), *large);
        measure(QStringLiteral("requests"), Page::Requests, db, *large, QDir(work.path()));
        measure(QStringLiteral("scores"), Page::Scores, db, *large, QDir(work.path()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return 0;
}
