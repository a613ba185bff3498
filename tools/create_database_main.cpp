// Creates the program's tables on an empty database of any backend named by
// localsettings.dat, and its first administrator "Admin" with the right "Insert/Delete"
// on every screen. The administrator's password is read from standard input.
#include "access/FirstAdministrator.h"
#include "access/PasswordHasher.h"
#include "app/ProgramFolder.h"
#include "app/TrainingDatabase.h"
#include "data/SchemaInstaller.h"
#include "data/Sql.h"
#include "i18n/BuiltInMessages.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

QString readLine(const char* prompt, bool hidden) {
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fputs(prompt, stderr);
        if (hidden) {
            tcgetattr(STDIN_FILENO, &saved);
            termios quiet = saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        }
    }
    static QTextStream in(stdin);
    const QString line = in.readLine();
    if (terminal && hidden) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    return line;
}

int fail(const QString& text) {
    QTextStream(stderr) << text << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates Skillory's tables on an empty database and its first administrator \"Admin\".\n"
                       "The administrator's password (1 to 10 characters) is read from standard input."));
    parser.addHelpOption();
    const QCommandLineOption settingsOption(QStringLiteral("settings"),
                                            QStringLiteral("The settings file (default: localsettings.dat "
                                                           "in the program folder)."),
                                            QStringLiteral("file"), ProgramFolder::settingsFile());
    const QCommandLineOption noAdminOption(QStringLiteral("no-admin"),
                                           QStringLiteral("Create the tables only."));
    parser.addOption(settingsOption);
    parser.addOption(noAdminOption);
    parser.process(app);

    QString password;
    if (!parser.isSet(noAdminOption)) {
        password = readLine("Password of the administrator \"Admin\": ", true);
        if (password.isEmpty() || password.size() > PasswordHasher::MaxPasswordLength)
            return fail(QStringLiteral("The password must have 1 to %1 characters.")
                            .arg(PasswordHasher::MaxPasswordLength));
        if (isatty(STDIN_FILENO) && readLine("Repeat the password: ", true) != password)
            return fail(QStringLiteral("The two passwords differ; nothing was created."));
    }

    TrainingDatabase database(QStringLiteral("CreateDatabase"), parser.value(settingsOption));
    try {
        database.open();
    } catch (const ConnectionError& e) {
        if (e.kind() != ConnectionError::Kind::DatabaseMissing)
            return fail(e.text());
        try {
            database.openCreatingFile(database.settingsTable().current());
        } catch (const ConnectionError& again) {
            return fail(again.text());
        }
    }

    try {
        const QStringList existing = SchemaInstaller::existingTables(database.database(), database.dialect());
        if (existing.isEmpty()) {
            SchemaInstaller::install(database.database(), database.dialect());
            QTextStream(stdout) << "Created " << TableCatalogue::tables().size() << " tables." << Qt::endl;
        } else if (existing.size() == qsizetype(TableCatalogue::tables().size())) {
            QTextStream(stdout) << "The tables exist already." << Qt::endl;
        } else {
            return fail(QStringLiteral("The database holds some of the program's tables but not all (%1); "
                                       "nothing was changed.")
                            .arg(existing.join(QStringLiteral(", "))));
        }
        if (!parser.isSet(noAdminOption)) {
            if (FirstAdministrator::usersExist(database.database(), database.dialect()))
                return fail(QStringLiteral("The database has users already; no administrator was created."));
            FirstAdministrator::create(database.database(), database.dialect(), password,
                                       BuiltInMessages::mainWindow());
            QTextStream(stdout) << "Created the administrator \"Admin\"." << Qt::endl;
        }
    } catch (const DatabaseError& e) {
        return fail(e.text());
    }
    return 0;
}
