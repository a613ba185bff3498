#pragma once

#include "engine/SqlDialect.h"

#include <QString>
#include <stdexcept>

class IniFile;

// Where the data source "DocumentSQL" points: the [DocumentSQL] section of localsettings.dat.
struct DataSourceSettings {
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    Backend backend = Backend::Sqlite;
    QString database; // SQLite: absolute file path; servers: database name
    QString server;
    int port = 0;
    QString odbcDriver; // SQL Server only: the ODBC driver name or library path
    // Servers only: where searches, lookups and reports read (ReadServer, ReadPort), a replica
    // of the server above. Empty: they read where everything is written.
    QString readServer;
    int readPort = 0;

    bool hasReadServer() const { return !readServer.isEmpty(); }
    // These settings with the read server in the place of the server.
    DataSourceSettings readSide() const;

    // Throws Error with a message for the user on an unknown driver or a bad port.
    static DataSourceSettings fromIni(const IniFile& file);
    static DataSourceSettings fromFile(const QString& settingsPath);

    // The default SQLite file: training.db in the user's data folder.
    static QString defaultSqliteFile();
};
