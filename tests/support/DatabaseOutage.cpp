/*
 * Stages a database outage for a test on either backend. On PostgreSQL the constructor starts a
 * cluster of the test's own through the SKILLORY_PG_CLUSTER program and points the
 * SKILLORY_TEST_PG_* variables at it, so it must be made before the TestDatabase it is meant to
 * affect. After that, begin and end pause and resume that cluster. On SQLite, begin renames the
 * database file's folder to a sibling ending in -away and end renames it back.
 */
#include "DatabaseOutage.h"

#include "TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// For example, a database in /tmp/x/data is moved to /tmp/x/data-away, beside the folder it
// replaces.
QString awayPath(const TestDatabase& database) {
    return QFileInfo(database.sqliteFile()).absolutePath() + QStringLiteral("-away");
}

} // namespace

DatabaseOutage::DatabaseOutage() {
    if (TestDatabase::backend() != Backend::PostgreSql)
        return;
    // The folder itself becomes the cluster's: pg-cluster hands it to the server's own user.
    clusterDir_ =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/skillory-outage-XXXXXX"));
    // The program prints the port the cluster listens on; an empty answer also stands for a failed
    // or timed-out run.
    const QString port = cluster(QStringLiteral("start")).trimmed();
    if (port.isEmpty()) {
        reason_ = QStringLiteral("The test's own PostgreSQL cluster did not start.");
        return;
    }
    qputenv("SKILLORY_TEST_PG_HOST", "127.0.0.1");
    qputenv("SKILLORY_TEST_PG_PORT", port.toLatin1());
    qputenv("SKILLORY_TEST_PG_USER", "postgres");
}

DatabaseOutage::~DatabaseOutage() {
    if (clusterDir_)
        cluster(QStringLiteral("stop"));
}

QString DatabaseOutage::cluster(const QString& action) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(SKILLORY_PG_CLUSTER), {action, clusterDir_->path()});
    // Waits up to 60 seconds; a timeout, a crash or a nonzero exit all return an empty string.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromLatin1(process.readAllStandardOutput());
}

void DatabaseOutage::begin(const TestDatabase& database) {
    if (clusterDir_) {
        if (QProcess::execute(QStringLiteral(SKILLORY_PG_CLUSTER),
                              {QStringLiteral("pause"), clusterDir_->path()}) != 0)
            qFatal("the test cluster did not stop");
        return;
    }
    const QString folder = QFileInfo(database.sqliteFile()).absolutePath();
    if (!QDir().rename(folder, awayPath(database)))
        qFatal("the database folder could not be renamed");
}

void DatabaseOutage::end(const TestDatabase& database) {
    if (clusterDir_) {
        if (QProcess::execute(QStringLiteral(SKILLORY_PG_CLUSTER),
                              {QStringLiteral("resume"), clusterDir_->path()}) != 0)
            qFatal("the test cluster did not start again");
        return;
    }
    const QString folder = QFileInfo(database.sqliteFile()).absolutePath();
    if (!QDir().rename(awayPath(database), folder))
        qFatal("the database folder could not be renamed back");
}
