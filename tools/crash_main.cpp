// A client to be killed: works in a loop on the database a settings file names, through the data
// layer and the import run as the program does, and prints a line after each commit, flushed, so
// that whoever kills it knows what it was told was stored. A "begin" line goes before each
// transaction, so a kill that lands inside one can be told apart.
//
//   skillory-crash --settings FILE --work post|cascade|import|import-all [--first N] [--rounds N]
//
//   post        inserts an event and then edits its title, each a post of its own:
//               "posted KEY TITLE", "edited KEY TITLE"
//   cascade     makes an event with many trainees and resources (or a course with many resource
//               rows) in one transaction, then deletes it through the data layer, which takes
//               the details along: "made KEY", "deleted KEY"
//   import      imports employees I<round>-<row> (ImportRun::rowsPerCommit * 2.5 rows, stopping
//               at the first failure): "kept ROUND ROWS" after each intermediate commit,
//               "imported ROUND ROWS" at the end
//   import-all  the same import all or nothing: "imported ROUND ROWS" only
//
// The database needs the catalogue's tables, the course C01 and the instructor I01. Keys start at
// --first (so that runs after a kill make new ones); without --rounds it works until killed.
#include "domain/TTrainingDataModule.h"
#include "engine/BatchInserter.h"
#include "engine/DataSet.h"
#include "engine/Sql.h"
#include "exchange/EmployeeImport.h"
#include "exchange/ImportRun.h"
#include "i18n/BuiltInMessages.h"
#include "load/LoadClient.h"
#include "load/LoadPrompt.h"
#include "settings/TrainingDatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

