/*
 * Resolves the program folder in a fixed order: the setPath override, then SKILLORY_PROGRAM_DIR
 * made absolute against the current directory, then the executable's own folder.
 */
#include "settings/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& overridePath() {
    static QString path;
    return path;
}
} // namespace

QString ProgramFolder::path() {
    if (!overridePath().isEmpty())
        return overridePath();
    const QString fromEnvironment = qEnvironmentVariable("SKILLORY_PROGRAM_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    return QCoreApplication::applicationDirPath();
}

void ProgramFolder::setPath(const QString& path) {
    overridePath() = path;
}
