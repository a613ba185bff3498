// The two largest information reports on the large sample database: an event with 5,000
// trainees and an employee with 2,000 events. For each: reading the report's rows, laying out the
// whole page model, the time until the preview's first page is painted (read, layout, paint),
// writing the PDF, the PDF's size, and the process's peak memory; the reading is set against
// the sqlite3 program running the same statements.
//
// The rows are added to a copy of the sample database, which stays as it is.
#include "BenchSqlite.h"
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

// The report's statements with the key written in, as the sqlite3 program runs them.
QString statementsFor(Report report, const QString& key) {
    const ReportSources::Definition& definition = ReportSources::definition(report);
    QString sql;
    for (const ReportSources::Query& query : definition.queries) {
        const BoundStatement bound =
            ReportSources::statement(definition, query, key, SqlDialect::of(Backend::Sqlite));
        QString text = bound.text;
        for (const QVariant& value : bound.values)
            text.replace(text.indexOf(QLatin1Char('?')), 1, QStringLiteral("'%1'").arg(value.toString()));
        sql += text + QStringLiteral(";\n");
    }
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
             const QString& file, const QString& pdfPath) {
    InfoReport info(report, db, SqlDialect::of(Backend::Sqlite));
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
    const double rawMs = bestMs([&] { sqlite3CommandMs(file, statementsFor(report, key)); });

    int rows = 0;
    for (const ReportDataSet& dataSet : data.dataSets())
        rows += dataSet.rowCount();
    QTextStream out(stdout);
    out << name << ": " << rows << " rows, " << document.pageCount() << " pages" << Qt::endl;
    out << QStringLiteral("  read the rows        %1 ms   sqlite3 same SQL %2 ms   ratio %3")
               .arg(readMs, 0, 'f', 1)
               .arg(rawMs, 0, 'f', 1)
               .arg(readMs / rawMs, 0, 'f', 2)
        << Qt::endl;
    out << QStringLiteral("  whole page model     %1 ms").arg(layoutMs, 0, 'f', 1) << Qt::endl;
    out << QStringLiteral("  first preview page   %1 ms   (target 500 ms)").arg(firstPageMs, 0, 'f', 1)
        << Qt::endl;
    out << QStringLiteral(
               "  PDF written          %1 ms   (target 3000 ms from the page model; %2 ms with reading "
               "and layout)")
               .arg(pdfMs, 0, 'f', 1)
               .arg(readMs + layoutMs + pdfMs, 0, 'f', 1)
        << Qt::endl;
    out << QStringLiteral("  PDF size             %1 KB").arg(QFileInfo(pdfPath).size() / 1024) << Qt::endl;
    out << QStringLiteral("  peak memory so far   %1 MB   (target 200 MB)").arg(peakMemoryMb()) << Qt::endl;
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
    const QString copy = work.filePath(QStringLiteral("reports.db"));
    if (!QFile::copy(*large, copy))
        qFatal("cannot copy %s", qPrintable(*large));
    QString event;
    QString employee;
    {
        const QSqlDatabase db = openBenchSqlite(QStringLiteral("bench"), copy);
        makeLargestRecords(db, &event, &employee);
        QTextStream(stdout) << "Peak memory before the reports: " << peakMemoryMb() << " MB" << Qt::endl;
        measure(QStringLiteral("Event %1 with 5,000 trainees").arg(event), Report::TrainingEvent, event, db,
                copy, work.filePath(QStringLiteral("event.pdf")));
        measure(QStringLiteral("Employee %1 with 2,000 events").arg(employee), Report::Employee, employee, db,
                copy, work.filePath(QStringLiteral("employee.pdf")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return 0;
}
