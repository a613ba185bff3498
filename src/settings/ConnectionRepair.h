#pragma once

#include "settings/LocalSettingsTable.h"
#include "settings/TrainingDatabase.h"

// What the repair dialog does before it ever shows itself: connect; when that fails, repair
// what can be repaired for the backend and connect again.
//  - embedded SQLite, file missing: create the file and its tables in-process;
//  - embedded SQLite, file present but unusable: nothing (it is never overwritten);
//  - SQL Server: run the setup script through the server's script tool;
//  - PostgreSQL: nothing.
class ConnectionRepair {
public:
    enum class Outcome { Connected, CreatedNewDatabase, Failed };

    explicit ConnectionRepair(TrainingDatabase& connection) : connection_(connection) {}

    Outcome run(const LocalSettingsRecord& settings);
    // Why the last run failed, for the details line of the dialog (never the password).
    const QString& failure() const { return failure_; }

private:
    bool tryConnect(const LocalSettingsRecord& settings);
    Outcome createEmbeddedDatabase(const LocalSettingsRecord& settings);
    void runServerSetupScript(const LocalSettingsRecord& settings);

    TrainingDatabase& connection_;
    QString failure_;
    ConnectionError::Kind lastKind_ = ConnectionError::Kind::OpenFailed;
};
