#pragma once

#include <QString>
#include <vector>

class IniFile;

struct LocalSettingsRecord {
    QString SQLUser;     // at most 30 characters
    QString SQLPassword; // at most 30 characters, plain after unprotecting; never shown or logged
    QString Language;    // at most 50 characters
};

// The one-row in-memory record of localsettings.dat. Each connection owner keeps its own
// and appends a fresh row from the file just before it connects; the latest row is current.
class LocalSettingsTable {
public:
    static constexpr int SQLUserWidth = 30;
    static constexpr int SQLPasswordWidth = 30;
    static constexpr int LanguageWidth = 50;

    // Reads the file anew and appends its values as the current row. A missing file gives
    // the defaults. Throws PasswordProtector::Error for a protected password that cannot be
    // opened on this machine.
    const LocalSettingsRecord& readFrom(const QString& settingsPath);
    const LocalSettingsRecord& append(const IniFile& file);

    bool isEmpty() const { return rows_.empty(); }
    const LocalSettingsRecord& current() const; // defaults when nothing was read yet

private:
    std::vector<LocalSettingsRecord> rows_;
};
