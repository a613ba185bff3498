#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// An INI file read and written by the Windows rules: "[Section]" lines, "key=value" lines,
// section and key names compared without regard to letter case, a missing file or key
// gives the caller's default, an empty value is a value. Lines the reader does not
// understand (comments, blank lines) are kept in place when the file is written back.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path);

    // Reads the file; a missing or unreadable file leaves the object empty.
    bool load(const QString& path);
    bool save(const QString& path) const;
    void parse(const QString& text);
    QString toText() const;

    bool hasKey(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // A line break in the value is written as a blank: a value is one line of the file.
    void setValue(const QString& section, const QString& key, const QString& value);

    QStringList sections() const;
    QStringList keys(const QString& section) const;

private:
    struct Line {
        QString raw; // the line as read, used for comments and blanks
        QString key; // empty for anything but a key line
        QString value;
    };
    struct Section {
        QString name; // empty for lines before the first section header
        std::vector<Line> lines;
    };

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    static const Line* findLine(const Section& section, const QString& key);

    std::vector<Section> sections_;
};
