/*
 * Builds the runner's settings from the [Repair] INI section, writes the setup script into the
 * configured folder with owner-only permissions, runs the tool on it, and removes the script
 * afterwards. run() goes on only when writeScript() has succeeded, and the script and log paths
 * both derive from the folder.
 */
#include "settings/RepairToolRunner.h"

#include "i18n/IniFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

RepairToolRunner::Settings RepairToolRunner::Settings::fromIni(const IniFile& file) {
    const QString section = QStringLiteral("Repair");
    Settings s;
    s.tool = file.value(section, QStringLiteral("Tool"), s.tool);
    s.folder = file.value(section, QStringLiteral("ScriptFolder"), defaultFolder());
    bool ok = false;
    // A missing, non-numeric or non-positive WaitSeconds keeps 60: "0" and "abc" give 60, and "90"
    // gives 90.
    const int wait = file.value(section, QStringLiteral("WaitSeconds")).toInt(&ok);
    if (ok && wait > 0)
        s.waitSeconds = wait;
    return s;
}

QString RepairToolRunner::Settings::defaultFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Skillory/DATA");
}

QStringList RepairToolRunner::arguments() const {
    return {QStringLiteral("-E"),
            QStringLiteral("-S"),
            QStringLiteral("(local)\\SQLEXPRESS"),
            QStringLiteral("-i"),
            scriptPath(),
            QStringLiteral("-o"),
            logPath()};
}

bool RepairToolRunner::writeScript(const QString& scriptText) const {
    if (!QDir().mkpath(settings_.folder))
        return false;
    QFile::remove(scriptPath()); // an earlier script is replaced, and the new one gets our permissions
    QFile file(scriptPath());
    // NewOnly fails if a file is already there, which is why the old one is removed first; the
    // owner-only permissions apply when the file is created.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray bytes = scriptText.toUtf8();
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (!written)
        QFile::remove(scriptPath());
    return written;
}

bool RepairToolRunner::run(const QString& scriptText) const {
    if (!writeScript(scriptText))
        return false;
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.start(settings_.tool, arguments());
    bool started = tool.waitForStarted(5000);
    // A tool still running after waitSeconds is killed and given 2 s to end; the result reports
    // only whether the tool started, not its exit code.
    if (started && !tool.waitForFinished(settings_.waitSeconds * 1000)) {
        tool.kill();
        tool.waitForFinished(2000);
    }
    QFile::remove(scriptPath());
    return started;
}
