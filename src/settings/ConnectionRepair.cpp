/*
 * Connects to the training database and, when that fails, repairs according to the backend and the
 * kind of error. tryConnect records the error text and kind that run then branches on. On SQLite,
 * a missing database is created in-process and removed again if that fails. On SQL Server, the
 * setup script is run and one more connection is tried.
 */
#include "settings/ConnectionRepair.h"

#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"
#include "i18n/IniFile.h"
#include "settings/RepairToolRunner.h"
#include "settings/SqlServerSetupScript.h"

#include <QFile>

// A successful connection clears any earlier failure text. A ConnectionError leaves its text and
// kind for run and failure().
bool ConnectionRepair::tryConnect(const LocalSettingsRecord& settings) {
    try {
        connection_.openWith(settings);
        failure_.clear();
        return true;
    } catch (const ConnectionError& e) {
        failure_ = e.text();
        lastKind_ = e.kind();
        return false;
    }
}

ConnectionRepair::Outcome ConnectionRepair::run(const LocalSettingsRecord& settings) {
    if (tryConnect(settings))
        return Outcome::Connected;
    // Bad settings are not repaired here: failure() keeps the error from the first attempt.
    if (lastKind_ == ConnectionError::Kind::BadSettings)
        return Outcome::Failed;

    switch (connection_.dataSource().backend) {
    case Backend::Sqlite:
        // Only a missing file leads to creation; any other SQLite error fails without touching the
        // file.
        if (lastKind_ == ConnectionError::Kind::DatabaseMissing)
            return createEmbeddedDatabase(settings);
        return Outcome::Failed;
    case Backend::SqlServer:
        // The script runs whatever the error kind was, then a single retry decides the outcome.
        runServerSetupScript(settings);
        return tryConnect(settings) ? Outcome::Connected : Outcome::Failed;
    case Backend::PostgreSql:
        break;
    }
    return Outcome::Failed;
}

ConnectionRepair::Outcome ConnectionRepair::createEmbeddedDatabase(const LocalSettingsRecord& settings) {
    // The path is read before opening, so the cleanup below can remove the file even after the
    // connection is closed.
    const QString file = connection_.dataSource().database;
    try {
        connection_.openCreatingFile(settings);
        SchemaInstaller::install(connection_.database(), connection_.dialect());
        return Outcome::CreatedNewDatabase;
    } catch (const ConnectionError& e) {
        failure_ = e.text();
    } catch (const DatabaseError& e) {
        failure_ = e.text();
    }
    // The file is ours and half made: remove it so the next start tries again from scratch.
    connection_.close();
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    return Outcome::Failed;
}

void ConnectionRepair::runServerSetupScript(const LocalSettingsRecord& settings) {
    // The tool's settings come from the same settings file the connection uses, and the script is
    // built from the stored SQL user and password.
    const RepairToolRunner runner(RepairToolRunner::Settings::fromIni(IniFile(connection_.settingsPath())));
    runner.run(SqlServerSetupScript::build(settings.SQLUser, settings.SQLPassword));
}
