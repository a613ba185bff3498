// Creates the program's tables on an empty database of any backend named by
// localsettings.dat, and its first administrator "Admin" with the right "Insert/Delete"
// on every screen. The administrator's password is read from standard input.
// With --upgrade it brings an existing database of an older version up to today's columns.
#include "domain/DatabaseProperties.h"
#include "domain/FirstAdministrator.h"
#include "domain/KeptQualifications.h"
#include "domain/PasswordHasher.h"
#include "engine/SchemaInstaller.h"
#include "engine/SchemaUpgrade.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "settings/TrainingDatabase.h"

#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>
#include <unistd.h>

// Three paths share one connection: --upgrade checks and widens an existing database, a new
// database gets every table, and a complete database from before the later tables is finished.
// Each path except upgrade then creates the administrator unless --no-admin is given. A failure
// returns 1 with its reason on standard error.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Creates Skillory's tables on an empty database and its first administrator \"Admin\".\n"
        "The administrator's password (1 to 10 characters) is read from standard input."));
    parser.addHelpOption();
    const QCommandLineOption settingsOption = CommandLine::settingsOption();
    const QCommandLineOption noAdminOption(QStringLiteral("no-admin"),
                                           QStringLiteral("Create the tables only."));
    const QCommandLineOption upgradeOption(
        QStringLiteral("upgrade"),
        QStringLiteral("Upgrade an existing database: widen the columns an older version made too narrow "
                       "(the password column among them). Creates nothing."));
    parser.addOption(settingsOption);
    parser.addOption(noAdminOption);
    parser.addOption(upgradeOption);
    parser.process(app);
    // An upgrade creates no user, so no password is read for it.
    const bool upgrade = parser.isSet(upgradeOption);

    QString password;
    if (!upgrade && !parser.isSet(noAdminOption)) {
        password = CommandLine::readSecret("Password of the administrator \"Admin\": ");
        // For example, with a limit of 10, an empty line or one of 11 characters stops the run
        // before any database is opened.
        if (password.isEmpty() || password.size() > PasswordHasher::MaxPasswordLength)
            return CommandLine::fail(QStringLiteral("The password must have 1 to %1 characters.")
                                         .arg(PasswordHasher::MaxPasswordLength));
        // The repeat is asked only on a terminal; piped input gives a single line.
        if (isatty(STDIN_FILENO) && CommandLine::readSecret("Repeat the password: ") != password)
            return CommandLine::fail(QStringLiteral("The two passwords differ; nothing was created."));
    }

    TrainingDatabase database(QStringLiteral("CreateDatabase"), parser.value(settingsOption));
    try {
        // A ConnectionError ends the run with its text before any table is read.
        database.openOrCreate();
    } catch (const ConnectionError& e) {
        return CommandLine::fail(e.text());
    }

    try {
        // The list of existing tables decides which of the three paths runs.
        const QStringList existing = SchemaInstaller::existingTables(database.database(), database.dialect());
        // Every table must exist except those created on first use. Those are then ensured, narrow
        // columns are widened, and the kept qualifications are filled from the database's own
        // options.
        if (upgrade) {
            for (const TableDef& table : TableCatalogue::tables())
                if (!existing.contains(table.name) && !TableCatalogue::createdOnFirstUse(table.name))
                    return CommandLine::fail(
                        QStringLiteral("The database does not hold all of the program's tables; "
                                       "nothing was upgraded."));
            // The bookkeeping tables of later versions come along with the upgrade.
            for (const TableDef& table : TableCatalogue::tables())
                if (TableCatalogue::createdOnFirstUse(table.name))
                    SchemaInstaller::ensureTable(database.database(), database.dialect(), table.name);
            // One line for each widened column; an empty list means the database is up to date.
            const QStringList widened = SchemaUpgrade::run(database.database(), database.dialect());
            // Databases from before the kept qualification state get it filled now.
            KeptQualifications(database.database(), database.dialect())
                .keep(
                    QualificationOptions::load(DatabaseProperties(database.database(), database.dialect())));
            QTextStream out(stdout);
            if (widened.isEmpty())
                out << "The database is up to date." << Qt::endl;
            for (const QString& line : widened)
                out << "Widened " << line << '.' << Qt::endl;
            return 0;
        }
        // No tables at all means a fresh database, so the whole catalogue is installed.
        if (existing.isEmpty()) {
            SchemaInstaller::install(database.database(), database.dialect());
            QTextStream(stdout) << "Created " << TableCatalogue::tables().size() << " tables." << Qt::endl;
        } else if (std::all_of(TableCatalogue::tables().begin(), TableCatalogue::tables().end(),
                               [&](const TableDef& t) {
                                   return existing.contains(t.name) ||
                                          TableCatalogue::createdOnFirstUse(t.name);
                               })) {
            // A database from before the later tables: complete it now rather than on first use.
            for (const TableDef& table : TableCatalogue::tables())
                SchemaInstaller::ensureTable(database.database(), database.dialect(), table.name);
            QTextStream(stdout) << "The tables exist already." << Qt::endl;
        } else {
            // Some tables exist but not all, so nothing is touched and the found tables are named.
            return CommandLine::fail(
                QStringLiteral("The database holds some of the program's tables but not all (%1); "
                               "nothing was changed.")
                    .arg(existing.join(QStringLiteral(", "))));
        }
        // If any user exists, no administrator is added, so a second run on a used database cannot
        // add a second administrator.
        if (!parser.isSet(noAdminOption)) {
            if (FirstAdministrator::usersExist(database.database(), database.dialect()))
                return CommandLine::fail(
                    QStringLiteral("The database has users already; no administrator was created."));
            FirstAdministrator::create(database.database(), database.dialect(), password,
                                       BuiltInMessages::mainWindow());
            QTextStream(stdout) << "Created the administrator \"Admin\"." << Qt::endl;
        }
    } catch (const DatabaseError& e) {
        // A DatabaseError from any step above ends the run with its text and exit code 1.
        return CommandLine::fail(e.text());
    }
    return 0;
}
