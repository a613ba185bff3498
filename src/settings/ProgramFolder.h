#pragma once

#include <QString>

// The folder of the program's executable: where localsettings.dat, the language files,
// the help book and the local pages lie. Tests and packagers may point it elsewhere,
// with setPath() or the SKILLORY_PROGRAM_DIR environment variable.
class ProgramFolder {
public:
    static QString path();
    static void setPath(const QString& path);
    static QString file(const QString& name) { return path() + QLatin1Char('/') + name; }
    static QString settingsFile() { return file(QStringLiteral("localsettings.dat")); }
};
