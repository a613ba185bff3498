#pragma once

#include <QString>
#include <QStringList>

class IniFile;

// Runs the database server's command-line script tool on the setup script, under the
// operating-system account of the person at the workstation: OS authentication, the local
// instance SQLEXPRESS, the script as input, a log file as output. The script holds a
// password, so it is readable by the current user only and removed once the tool has ended.
class RepairToolRunner {
public:
    struct Settings {
        QString tool = QStringLiteral("sqlcmd"); // [Repair] Tool
        QString folder;                          // [Repair] ScriptFolder: where attach.sql and attach.log go
        int waitSeconds = 60;                    // [Repair] WaitSeconds: how long the tool may run

        static Settings fromIni(const IniFile& file);
        static QString defaultFolder();
    };

    explicit RepairToolRunner(Settings settings) : settings_(std::move(settings)) {}

    QString scriptPath() const { return settings_.folder + QStringLiteral("/attach.sql"); }
    QString logPath() const { return settings_.folder + QStringLiteral("/attach.log"); }
    QStringList arguments() const;

    // Writes the script, runs the tool until it ends (or the wait runs out, when it is
    // stopped), and removes the script. Returns false when the script could not be written
    // or the tool could not be started; the tool's own output goes to the log file only.
    bool run(const QString& scriptText) const;

private:
    bool writeScript(const QString& scriptText) const;

    Settings settings_;
};
