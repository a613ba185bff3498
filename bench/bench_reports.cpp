// The two largest information reports on the large sample database: an event with 5,000
// trainees and an employee with 2,000 events. For each: reading the report's rows, laying out the
// whole page model, the time until the preview's first page is painted (read, layout, paint),
// writing the PDF, the PDF's size, and the process's peak memory; the reading is set against
// the database's own command-line program (sqlite3, psql) running the same statements.
//
// The rows are added to a copy of the sample database, which stays as it is (on PostgreSQL a
// database made from skillory_large as its template, dropped afterwards).
//
//   build/bench/bench_reports [--large FILE | --postgres HOST:PORT]
#include "BenchFigure.h"
#include "BenchTarget.h"
#include "domain/ReportSources.h"
#include "engine/Sql.h"
#include "engine/SqlDialect.h"
#include "reports/InfoReport.h"
#include "reports/PainterRenderer.h"
#include "reports/PdfExport.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using ReportSources::Report;

namespace {

// The report's statements with the key written in, as the command-line program runs them.
QString statementsFor(Report report, const QString& key, const BenchTarget& target) {
    const ReportSources::Definition& definition = ReportSources::definition(report);
    QString sql;
    for (const ReportSources::Query& query : definition.queries)
        sql += target.withLiterals(ReportSources::statement(definition, query, key, target.dialect())) +
               QStringLiteral(";\n");
    return sql;
}

// Gives the first event 5,000 trainees and the first employee 2,000 events.
void makeLargestRecords(const QSqlDatabase& db, QString* event, QString* employee) {
    *event = Sql::scalar(db, QStringLiteral("SELECT min(EventNo) FROM dbo.TrainingEvent")).toString();
    *employee = Sql::scalar(db, QStringLiteral("SELECT min(EmployeeNo) FROM dbo.Employee")).toString();
    QSqlDatabase(db).transaction();
    Sql::run(db, QStringLiteral("DELETE FROM dbo.TrainingEventTrainee WHERE EventNo = ? OR Trainee = ?"),
             {*event, *employee});
    Sql::run(
        db,
        QStringLiteral("INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee, DepartmentCode, PositionID, "
                       "Score1, Score2, Score3, FinalScore, Comment) "
                       "SELECT ?, EmployeeNo, DepartmentCode, CurrentPositionID, 71, 82, 93, 82, "
                       "'Took part in every session.' FROM dbo.Employee ORDER BY EmployeeNo LIMIT 5000"),
        {*event});
    Sql::run(db,
             QStringLiteral(
                 "INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee, DepartmentCode, PositionID, "
                 "Score1, Score2, Score3, FinalScore, Comment) "
                 "SELECT EventNo, ?, 'D01', 1, 65, 70, 75, 70, 'Passed; asked for the follow-up module.' "
                 "FROM dbo.TrainingEvent WHERE EventNo <> ? ORDER BY EventNo LIMIT 2000"),
             {*employee, *event});
    QSqlDatabase(db).commit();
}

void measure(const QString& name, Report report, const QString& key, const QSqlDatabase& db,
             const BenchTarget& target, const QString& pdfPath) {
    InfoReport info(report, db, target.dialect());
    info.setKey(key);
    const LoadedTemplate layout =
        InfoReport::builtInLayout(ReportSources::definition(report).templateBaseName);

    ReportData data;
    const double readMs = bestMs([&] { data = info.readData(); });
    ReportDocument document;
    const double layoutMs =
        bestMs([&] { document = InfoReport::layout(layout, data, QDate::currentDate()); });
    // What the preview does before the person sees anything: read, lay out, paint the first sheet.
    const double firstPageMs = bestMs([&] {
        const ReportDocument laidOut = InfoReport::layout(layout, info.readData(), QDate::currentDate());
        const QSize sheet = laidOut.page(0).extent() * 96 / 2540;
        QImage screen(sheet, QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::white);
        QPainter painter(&screen);
        PainterRenderer(laidOut).paintPage(painter, 0, QRectF(QPointF(0, 0), QSizeF(sheet)));
    });
    QString error;
    const double pdfMs = bestMs([&] {
        if (!PdfExport::write(document, pdfPath, &error))
            qFatal("PDF: %s", qPrintable(error));
    });
    const QString statements = statementsFor(report, key, target);
    const double rawMs = bestMs([&] { target.commandLineMs(statements); });

    int rows = 0;
    for (const ReportDataSet& dataSet : data.dataSets())
        rows += dataSet.rowCount();
    const QString area = QStringLiteral("report");
    const QString backend = target.backendName();
    reportFigure(area, name + QStringLiteral(": read the rows"), backend, readMs, rawMs,
                 target.referenceProgram(),
                 QStringLiteral("%1 rows, %2 pages").arg(rows).arg(document.pageCount()));
    reportFigure(area, name + QStringLiteral(": whole page model"), backend, layoutMs, -1, {});
    reportFigure(area, name + QStringLiteral(": first preview page"), backend, firstPageMs, 500,
                 QStringLiteral("target"));
    reportFigure(area, name + QStringLiteral(": PDF written"), backend, pdfMs, 3000, QStringLiteral("target"),
                 QStringLiteral("%1 ms with reading and layout; %2 KB; peak memory so far %3 MB (target 200)")
                     .arg(readMs + layoutMs + pdfMs, 0, 'f', 0)
                     .arg(QFileInfo(pdfPath).size() / 1024)
                     .arg(peakMemoryMb()));
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::optional<BenchTarget> large = benchTargetArgument(app);
    if (!large)
        return 1;

    QTemporaryDir work;
    const BenchTarget copy =
        large->with(work.filePath(QStringLiteral("reports.db")), QStringLiteral("skillory_reports"));
    if (copy.postgres())
        copyBenchPostgresDatabase(copy.hostPort, large->pgDatabase, copy.pgDatabase);
    else if (!QFile::copy(large->sqliteFile, copy.sqliteFile))
        qFatal("cannot copy %s", qPrintable(large->sqliteFile));
    QString event;
    QString employee;
    {
        const QSqlDatabase db = copy.open(QStringLiteral("bench"));
        makeLargestRecords(db, &event, &employee);
        QTextStream(stdout) << "Peak memory before the reports: " << peakMemoryMb() << " MB" << Qt::endl;
        measure(QStringLiteral("event with 5,000 trainees"), Report::TrainingEvent, event, db, copy,
                work.filePath(QStringLiteral("event.pdf")));
        measure(QStringLiteral("employee with 2,000 events"), Report::Employee, employee, db, copy,
                work.filePath(QStringLiteral("employee.pdf")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    if (copy.postgres())
        dropBenchPostgresDatabase(copy.hostPort, copy.pgDatabase);
    return 0;
}
