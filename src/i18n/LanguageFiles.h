#pragma once

#include <QString>

class IniFile;

// Where the two language files of a language are read and written. The shipped files lie in the
// program folder, which is read-only once the program is installed; the files the program creates
// or completes with missing keys go to the user's data folder, and a file there is read before the
// shipped one, so a completed file and a translator's work in progress win over what was shipped.
class LanguageFiles {
public:
    LanguageFiles(QString programFolder, QString userFolder);
    // The user's folder is the application data folder (QStandardPaths::AppDataLocation).
    explicit LanguageFiles(QString programFolder);

    // "Training.Forms." + language and "Training.Constants." + language. Empty for a language
    // that cannot name a file in a folder (a path separator, a leading dot, a control character):
    // the setting then names no file at all, never one elsewhere.
    static QString formsFileName(const QString& language);
    static QString constantsFileName(const QString& language);

    // The user's file when there is one, else the shipped one (which may not exist either).
    // Empty for an empty name.
    QString readPath(const QString& fileName) const;
    // Always in the user's folder.
    QString writePath(const QString& fileName) const;

    // The file as read from readPath(), empty when there is none.
    IniFile read(const QString& fileName) const;
    // Writes the file to writePath(), making the user's folder first. False when it cannot be
    // written: the built-in texts then simply stay.
    bool write(const IniFile& file, const QString& fileName) const;

private:
    static QString fileNameFor(const char* prefix, const QString& language);

    QString programFolder_;
    QString userFolder_;
};
