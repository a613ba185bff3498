// Fills the database named by localsettings.dat with sample training data, for trying the
// program (demo) or trying it at size (large). An embedded database is created with its
// tables when missing. Ctrl+C stops the run and removes what it wrote.
#include "domain/SampleDataGenerator.h"
#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"
#include "settings/TrainingDatabase.h"

#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <csignal>
#include <unistd.h>

namespace {

// Set only by the signal handler and read by the progress callback; a volatile sig_atomic_t is the
// type a handler may safely write.
volatile std::sig_atomic_t interrupted = 0;
void onInterrupt(int) {
    interrupted = 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Fills an empty Skillory database with sample data. The same scale always gives the same rows.\n"
        "Refuses a database that already holds employees, courses or other training records."));
    parser.addHelpOption();
    const QCommandLineOption settingsOption = CommandLine::settingsOption();
    const QCommandLineOption scaleOption(QStringLiteral("scale"),
                                         QStringLiteral("demo (a few dozen employees, the default) or large "
                                                        "(100,000 employees, a million trainee rows)."),
                                         QStringLiteral("scale"), QStringLiteral("demo"));
    parser.addOption(settingsOption);
    parser.addOption(scaleOption);
    parser.process(app);

    // Trimmed and lower-cased so " Large " is accepted, while the error message quotes the text
    // exactly as typed.
    const QString scaleText = parser.value(scaleOption).trimmed().toLower();
    if (scaleText != QLatin1String("demo") && scaleText != QLatin1String("large"))
        return CommandLine::fail(
            QStringLiteral("Unknown scale \"%1\"; use demo or large.").arg(parser.value(scaleOption)));
    const SampleScale scale = scaleText == QLatin1String("large") ? SampleScale::Large : SampleScale::Demo;

    const QString settingsPath = parser.value(settingsOption);
    // A missing file would quietly mean the default database; a typing error should not.
    if (parser.isSet(settingsOption) && !QFileInfo::exists(settingsPath))
        return CommandLine::fail(QStringLiteral("The settings file %1 does not exist.").arg(settingsPath));

    // Opening can fail with a ConnectionError, which ends the run before anything is written.
    TrainingDatabase database(QStringLiteral("SampleData"), settingsPath);
    try {
        database.openOrCreate();
    } catch (const ConnectionError& e) {
        return CommandLine::fail(e.text());
    }

    QTextStream out(stdout);
    // Decides the progress style below: an overwritten line on a terminal, separate lines when
    // output is redirected.
    const bool terminal = isatty(STDOUT_FILENO);
    QElapsedTimer clock;
    try {
        const QSqlDatabase db = database.database();
        // An empty table list means a fresh database; only an SQLite one gets its tables created
        // here, any other backend must be prepared by the separate tool.
        if (SchemaInstaller::existingTables(db, database.dialect()).isEmpty()) {
            if (database.dataSource().backend != Backend::Sqlite)
                return CommandLine::fail(
                    QStringLiteral("The database %1 has none of the program's tables. Create them first "
                                   "with skillory-create-db.")
                        .arg(database.dataSource().database));
            SchemaInstaller::install(db, database.dialect());
            out << "Created the tables in " << database.dataSource().database << Qt::endl;
        }

        // The handlers are installed only now, so Ctrl+C during opening or table creation still
        // ends the process the default way.
        std::signal(SIGINT, onInterrupt);
        std::signal(SIGTERM, onInterrupt);
        SampleDataGenerator generator(db, database.dialect());
        // Starting at -10 makes the first report print: for percent 0, 0/10 is 0 while -10/10 is
        // -1; later 9 gives 0 against 0 and is skipped, 10 gives 1 and prints.
        int shown = -10;
        generator.setProgress([&](int percent) {
            // On a terminal the line counts up in place; in a log, every tenth percent.
            if (terminal) {
                out << "\rWriting sample data: " << percent << "%" << Qt::flush;
            } else if (percent / 10 != shown / 10) {
                out << "Writing sample data: " << percent << "%" << Qt::endl;
            }
            shown = percent;
            // Returning false is how a signal reaches the generator; the stop then arrives as the
            // Canceled exception caught below.
            return interrupted == 0;
        });
        clock.start();
        generator.generate(scale);
        // Ends the carriage-return line so later output starts on a fresh line.
        if (terminal)
            out << Qt::endl;
    } catch (const SampleDataGenerator::Canceled&) {
        if (terminal)
            out << Qt::endl;
        return CommandLine::fail(QStringLiteral("Stopped; the rows written so far were removed again."));
    } catch (const DatabaseError& e) {
        if (terminal)
            out << Qt::endl;
        return CommandLine::fail(e.text());
    }

    // The clock was started just before generation, so this time excludes opening, table creation
    // and the row counts below.
    const double seconds = double(clock.elapsed()) / 1000.0;
    out << "Sample data (" << scaleText << ") written to " << database.dataSource().database << ":"
        << Qt::endl;
    qint64 total = 0;
    try {
        // What the tables hold now, rather than the plan: roles already there are not added again.
        for (const auto& entry : SampleDataGenerator::plannedCounts(scale).byTable()) {
            const qint64 rows =
                Sql::scalar(
                    database.database(),
                    QStringLiteral("SELECT count(*) FROM %1").arg(database.dialect().table(entry.first)))
                    .toLongLong();
            total += rows;
            // The "dbo." prefix is only a label; the query itself uses the dialect's table name,
            // and the widths 45 and 9 keep the columns aligned.
            out << QStringLiteral("  dbo.%1").arg(entry.first).leftJustified(45)
                << QStringLiteral("%1").arg(rows, 9) << Qt::endl;
        }
    } catch (const DatabaseError& e) {
        return CommandLine::fail(e.text());
    }
    out << QStringLiteral("  rows in all").leftJustified(45) << QStringLiteral("%1").arg(total, 9)
        << Qt::endl;
    // Shown with one decimal, such as 12.3 s.
    out << "Elapsed: " << QString::number(seconds, 'f', 1) << " s" << Qt::endl;
    return 0;
}
