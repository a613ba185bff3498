// Importing employees: rows per second and peak memory of the import wizard's run (every insert
// rule and right applied, row by row through the employee data set) from CSV and XLSX, next to
// the database's own command-line program loading the same CSV into a plain table (sqlite3's
// .import, psql's \copy).
//
//   build/bench/bench_import [--rows N] [--postgres HOST:PORT]
#include "BenchFigure.h"
#include "BenchTarget.h"
#include "SilentPrompt.h"
#include "domain/ScreenKeys.h"
#include "domain/SignedInUser.h"
#include "domain/TTrainingDataModule.h"
#include "engine/SchemaInstaller.h"
#include "engine/UserPrompt.h"
#include "exchange/EmployeeImport.h"
#include "exchange/ImportRun.h"
#include "exchange/ImportSources.h"
#include "i18n/BuiltInMessages.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QSqlError>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {

QTextStream out(stdout);

// The twelve header titles written to both files; employee() returns its fields in this same order
// and count, and the automatic field matching sees these titles.
const QStringList columns{
    "Employee No", "Full Name", "Hire Start Date", "Social Security No", "Street", "City", "Zip",
    "State",       "Country",   "E-Mail",          "Home Phone",         "Notes"};

// Builds row i deterministically. For i = 42: "B0000042", hired 2000-01-01 plus 42 days =
// "2/12/2000", "142-42", "42 Main Street", "City 42", zip "10042", phone "555-0042". Hire dates
// repeat every 9000 rows, since i % 9000 wraps.
QStringList employee(int i) {
    const QDate hired = QDate(2000, 1, 1).addDays(i % 9000);
    return {QStringLiteral("B%1").arg(i, 7, 10, QLatin1Char('0')),
            QStringLiteral("Employee %1 Lastname").arg(i),
            QStringLiteral("%1/%2/%3").arg(hired.month()).arg(hired.day()).arg(hired.year()),
            QStringLiteral("%1-%2").arg(100 + i % 900).arg(i),
            QStringLiteral("%1 Main Street").arg(i % 500),
            QStringLiteral("City %1").arg(i % 300),
            QString::number(10000 + i % 90000),
            QStringLiteral("ST"),
            QStringLiteral("Ireland"),
            QStringLiteral("employee%1@example.com").arg(i),
            QStringLiteral("555-%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
            QStringLiteral("Joined in %1, \"quoted\" note").arg(hired.year())};
}

// Quotes a field only when it holds a comma or a double quote, doubling inner quotes: the note of
// row 42 becomes "Joined in 2000, ""quoted"" note" with surrounding quotes. Other fields pass
// unchanged.
QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

void writeCsv(const QString& path, int rows) {
    QFile file(path);
    // A file that cannot be opened ends the whole run through qFatal.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QTextStream text(&file);
    // Rows end in CRLF; the header line comes first so the importer and sqlite3's .import can take
    // column names from it.
    text << columns.join(QLatin1Char(',')) << "\r\n";
    for (int i = 0; i < rows; ++i) {
        QStringList fields;
        for (const QString& field : employee(i))
            fields << csvField(field);
        text << fields.join(QLatin1Char(',')) << "\r\n";
    }
}

void writeXlsx(const QString& path, int rows) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // the file's writing is not what is measured
    lxw_workbook* workbook = workbook_new_opt(path.toUtf8().constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Employees");
    for (int c = 0; c < columns.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), columns[c].toUtf8().constData(), nullptr);
    for (int i = 0; i < rows; ++i) {
        const QStringList fields = employee(i);
        // Every cell, the date and zip included, is written as a string, so the workbook offers
        // the importer the same text as the CSV.
        for (int c = 0; c < fields.size(); ++c)
            worksheet_write_string(sheet, lxw_row_t(i + 1), lxw_col_t(c), fields[c].toUtf8().constData(),
                                   nullptr);
    }
    workbook_close(workbook);
}

