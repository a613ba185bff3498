/*
 * Reads the database location from the [DocumentSQL] section of a settings file. The driver
 * chooses the backend, and the backend then chooses the defaults for the database, the port and
 * whether read-server keys count at all. Ports are checked by portFrom. An unknown driver or a bad
 * port throws Error with a message meant for the user.
 */
#include "settings/DataSourceSettings.h"

#include "i18n/IniFile.h"
#include "settings/ProgramFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const QString Section = QStringLiteral("DocumentSQL");

// A port as the settings file gives it; empty gives `empty`.
int portFrom(const QString& text, int empty, const char* what) {
    // For example, an empty ReadPort returns the database port passed as empty, "1434" gives 1434,
    // and "0", "70000" or "abc" throw.
    if (text.isEmpty())
        return empty;
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        throw DataSourceSettings::Error(
            QStringLiteral("The settings file gives \"%1\" as the %2 in its [DocumentSQL] "
                           "section; a port is a number from 1 to 65535.")
                .arg(text, QLatin1String(what))
                .toStdString());
    return port;
}
} // namespace

// The copy moves the read server and port into server and port, then clears its own read fields,
// so hasReadServer() is false on the result.
DataSourceSettings DataSourceSettings::readSide() const {
    DataSourceSettings read = *this;
    read.server = readServer;
    read.port = readPort;
    read.readServer.clear();
    read.readPort = 0;
    return read;
}

QString DataSourceSettings::defaultSqliteFile() {
    // When Qt gives no data folder, the home folder's .local/share is used instead.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share");
    return folder + QStringLiteral("/Skillory/training.db");
}

DataSourceSettings DataSourceSettings::fromFile(const QString& settingsPath) {
    return fromIni(IniFile(settingsPath));
}

DataSourceSettings DataSourceSettings::fromIni(const IniFile& file) {
    DataSourceSettings s;
    const QString driver = file.value(Section, QStringLiteral("Driver"), QStringLiteral("sqlite")).trimmed();
    // The comparison ignores case, so "PostgreSQL" selects PostgreSql; an empty Driver value
    // counts as sqlite.
    if (driver.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0 || driver.isEmpty())
        s.backend = Backend::Sqlite;
    else if (driver.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0)
        s.backend = Backend::PostgreSql;
    else if (driver.compare(QLatin1String("sqlserver"), Qt::CaseInsensitive) == 0)
        s.backend = Backend::SqlServer;
    else
        throw Error(QStringLiteral("The settings file names an unknown database driver \"%1\" in its "
                                   "[DocumentSQL] section. Use sqlite, postgresql or sqlserver.")
                        .arg(driver)
                        .toStdString());

    const QString database = file.value(Section, QStringLiteral("Database")).trimmed();
    if (s.backend == Backend::Sqlite) {
        // A relative path is taken from the program folder, like every other file of the program.
        s.database =
            database.isEmpty() ? defaultSqliteFile() : QDir(ProgramFolder::path()).absoluteFilePath(database);
    } else {
        // Servers fall back to a database named Document when no Database key is given.
        s.database = database.isEmpty() ? QStringLiteral("Document") : database;
    }

    s.server = file.value(Section, QStringLiteral("Server"), QStringLiteral("localhost")).trimmed();
    // The defaults are 5432 for PostgreSQL and 1433 for SQL Server. SQLite keeps 0, but a Port
    // value it is given is still checked and can throw.
    const int defaultPort = s.backend == Backend::PostgreSql  ? 5432
                            : s.backend == Backend::SqlServer ? 1433
                                                              : 0;
    s.port = portFrom(file.value(Section, QStringLiteral("Port")).trimmed(), defaultPort, "database port");
    // A read server alone reads on the database port; a read port alone, on the same server.
    if (s.backend != Backend::Sqlite) {
        const QString readServer = file.value(Section, QStringLiteral("ReadServer")).trimmed();
        const QString readPort = file.value(Section, QStringLiteral("ReadPort")).trimmed();
        // With ReadPort=5433 alone, readServer becomes the main server and readPort 5433. With
        // neither key set, both stay empty or 0. SQLite ignores both keys.
        if (!readServer.isEmpty() || !readPort.isEmpty()) {
            s.readServer = readServer.isEmpty() ? s.server : readServer;
            s.readPort = portFrom(readPort, s.port, "read server's port");
        }
    }
    // The ODBC driver is read for every backend, even though only SQL Server uses it.
    s.odbcDriver = file.value(Section, QStringLiteral("OdbcDriver"), QStringLiteral("FreeTDS")).trimmed();
    return s;
}
