/*
 * Maps a language to its two file names and each name to a path. Reads prefer the user's folder
 * and fall back to the program folder; writes go only to the user's folder. read() and write()
 * join these paths with IniFile's loading and saving.
 */
#include "i18n/LanguageFiles.h"

#include "i18n/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

LanguageFiles::LanguageFiles(QString programFolder, QString userFolder)
    : programFolder_(std::move(programFolder)), userFolder_(std::move(userFolder)) {}

LanguageFiles::LanguageFiles(QString programFolder)
    : LanguageFiles(std::move(programFolder),
                    QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)) {}

QString LanguageFiles::fileNameFor(const char* prefix, const QString& language) {
    // Rejects an empty name, one starting with a dot, one holding a slash or backslash, or one
    // holding a control character, so prefix plus language stays a bare file name: "../x" gives
    // empty.
    const bool plainName = !language.isEmpty() && !language.startsWith(QLatin1Char('.')) &&
                           !language.contains(QLatin1Char('/')) && !language.contains(QLatin1Char('\\')) &&
                           std::none_of(language.cbegin(), language.cend(),
                                        [](QChar c) { return c.category() == QChar::Other_Control; });
    return plainName ? QLatin1String(prefix) + language : QString();
}

QString LanguageFiles::formsFileName(const QString& language) {
    return fileNameFor("Training.Forms.", language);
}

QString LanguageFiles::constantsFileName(const QString& language) {
    return fileNameFor("Training.Constants.", language);
}

QString LanguageFiles::readPath(const QString& fileName) const {
    if (fileName.isEmpty())
        return {};
    const QString own = writePath(fileName);
    // An existing own file wins; otherwise the program folder's path is returned even when nothing
    // is there.
    return QFileInfo(own).isFile() ? own : QDir(programFolder_).filePath(fileName);
}

QString LanguageFiles::writePath(const QString& fileName) const {
    if (fileName.isEmpty() || userFolder_.isEmpty())
        return {};
    return QDir(userFolder_).filePath(fileName);
}

IniFile LanguageFiles::read(const QString& fileName) const {
    IniFile file;
    const QString path = readPath(fileName);
    if (!path.isEmpty())
        file.load(path);
    return file;
}

bool LanguageFiles::write(const IniFile& file, const QString& fileName) const {
    const QString path = writePath(fileName);
    // An empty path, from an empty name or no user folder, fails before any folder is made.
    return !path.isEmpty() && QDir().mkpath(userFolder_) && file.save(path);
}
