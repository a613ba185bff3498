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

    // Throws Error with a message for the user on an unknown driver or a bad port.
    static DataSourceSettings fromIni(const IniFile& file);
    static DataSourceSettings fromFile(const QString& settingsPath);

    // The default SQLite file: training.db in the user's data folder.
    static QString defaultSqliteFile();
};
