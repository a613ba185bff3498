#pragma once

#include <QString>

// The folder of the program's executable: where localsettings.dat, the shipped language files,
// the report layouts (Reports/) and the local pages lie. In the build that is build/bin; installed,
// <prefix>/lib/skillory, which <prefix>/bin only links to (the executable's path is the resolved
// one). Tests and packagers may point it elsewhere, with setPath() or the SKILLORY_PROGRAM_DIR
// environment variable.
class ProgramFolder {
public:
    static QString path();
    static void setPath(const QString& path);
    static QString file(const QString& name) { return path() + QLatin1Char('/') + name; }
    static QString settingsFile() { return file(QStringLiteral("localsettings.dat")); }
};