namespace {

// What a cascade's master takes along; enough that a delete takes a while.
constexpr int Trainees = 1500;
constexpr int Resources = 300;
constexpr int CourseResources = 1500;
// Two commits and a half: a kill can land before, between and after them.
constexpr int ImportRows = ImportRun::rowsPerCommit * 5 / 2;

// One line on standard output, out of the process before the next step starts.
void say(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

class Worker {
public:
    Worker(TrainingDatabase& connection, TTrainingDataModule& dm) : connection_(connection), dm_(dm) {}

    void post(int k) {
        DataSet& events = *dm_.EventTable;
        const QString key = QStringLiteral("P%1").arg(k);
        const QString title = QStringLiteral("T%1").arg(k);
        say(QStringLiteral("begin %1").arg(key));
        events.insert();
        fillEvent(key, title);
        events.post();
        say(QStringLiteral("posted %1 %2").arg(key, title));
        const QString edited = title + QStringLiteral("-edited");
        say(QStringLiteral("begin %1").arg(key));
        events.setValue(QStringLiteral("EventTitle"), edited);
        events.post();
        say(QStringLiteral("edited %1 %2").arg(key, edited));
    }

    void cascade(int k) {
        const bool event = k % 2 == 0;
        DataSet& master = event ? *dm_.EventTable : *dm_.CourseTable;
        const QString key = (event ? QStringLiteral("X%1") : QStringLiteral("K%1")).arg(k);
        say(QStringLiteral("begin %1").arg(key));
        {
            WriteTransaction transaction(connection_.database(), connection_.dialect());
            master.insert();
            if (event) {
                fillEvent(key, key);
            } else {
                master.setValue(QStringLiteral("CourseCode"), key);
                master.setValue(QStringLiteral("CourseName"), key);
            }
            master.post();
            if (event) {
                details(QStringLiteral("TrainingEventTrainee"),
                        {QStringLiteral("EventNo"), QStringLiteral("Trainee")}, key, Trainees);
                details(QStringLiteral("TrainingEventResource"),
                        {QStringLiteral("EventNo"), QStringLiteral("ResourceCode")}, key, Resources);
            } else {
                details(QStringLiteral("TrainingCourseResource"),
                        {QStringLiteral("CourseCode"), QStringLiteral("ResourceCode")}, key, CourseResources);
            }
            transaction.commit();
        }
        say(QStringLiteral("made %1").arg(key));
        say(QStringLiteral("begin %1").arg(key));
        if (!master.locate(key))
            throw std::runtime_error("the row just made is not there");
        master.remove();
        say(QStringLiteral("deleted %1").arg(key));
    }

    void import(int round, ImportRun::Mode mode) {
        const QString prefix = QStringLiteral("I%1-").arg(round);
        std::vector<ImportRun::SourceRow> rows;
        for (int n = 1; n <= ImportRows; ++n)
            rows.push_back(
                {n,
                 {prefix + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')),
                  QStringLiteral("Employee %1 of %2").arg(n).arg(round), QStringLiteral("Springfield")}});
        const std::vector<ImportField> fields = employeeImportFields();
        std::vector<FieldSource> sources(fields.size());
        const QStringList columns{QStringLiteral("EmployeeNo"), QStringLiteral("FullName"),
                                  QStringLiteral("City")};
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (const auto column = columns.indexOf(fields[f].field); column >= 0)
                sources[f] = {FieldSource::Kind::Column, int(column), {}};
        ImportRun run(*dm_.EmployeeTable, fields, sources);
        say(QStringLiteral("begin %1").arg(round));
        const ImportRun::Outcome outcome = run.run(
            rows,
            [&](int tried) {
                // Stopping at the first failure commits after every so many rows, just before
                // progress hears of the last of them.
                if (mode == ImportRun::Mode::StopAtFirstFailure && tried % ImportRun::rowsPerCommit == 0 &&
                    tried < ImportRows)
                    say(QStringLiteral("kept %1 %2").arg(round).arg(tried));
                return true;
            },
            mode);
        if (!outcome.complete)
            throw std::runtime_error(outcome.message.toStdString());
        say(QStringLiteral("imported %1 %2").arg(round).arg(outcome.stored));
    }

private:
    void fillEvent(const QString& key, const QString& title) {
        DataSet& events = *dm_.EventTable;
        const QDateTime start(QDate(2026, 5, 4), QTime(9, 0));
        events.setValue(QStringLiteral("EventNo"), key);
        events.setValue(QStringLiteral("EventTitle"), title);
        events.setValue(QStringLiteral("CourseCode"), QStringLiteral("C01"));
        events.setValue(QStringLiteral("InstructorCode"), QStringLiteral("I01"));
        events.setValue(QStringLiteral("Status"), QStringLiteral("Planned"));
        events.setValue(QStringLiteral("ScheduledStartDate"), start);
        events.setValue(QStringLiteral("ScheduledEndDate"), start);
    }

    // `count` rows of a detail table under the master's key, in the open transaction.
    void details(const QString& table, const QStringList& columns, const QString& key, int count) {
        BatchInserter rows(connection_.database(), connection_.dialect(), table, columns);
        for (int n = 1; n <= count; ++n)
            rows.add({key, QStringLiteral("D%1").arg(n)});
        rows.flush();
    }

    TrainingDatabase& connection_;
    TTrainingDataModule& dm_;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Works on a database until killed, saying what it committed."));
    parser.addHelpOption();
    const QCommandLineOption settings(QStringLiteral("settings"), QStringLiteral("The settings file."),
                                      QStringLiteral("file"));
    const QCommandLineOption work(QStringLiteral("work"),
                                  QStringLiteral("post, cascade, import or import-all."),
                                  QStringLiteral("kind"));
    const QCommandLineOption first(QStringLiteral("first"), QStringLiteral("The first key's number."),
                                   QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption rounds(QStringLiteral("rounds"),
                                    QStringLiteral("Stop after this many rounds (0: until killed)."),
                                    QStringLiteral("n"), QStringLiteral("0"));
    parser.addOptions({settings, work, first, rounds});
    parser.process(app);
    const QString kind = parser.value(work);
    const QStringList kinds{QStringLiteral("post"), QStringLiteral("cascade"), QStringLiteral("import"),
                            QStringLiteral("import-all")};
    if (!parser.isSet(settings) || !kinds.contains(kind)) {
        std::fputs("skillory-crash: --settings FILE and --work post|cascade|import|import-all\n", stderr);
        return 2;
    }
    const int from = parser.value(first).toInt();
    const int count = parser.value(rounds).toInt();

    try {
        TrainingDatabase connection(QStringLiteral("crash"), parser.value(settings));
        connection.open();
        LoadPrompt prompt;
        const MsgLangRes messages = BuiltInMessages::mainWindow();
        TTrainingDataModule dm(connection.database(), connection.dialect(), LoadClient::userFor(0), messages,
                               prompt);
        Worker worker(connection, dm);
        say(QStringLiteral("ready"));
        for (int k = from; count == 0 || k < from + count; ++k) {
            if (kind == QLatin1String("post"))
                worker.post(k);
            else if (kind == QLatin1String("cascade"))
                worker.cascade(k);
            else
                worker.import(k, kind == QLatin1String("import") ? ImportRun::Mode::StopAtFirstFailure
                                                                 : ImportRun::Mode::AllOrNothing);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skillory-crash: %s\n", e.what());
        return 1;
    }
}
