/*
 * Creates and removes one test's database on the backend SKILLORY_TEST_BACKEND picks, and writes
 * localsettings.dat into the object's temporary folder so that connect() reaches the database
 * through TrainingDatabase. On PostgreSQL each object creates a database through a short-lived
 * connection to the server's postgres database and drops it when destroyed. On SQLite it fixes a
 * file path under the folder's data subfolder. withDemoData fills one template with demo data per
 * process and gives each caller a copy of it.
 */
#include "TestDatabase.h"

#include "domain/SampleDataGenerator.h"
#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QUuid>

namespace {

QString pgHost() {
    return qEnvironmentVariable("SKILLORY_TEST_PG_HOST");
}
// An unset or non-numeric value gives 0, which unavailableReason reads as no server.
int pgPort() {
    return qEnvironmentVariableIntValue("SKILLORY_TEST_PG_PORT");
}
QString pgUser() {
    const QString user = qEnvironmentVariable("SKILLORY_TEST_PG_USER");
    return user.isEmpty() ? QStringLiteral("postgres") : user;
}

// Runs one statement on the server's maintenance database.
void adminExec(const QString& statement) {
    // The inner block ends every QSqlDatabase handle before removeDatabase, which Qt expects for a
    // connection to be removed cleanly.
    const QString name = QStringLiteral("skillory-test-admin");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(pgHost());
        db.setPort(pgPort());
        db.setUserName(pgUser());
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open())
            throw DatabaseError(db.lastError());
        Sql::execDirect(db, statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

Backend TestDatabase::backend() {
    return qEnvironmentVariable("SKILLORY_TEST_BACKEND") == QLatin1String("postgresql") ? Backend::PostgreSql
                                                                                        : Backend::Sqlite;
}

QString TestDatabase::unavailableReason() {
    if (backend() == Backend::PostgreSql && (pgHost().isEmpty() || pgPort() == 0))
        return QStringLiteral(
            "No PostgreSQL test server (scripts/test starts one and sets SKILLORY_TEST_PG_*).");
    return {};
}

TestDatabase::TestDatabase(const QString& tag) {
    if (backend() == Backend::PostgreSql) {
        // For tag "Demo" this is skt_demo_ plus the first 12 hex digits of a fresh UUID; lower
        // case matches how PostgreSQL folds the unquoted name.
        pgDatabase_ = QStringLiteral("skt_%1_%2")
                          .arg(tag.toLower(), QUuid::createUuid().toString(QUuid::Id128).left(12));
        adminExec(QStringLiteral("CREATE DATABASE %1").arg(pgDatabase_));
    } else {
        sqliteFile_ = folder_.path() + QStringLiteral("/data/training.db");
    }
    writeSettings();
}

TestDatabase::TestDatabase(const QString& tag, CopyOf source) {
    if (backend() == Backend::PostgreSql) {
        pgDatabase_ = QStringLiteral("skt_%1_%2")
                          .arg(tag.toLower(), QUuid::createUuid().toString(QUuid::Id128).left(12));
        // PostgreSQL copies a template only while no other session is connected to it, which is
        // why withDemoData closes its generating connection first.
        adminExec(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(pgDatabase_, source.original->pgDatabase_));
    } else {
        sqliteFile_ = folder_.path() + QStringLiteral("/data/training.db");
        if (!QDir().mkpath(folder_.path() + QStringLiteral("/data")) ||
            !QFile::copy(source.original->sqliteFile_, sqliteFile_))
            qFatal("cannot copy the demo database");
        QFile::setPermissions(sqliteFile_, QFile::ReadOwner | QFile::WriteOwner);
    }
    writeSettings();
}

namespace {
TestDatabase* demoTemplate = nullptr;
}

std::unique_ptr<TestDatabase> TestDatabase::withDemoData(const QString& tag) {
    // The template is built only on the first call in a process; later calls only copy it.
    if (!demoTemplate) {
        auto made = std::make_unique<TestDatabase>(QStringLiteral("template"));
        made->installSchema();
        {
            auto conn = made->connect(QStringLiteral("skillory-test-demo-template"));
            SampleDataGenerator(conn->database(), conn->dialect()).generate(SampleScale::Demo);
        } // closed: SQLite folds its write-ahead log into the file, PostgreSQL frees the template
        demoTemplate = made.release();
        // Gone with the application object, while the SQL drivers are still there.
        qAddPostRoutine([] {
            delete demoTemplate;
            demoTemplate = nullptr;
        });
    }
    // The CopyOf constructor is private, so make_unique cannot reach it and a plain new is used.
    return std::unique_ptr<TestDatabase>(new TestDatabase(tag, CopyOf{demoTemplate}));
}

TestDatabase::~TestDatabase() {
    if (!pgDatabase_.isEmpty()) {
        try {
            // An exception leaving a destructor would end the program, so a failed drop is
            // swallowed.
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase_));
        } catch (const DatabaseError&) {
            // the throwaway cluster goes anyway
        }
    }
}

QString TestDatabase::settingsPath() const {
    return folder_.path() + QStringLiteral("/localsettings.dat");
}
QString TestDatabase::sqliteFile() const {
    return sqliteFile_;
}

// For example, a SQLite file /tmp/a/data/training.db gives the three lines [DocumentSQL],
// Driver=sqlite and Database=/tmp/a/data/training.db; PostgreSQL adds a [SQLServer] section with
// the login name.
QString TestDatabase::dataSourceLines() const {
    if (backend() == Backend::PostgreSql)
        return QStringLiteral(
                   "[SQLServer]\nloginName=%1\n[DocumentSQL]\nDriver=postgresql\nServer=%2\nPort=%3\n"
                   "Database=%4\n")
            .arg(pgUser(), pgHost())
            .arg(pgPort())
            .arg(pgDatabase_);
    return QStringLiteral("[DocumentSQL]\nDriver=sqlite\nDatabase=%1\n").arg(sqliteFile_);
}

void TestDatabase::writeSettings(const QString& extraLines) const {
    QFile file(settingsPath());
    // Truncating replaces the whole file, so extra lines written by an earlier call do not survive
    // the next one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the test settings file");
    file.write((dataSourceLines() + extraLines).toUtf8());
}

std::unique_ptr<TrainingDatabase> TestDatabase::connect(const QString& connectionName) const {
    auto db = std::make_unique<TrainingDatabase>(connectionName, settingsPath());
    if (backend() == Backend::Sqlite)
        db->openCreatingFile(LocalSettingsRecord{});
    else
        db->open();
    return db;
}

void TestDatabase::installSchema() const {
    auto db = connect(QStringLiteral("skillory-test-installer"));
    SchemaInstaller::install(db->database(), db->dialect());
}