// Grants "Insert/Delete" on every screen key so the import's rights checks do not refuse rows.
SignedInUser administrator() {
    SignedInUser user;
    user.UserName = QStringLiteral("Admin");
    for (const QString& key : ScreenKeys::all())
        user.rights.insert(key, QStringLiteral("Insert/Delete"));
    return user;
}

// ms covers only the import run; a non-empty problem marks a run that failed or stopped early.
struct Figures {
    double ms = 0;
    int stored = 0;
    long peakMb = 0;
    QString problem;
};

// Imports the file into the database's employee table as the wizard does.
Figures importInto(const QSqlDatabase& db, const SqlDialect& dialect, const ImportSourceChoices& choices) {
    const MsgLangRes messages = BuiltInMessages::mainWindow();
    SilentPrompt prompt;
    // The data module is built before the timer starts, so opening the data sets is not part of
    // ms.
    TTrainingDataModule module(db, dialect, administrator(), messages, prompt);
    const std::unique_ptr<ImportSource> source = ImportSources::open(choices);
    QString error;
    // Reads the source's header; when that fails, the error becomes the problem and no import is
    // run.
    const std::optional<SourceTable> head = readSourceTable(*source, 0, &error);
    if (!head)
        return {0, 0, 0, error};
    const std::vector<ImportField> fields = employeeImportFields();
    // Import fields are matched to the source column titles, which are the titles in columns.
    ImportRun import(*module.EmployeeTable, fields, FieldMatching::automatic(fields, head->columns));
    QElapsedTimer timer;
    timer.start();
    const ImportRun::Outcome outcome = import.run(*source);
    // Peak memory is read right after the run, so it includes the module and the source as well.
    Figures figures{timer.nsecsElapsed() / 1e6, outcome.stored, peakMemoryMb(), {}};
    // An incomplete run keeps its time and stored count but gets a problem, so print shows only
    // the message.
    if (!outcome.complete)
        figures.problem = outcome.message;
    return figures;
}

void print(const QString& what, const QString& backend, const Figures& figures, double referenceMs,
           const QString& reference) {
    // A failed import prints its message instead of any figure.
    if (!figures.problem.isEmpty()) {
        out << "  " << what << ": " << figures.problem << Qt::endl;
        return;
    }
    // Rows per second is stored / (ms / 1000) with no decimals, for example 100000 rows in 8000 ms
    // gives 12500 rows/s.
    reportFigure(QStringLiteral("import"),
                 QStringLiteral("%1 employees from %2").arg(figures.stored).arg(what), backend, figures.ms,
                 referenceMs, reference,
                 QStringLiteral("%1 rows/s (target 10000 on SQLite), peak %2 MB")
                     .arg(figures.stored / (figures.ms / 1000), 0, 'f', 0)
                     .arg(figures.peakMb));
}

// sqlite3's .import of the CSV into a new plain table: no rules, no rights, one transaction.
double sqlite3ImportMs(const QString& csv, const QString& file) {
    // The time includes starting sqlite3; its output is discarded and the commands go on stdin.
    QProcess sqlite;
    sqlite.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    sqlite.start(QStringLiteral("sqlite3"), {file});
    // A process that cannot start gives -1 as the reference time.
    if (!sqlite.waitForStarted())
        return -1;
    sqlite.write(QStringLiteral(".mode csv\n.import '%1' plain_employee\n").arg(csv).toUtf8());
    // Closing stdin lets sqlite3 reach the end of its input and exit; waitForFinished(-1) waits
    // with no time limit.
    sqlite.closeWriteChannel();
    sqlite.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e6;
}

