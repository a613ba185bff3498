#pragma once

#include "engine/QueryConnection.h"
#include "engine/SqlDialect.h"
#include "settings/DataSourceSettings.h"
#include "settings/LocalSettingsTable.h"

#include <QSqlDatabase>
#include <QString>
#include <stdexcept>

// Why a connection could not be made. The text is for the user and never holds the password.
class ConnectionError : public std::runtime_error {
public:
    enum class Kind {
        BadSettings,     // the settings file cannot be used as it is
        DatabaseMissing, // the embedded database file does not exist yet
        OpenFailed,      // the database refused or could not be reached
    };
    ConnectionError(Kind kind, const QString& text)
        : std::runtime_error(text.toStdString()), kind_(kind), text_(text) {}
    Kind kind() const { return kind_; }
    const QString& text() const { return text_; }

private:
    Kind kind_;
    QString text_;
};

// One connection to the data source "DocumentSQL" (the login window's "Training", the data
// layer's "TrainingDM", the repair dialog's "ConnectionDB"). Before each connect it reads
// localsettings.dat anew into its own LocalSettingsTable and applies login name and password.
// When the connection is lost it is opened again in place before its next statement
// (ConnectionLoss).
class TrainingDatabase : public QueryConnection {
public:
    TrainingDatabase(const QString& connectionName, const QString& settingsPath);
    ~TrainingDatabase() override;

    // Opens connections of their own with the same settings, for work in another thread. They
    // read on the read server when the settings name one (see openForReading()).
    static ConnectionFactory factory(const QString& settingsPath);
    TrainingDatabase(const TrainingDatabase&) = delete;
    TrainingDatabase& operator=(const TrainingDatabase&) = delete;

    // The before-connect step, then the connection. Throws ConnectionError.
    void open();
    // Like open(), but on the read server when the settings name one, it can be reached and it
    // holds what this program wrote; otherwise on the database server, as open() does.
    void openForReading();
    // Connects with values already read by another owner (the repair dialog's connection).
    void openWith(const LocalSettingsRecord& settings);
    // Like openWith(), but creates the embedded database file when it does not exist.
    void openCreatingFile(const LocalSettingsRecord& settings);
    // open(), creating a missing embedded database file (for the set-up tools).
    void openOrCreate();
    void close();

    bool isOpen() const;
    const QString& connectionName() const { return name_; }
    QSqlDatabase database() const override;
    const SqlDialect& dialect() const { return SqlDialect::of(source_.backend); }
    const DataSourceSettings& dataSource() const { return source_; }
    const LocalSettingsTable& settingsTable() const { return settings_; }
    const QString& settingsPath() const { return settingsPath_; }

    // Reads the data source part of the settings without connecting. Throws ConnectionError.
    static DataSourceSettings readDataSource(const QString& settingsPath);

private:
    void loadSettings();
    void connect(const LocalSettingsRecord& settings, bool createFile);
    void reopen();
    void openSqlite(QSqlDatabase& db, bool createFile);
    void openServer(QSqlDatabase& db, const LocalSettingsRecord& settings);
    [[noreturn]] void fail(QSqlDatabase& db, const QString& text, const LocalSettingsRecord& settings);

    QString name_;
    QString settingsPath_;
    LocalSettingsTable settings_;
    DataSourceSettings source_;
    LocalSettingsRecord login_; // what the connection was opened with, for opening it again
};
