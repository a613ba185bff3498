#pragma once

#include "settings/TrainingDatabase.h"

#include <QTemporaryDir>
#include <memory>

// A fresh, empty database on the backend a test run is for (SKILLORY_TEST_BACKEND:
// sqlite, the default, or postgresql), with a program folder whose localsettings.dat
// points at it. PostgreSQL databases live on the throwaway server scripts/test starts
// and are dropped again when the object goes.
class TestDatabase {
public:
    explicit TestDatabase(const QString& tag = QStringLiteral("t"));
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The backend of this run. For postgresql without a server: QSKIP-worthy unless
    // SKILLORY_REQUIRE_PG is set, in which case it is a failure.
    static Backend backend();
    // Empty when the backend can be used; otherwise why not.
    static QString unavailableReason();
    static bool serverRequired() { return qEnvironmentVariableIsSet("SKILLORY_REQUIRE_PG"); }

    QString programFolder() const { return folder_.path(); }
    QString settingsPath() const;
    QString sqliteFile() const; // the SQLite file path (sqlite runs only)

    // Rewrites localsettings.dat with the data source lines plus extra lines.
    void writeSettings(const QString& extraLines = {}) const;

    // A connection with the given Qt connection name, opened through the settings file.
    std::unique_ptr<TrainingDatabase> connect(const QString& connectionName) const;
    // Creates the catalogue's tables in the database.
    void installSchema() const;

    // A fresh database holding the demo sample data, for a test function of its own: the data
    // is generated once per test program and copied (a file copy on SQLite, a template
    // database on PostgreSQL), so no test sees what another one changed.
    static std::unique_ptr<TestDatabase> withDemoData(const QString& tag = QStringLiteral("demo"));

private:
    struct CopyOf {
        const TestDatabase* original;
    };
    TestDatabase(const QString& tag, CopyOf source);
    QString dataSourceLines() const;

    QTemporaryDir folder_;
    QString pgDatabase_;
    QString sqliteFile_;
};

// Skips or fails the current test function when the run's backend cannot be used.
#define SKILLORY_REQUIRE_BACKEND()                                                                           \
    do {                                                                                                     \
        const QString reason = TestDatabase::unavailableReason();                                            \
        if (!reason.isEmpty()) {                                                                             \
            if (TestDatabase::serverRequired())                                                              \
                QFAIL(qPrintable(reason));                                                                   \
            QSKIP(qPrintable(reason));                                                                       \
        }                                                                                                    \
    } while (false)
