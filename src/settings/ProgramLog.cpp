/*
 * Appends log lines to a file whose chosen path is guarded by one mutex, because notes come from
 * worker threads. When no path has been chosen, the log lies in the folder of the default SQLite
 * file.
 */
#include "settings/ProgramLog.h"

#include "settings/DataSourceSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QtDebug>

namespace {
QMutex& lock() {
    static QMutex mutex; // reading connections note from their worker threads
    return mutex;
}
QString& chosenPath() {
    static QString path;
    return path;
}
} // namespace

QString ProgramLog::path() {
    QMutexLocker locked(&lock());
    if (chosenPath().isEmpty())
        return QFileInfo(DataSourceSettings::defaultSqliteFile()).absolutePath() +
               QStringLiteral("/skillory.log");
    return chosenPath();
}

void ProgramLog::setPath(const QString& path) {
    QMutexLocker locked(&lock());
    chosenPath() = path;
}

void ProgramLog::note(const QString& text) {
    const QString line =
        QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + text;
    qInfo().noquote() << line;
    // path() is called before the lock is taken because it locks the same non-recursive mutex
    // itself; asking for it while holding the lock would deadlock.
    const QString file = path();
    QMutexLocker locked(&lock());
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile log(file);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        log.write(
            (line + QLatin1Char('\n')).toUtf8()); // a log that cannot be written loses the line, nothing more
}
