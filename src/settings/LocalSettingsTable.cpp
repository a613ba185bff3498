/*
 * Reads localsettings.dat into rows of login, password and language values and gives the latest
 * row as current, or fixed defaults when no row has been read.
 */
#include "settings/LocalSettingsTable.h"

#include "i18n/IniFile.h"
#include "settings/PasswordProtector.h"

const LocalSettingsRecord& LocalSettingsTable::readFrom(const QString& settingsPath) {
    return append(IniFile(settingsPath));
}

const LocalSettingsRecord& LocalSettingsTable::append(const IniFile& file) {
    LocalSettingsRecord row;
    // Each value is cut to its column width, so a 40-character login keeps only its first 30
    // characters. The password is revealed first and cut afterwards.
    row.SQLUser =
        file.value(QStringLiteral("SQLServer"), QStringLiteral("loginName"), QStringLiteral("zorvek"))
            .left(SQLUserWidth);
    row.SQLPassword =
        PasswordProtector::reveal(file.value(QStringLiteral("SQLServer"), QStringLiteral("Password")))
            .left(SQLPasswordWidth);
    row.Language =
        file.value(QStringLiteral("ProgramSettings"), QStringLiteral("Language"), QStringLiteral("English"))
            .left(LanguageWidth);
    rows_.push_back(row);
    // The reference points into rows_, so a later append may invalidate it.
    return rows_.back();
}

const LocalSettingsRecord& LocalSettingsTable::current() const {
    // Built once on first call and shared by every table that has read nothing yet.
    static const LocalSettingsRecord defaults{QStringLiteral("zorvek"), {}, QStringLiteral("English")};
    return rows_.empty() ? defaults : rows_.back();
}
