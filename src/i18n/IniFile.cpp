#include "i18n/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QTextStream>

namespace {
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Blanks around a name, a value or a whole line, and the byte order mark with them: one that is
// not at the very start of the file is a stray mark, and written back at the start of a line it
// would turn into the file's own mark when the file is read again.
QString blankTrimmed(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    const auto blank = [](QChar c) { return c.isSpace() || c == QChar(0xFEFF); };
    while (first < last && blank(text.at(first)))
        ++first;
    while (last > first && blank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}
} // namespace

IniFile::IniFile(const QString& path) {
    load(path);
}

bool IniFile::load(const QString& path) {
    sections_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Files written by hand on older systems may be in a legacy 8-bit code page; UTF-8 is
    // tried first and Latin-1 is the fallback, so no byte is ever dropped.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        text = QString::fromLatin1(bytes);
    parse(text);
    return true;
}

void IniFile::parse(const QString& text) {
    sections_.clear();
    sections_.push_back(Section{});
    // Byte order marks at the start are no text of the file; all of them go, or one left over
    // would be taken for a mark the next time the file is read and the first line would change.
    QString content = text;
    qsizetype marks = 0;
    while (marks < content.size() && content.at(marks) == QChar(0xFEFF))
        ++marks;
    content.remove(0, marks);
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString raw = lines[i];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        if (i == lines.size() - 1 && raw.isEmpty())
            break; // the final line break does not start another line
        const QString trimmed = blankTrimmed(raw);
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            sections_.push_back(Section{blankTrimmed(trimmed.mid(1, trimmed.size() - 2)), {}});
            continue;
        }
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        const bool comment = trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
        if (eq > 0 && !comment && !blankTrimmed(raw.left(eq)).isEmpty()) {
            sections_.back().lines.push_back(
                Line{raw, blankTrimmed(raw.left(eq)), blankTrimmed(raw.mid(eq + 1))});
        } else {
            sections_.back().lines.push_back(Line{raw, {}, {}});
        }
    }
}

QString IniFile::toText() const {
    QString out;
    for (const Section& section : sections_) {
        if (!section.name.isEmpty() || &section != &sections_.front())
            out += QLatin1Char('[') + section.name + QStringLiteral("]\r\n");
        for (const Line& line : section.lines) {
            out += line.key.isEmpty() ? line.raw : line.key + QLatin1Char('=') + line.value;
            out += QStringLiteral("\r\n");
        }
    }
    return out;
}

bool IniFile::save(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(toText().toUtf8());
    return file.commit();
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
    // The first section of a name wins, as with the Windows reader.
    for (const Section& section : sections_)
        if (&section != &sections_.front() && sameName(section.name, name))
            return &section;
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name) {
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Line* IniFile::findLine(const Section& section, const QString& key) {
    for (const Line& line : section.lines)
        if (!line.key.isEmpty() && sameName(line.key, key))
            return &line;
    return nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    const Section* s = findSection(section);
    return s && findLine(*s, key);
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const {
    const Section* s = findSection(section);
    if (!s)
        return defaultValue;
    const Line* line = findLine(*s, key);
    return line ? line->value : defaultValue;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& given) {
    // A line break would end the value's line and let the rest of it start lines of its own
    // (another key, another section); the file has no way to write one, so it becomes a blank.
    QString value = given;
    value.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (sections_.empty())
        sections_.push_back(Section{});
    Section* s = findSection(section);
    if (!s) {
        sections_.push_back(Section{section, {}});
        s = &sections_.back();
    }
    for (Line& line : s->lines) {
        if (!line.key.isEmpty() && sameName(line.key, key)) {
            line.value = value;
            return;
        }
    }
    s->lines.push_back(Line{{}, key, value});
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const Section& section : sections_)
        if (&section != &sections_.front())
            names << section.name;
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList names;
    if (const Section* s = findSection(section))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty())
                names << line.key;
    return names;
}