// psql's \copy of the CSV into a new plain table of text columns: its counterpart on the server.
double psqlCopyMs(const QString& csv, const BenchTarget& target) {
    // Twelve text columns c0 to c11, one per CSV column, so \copy loads every field without
    // conversion.
    QStringList plainColumns;
    for (qsizetype c = 0; c < columns.size(); ++c)
        plainColumns << QStringLiteral("c%1 text").arg(c);
    // Dropping and recreating the table gives each run an empty one; the time of this statement is
    // discarded.
    target.commandLineMs(
        QStringLiteral("DROP TABLE IF EXISTS plain_employee; CREATE TABLE plain_employee (%1)")
            .arg(plainColumns.join(QStringLiteral(", "))));
    // A meta-command takes its whole line: the helper's semicolon goes on the next one.
    return target.commandLineMs(
        QStringLiteral("\\copy plain_employee FROM '%1' WITH (FORMAT csv, HEADER true)\n").arg(csv));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Employees to import."),
                                        QStringLiteral("count"), QStringLiteral("100000"));
    const QCommandLineOption serverOption = postgresOption();
    parser.addOption(rowsOption);
    parser.addOption(serverOption);
    parser.process(app);
    // A non-numeric --rows yields 0, so both files then hold only the header.
    const int rows = parser.value(rowsOption).toInt();

    QTemporaryDir work;
    const QString csv = work.filePath(QStringLiteral("employees.csv"));
    const QString xlsx = work.filePath(QStringLiteral("employees.xlsx"));
    // Both source files are written before any timing, so their generation is not measured.
    writeCsv(csv, rows);
    writeXlsx(xlsx, rows);
    ImportSourceChoices csvChoices;
    csvChoices.path = csv;
    ImportSourceChoices xlsxChoices;
    xlsxChoices.format = ImportFileFormat::Xlsx;
    xlsxChoices.path = xlsx;
    out << "Importing " << rows << " employees, " << columns.size() << " columns (peak before importing "
        << peakMemoryMb() << " MB)" << Qt::endl;

    const SqlDialect& sqlite = SqlDialect::of(Backend::Sqlite);
    // The sqlite3 reference is taken once, on the CSV, and set beside both the CSV and the XLSX
    // import.
    const double referenceMs = sqlite3ImportMs(csv, work.filePath(QStringLiteral("plain.db")));
    out << "SQLite" << Qt::endl;
    // "CSV " carries a trailing space to line up with "XLSX"; it is trimmed for file names and
    // labels but used untrimmed as the connection name.
    for (const auto& [what, choices] :
         {std::pair{QStringLiteral("CSV "), csvChoices}, std::pair{QStringLiteral("XLSX"), xlsxChoices}}) {
        // Each format gets its own fresh SQLite file, so the second import does not meet the first
        // one's employees.
        const QString file = work.filePath(what.trimmed() + QStringLiteral(".db"));
        {
            QSqlDatabase db = openBenchSqlite(what, file);
            SchemaInstaller::install(db, sqlite);
            print(what.trimmed(), QStringLiteral("SQLite"), importInto(db, sqlite, choices), referenceMs,
                  QStringLiteral("sqlite3 .import of the CSV"));
        }
        // Runs after the inner scope has destroyed the connection handle, as Qt requires.
        QSqlDatabase::removeDatabase(what);
    }

    if (parser.isSet(serverOption)) {
        const QString hostPort = parser.value(serverOption);
        const SqlDialect& postgres = SqlDialect::of(Backend::PostgreSql);
        out << "PostgreSQL" << Qt::endl;
        for (const auto& [what, choices] : {std::pair{QStringLiteral("CSV "), csvChoices},
                                            std::pair{QStringLiteral("XLSX"), xlsxChoices}}) {
            // Gives skillory_import_csv and skillory_import_xlsx, dropped and recreated every run
            // so each import starts empty.
            const QString database = QStringLiteral("skillory_import_%1").arg(what.trimmed().toLower());
            dropBenchPostgresDatabase(hostPort, database);
            createBenchPostgresDatabase(hostPort, database);
            const BenchTarget target{{}, hostPort, database};
            {
                QSqlDatabase db = target.open(what);
                SchemaInstaller::install(db, postgres);
                // C++ leaves the order of argument evaluation unspecified, so the \copy may run
                // before or after the import; it loads plain_employee, not the employee table.
                print(what.trimmed(), QStringLiteral("PostgreSQL"), importInto(db, postgres, choices),
                      psqlCopyMs(csv, target), QStringLiteral("psql \\copy of the CSV"));
            }
            QSqlDatabase::removeDatabase(what);
        }
    }
    return 0;
}
