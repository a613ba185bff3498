#include "settings/TrainingDatabase.h"

#include "engine/ConnectionLoss.h"
#include "engine/Sql.h"
#include "engine/WritePosition.h"
#include "i18n/IniFile.h"
#include "settings/PasswordProtector.h"
#include "settings/ReadServer.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Values placed in an ODBC connection string are braced, so a server or database name
// cannot add attributes of its own.
QString odbcValue(const QString& value) {
    return QLatin1Char('{') + QString(value).replace(QLatin1String("}"), QLatin1String("}}")) +
           QLatin1Char('}');
}

} // namespace

TrainingDatabase::TrainingDatabase(const QString& connectionName, const QString& settingsPath)
    : name_(connectionName), settingsPath_(settingsPath) {}

TrainingDatabase::~TrainingDatabase() {
    close();
    if (QSqlDatabase::contains(name_)) {
        ConnectionLoss::forget(database());
        QSqlDatabase::removeDatabase(name_);
    }
}

DataSourceSettings TrainingDatabase::readDataSource(const QString& settingsPath) {
    try {
        return DataSourceSettings::fromFile(settingsPath);
    } catch (const DataSourceSettings::Error& e) {
        throw ConnectionError(ConnectionError::Kind::BadSettings, QString::fromStdString(e.what()));
    }
}

void TrainingDatabase::open() {
    loadSettings();
    connect(settings_.current(), false);
    // What this connection writes, reads on the read server wait for.
    if (source_.hasReadServer())
        WritePosition::attach(name_, ReadServer::positionFor(source_));
}

void TrainingDatabase::openForReading() {
    loadSettings();
    if (source_.hasReadServer() && ReadServer::worthTrying(source_)) {
        const DataSourceSettings primary = source_;
        source_ = primary.readSide();
        try {
            connect(settings_.current(), false);
            ReadServer::reached(primary);
            if (ReadServer::holdsWrites(database(), primary)) {
                source_ = primary; // the settings as read, whichever server this reads on
                return;
            }
        } catch (const ConnectionError& e) {
            ReadServer::unreachable(primary, e.text());
        } catch (const DatabaseError& e) {
            ReadServer::unreachable(primary, e.text());
        }
        source_ = primary;
    }
    connect(settings_.current(), false);
}

void TrainingDatabase::loadSettings() {
    const IniFile file(settingsPath_);
    try {
        source_ = DataSourceSettings::fromIni(file);
        settings_.append(file);
    } catch (const DataSourceSettings::Error& e) {
        throw ConnectionError(ConnectionError::Kind::BadSettings, QString::fromStdString(e.what()));
    } catch (const PasswordProtector::Error& e) {
        throw ConnectionError(ConnectionError::Kind::BadSettings, QString::fromStdString(e.what()));
    }
}

void TrainingDatabase::openWith(const LocalSettingsRecord& settings) {
    source_ = readDataSource(settingsPath_);
    connect(settings, false);
}

void TrainingDatabase::openCreatingFile(const LocalSettingsRecord& settings) {
    source_ = readDataSource(settingsPath_);
    connect(settings, true);
}

void TrainingDatabase::openOrCreate() {
    try {
        open();
    } catch (const ConnectionError& e) {
        if (e.kind() != ConnectionError::Kind::DatabaseMissing)
            throw;
        connect(settings_.current(), true);
    }
}

void TrainingDatabase::close() {
    WritePosition::detach(name_);
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
}

