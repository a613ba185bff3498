/*
 * Locates, reads and writes the per-user INI file. path() uses the setPath override if there is
 * one, else the writable generic data folder, falling back to ~/.local/share. value() and
 * setValue() open the file anew on each call, so nothing is cached between them.
 */
#include "settings/PersonalSettings.h"

#include "i18n/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString& overridePath() {
    static QString path;
    return path;
}
} // namespace

QString PersonalSettings::path() {
    if (!overridePath().isEmpty())
        return overridePath();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share");
    return folder + QStringLiteral("/Skillory/personal.ini");
}

void PersonalSettings::setPath(const QString& path) {
    overridePath() = path;
}

std::optional<QString> PersonalSettings::value(const QString& section, const QString& key) {
    const IniFile file(path());
    if (!file.hasKey(section, key))
        return std::nullopt;
    return file.value(section, key);
}

bool PersonalSettings::setValue(const QString& section, const QString& key, const QString& value) {
    const QString target = path();
    // The folder is made first, because the file cannot be saved into a folder that does not
    // exist; a failed mkpath returns false, like a failed save.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    IniFile file(target);
    file.setValue(section, key, value);
    return file.save(target);
}
