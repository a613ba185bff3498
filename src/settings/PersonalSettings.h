#pragma once

#include <QString>
#include <optional>

// Settings of the person at this workstation, not of the installation: an INI file in the
// user's own data folder (localsettings.dat beside the program is shared by everyone who
// starts it). Tests point it elsewhere with setPath().
class PersonalSettings {
public:
    // <user data folder>/Skillory/personal.ini unless set otherwise.
    static QString path();
    static void setPath(const QString& path);

    // Nothing for a key never written; an empty text for a key written empty.
    static std::optional<QString> value(const QString& section, const QString& key);
    // False when the file could not be written.
    static bool setValue(const QString& section, const QString& key, const QString& value);
};