bool TrainingDatabase::isOpen() const {
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase TrainingDatabase::database() const {
    return QSqlDatabase::database(name_, false);
}

void TrainingDatabase::connect(const LocalSettingsRecord& settings, bool createFile) {
    close();
    if (QSqlDatabase::contains(name_)) {
        ConnectionLoss::forget(database());
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(dialect().qtDriverName(), name_);
    if (!db.isValid())
        throw ConnectionError(
            ConnectionError::Kind::OpenFailed,
            QStringLiteral("The database driver %1 is not installed.").arg(dialect().qtDriverName()));
    if (source_.backend == Backend::Sqlite)
        openSqlite(db, createFile);
    else
        openServer(db, settings);
    login_ = settings;
    ConnectionLoss::watch(db, [this] { reopen(); });
}

// The same QtSql connection closed and opened again, with the settings and the set-up of the
// first time: the data sets and look-ups keep their copies of it. A missing database file is
// never made anew here; that would hide the user's data behind an empty database.
void TrainingDatabase::reopen() {
    QSqlDatabase db = database();
    db.close();
    if (source_.backend == Backend::Sqlite)
        openSqlite(db, false);
    else
        openServer(db, login_);
}

void TrainingDatabase::fail(QSqlDatabase& db, const QString& text, const LocalSettingsRecord& settings) {
    db.close();
    QString safe = text;
    if (!settings.SQLPassword.isEmpty())
        safe.replace(settings.SQLPassword, QStringLiteral("***"));
    throw ConnectionError(ConnectionError::Kind::OpenFailed, safe);
}

void TrainingDatabase::openSqlite(QSqlDatabase& db, bool createFile) {
    const QString file = source_.database;
    if (!QFileInfo::exists(file)) {
        if (!createFile)
            throw ConnectionError(ConnectionError::Kind::DatabaseMissing,
                                  QStringLiteral("The database file %1 does not exist.").arg(file));
        if (!QDir().mkpath(QFileInfo(file).absolutePath()))
            throw ConnectionError(
                ConnectionError::Kind::OpenFailed,
                QStringLiteral("The folder for the database file %1 cannot be created.").arg(file));
    }
    // The file is attached as schema dbo to an in-memory main database, so the program's
    // "dbo.Table" names resolve as they do on the servers.
    db.setDatabaseName(QStringLiteral(":memory:"));
    // A writer that meets another one's lock waits for it (and Sql:: tries again after that).
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(Sql::SqliteBusyTimeoutMs));
    const LocalSettingsRecord none;
    if (!db.open())
        fail(db, DatabaseError::describe(db.lastError()), none);
    try {
        Sql::run(db, QStringLiteral("ATTACH DATABASE ? AS dbo"), {file});
        // Reading the schema makes a file that is no database fail here, not later.
        Sql::execDirect(db, QStringLiteral("SELECT count(*) FROM dbo.sqlite_master"));
        Sql::execDirect(db, QStringLiteral("PRAGMA dbo.journal_mode = WAL"));
        Sql::execDirect(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    } catch (const DatabaseError& e) {
        fail(db, QStringLiteral("The database file %1 cannot be opened: %2").arg(file, e.text()), none);
    }
}

void TrainingDatabase::openServer(QSqlDatabase& db, const LocalSettingsRecord& settings) {
    db.setUserName(settings.SQLUser);
    db.setPassword(settings.SQLPassword); // empty: connect with no password
    if (source_.backend == Backend::PostgreSql) {
        db.setHostName(source_.server);
        db.setPort(source_.port);
        db.setDatabaseName(source_.database);
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    } else {
        db.setDatabaseName(QStringLiteral("DRIVER=%1;SERVER=%2;PORT=%3;DATABASE=%4;TDS_Version=7.4;")
                               .arg(odbcValue(source_.odbcDriver), odbcValue(source_.server))
                               .arg(source_.port)
                               .arg(odbcValue(source_.database)));
        // A dead server must fail within seconds, not after the driver's default minute.
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5;SQL_ATTR_CONNECTION_TIMEOUT=5"));
    }
    if (!db.open())
        fail(db, DatabaseError::describe(db.lastError()), settings);
    if (source_.backend == Backend::PostgreSql) {
        try {
            Sql::execDirect(db, QStringLiteral("SET search_path TO dbo, public"));
            // The driver sends date-times as UTC and reads them back as UTC; the session must
            // store them in UTC too, or every round trip would shift them by the server's offset.
            Sql::execDirect(db, QStringLiteral("SET TIME ZONE 'UTC'"));
        } catch (const DatabaseError& e) {
            fail(db, e.text(), settings);
        }
    }
}

ConnectionFactory TrainingDatabase::factory(const QString& settingsPath) {
    return [settingsPath](const QString& connectionName) -> std::unique_ptr<QueryConnection> {
        auto connection = std::make_unique<TrainingDatabase>(connectionName, settingsPath);
        try {
            connection->openForReading();
        } catch (const ConnectionError& e) {
            // The program is running, so the database was there: now it cannot be reached.
            if (e.kind() == ConnectionError::Kind::BadSettings)
                throw;
            throw ConnectionLoss::lost(e.text());
        }
        return connection;
    };
}
