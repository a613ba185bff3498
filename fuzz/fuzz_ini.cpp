// INI files: any bytes read as a file (UTF-8, else Latin-1); what we write of it must read back
// the same. After a NUL byte, the input names a section, a key and a value (NUL-separated) to
// set: the file written then must give that value back and keep every other value.
#include "FuzzCheck.h"
#include "ScratchFiles.h"

#include "i18n/IniFile.h"

namespace {

struct Entry {
    QString section, key, value;
};

std::vector<Entry> entriesOf(const IniFile& ini) {
    std::vector<Entry> entries;
    for (const QString& section : ini.sections())
        for (const QString& key : ini.keys(section))
            entries.push_back({section, key, ini.value(section, key)});
    return entries;
}

IniFile reread(const IniFile& ini) {
    IniFile again;
    again.parse(ini.toText());
    return again;
}

void checkSameValues(const IniFile& expected, const IniFile& actual) {
    for (const Entry& entry : entriesOf(expected))
        FUZZ_CHECK(actual.value(entry.section, entry.key) == entry.value,
                   QStringLiteral("[%1] %2: %3 became %4")
                       .arg(entry.section, entry.key, entry.value, actual.value(entry.section, entry.key)));
}

// A text that goes into a file as it is: one line, no blanks at its ends to be trimmed away.
bool plainLine(const QString& text) {
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) && text == text.trimmed() &&
           !text.contains(QChar(0xFEFF));
}

// A key the file can hold: a plain line, not empty, no '=', not read as a comment or a section.
bool usableKey(const QString& key) {
    return plainLine(key) && !key.isEmpty() && !key.contains(QLatin1Char('=')) &&
           !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('#')) &&
           !key.startsWith(QLatin1Char('['));
}

void checkSetValue(IniFile ini, const QList<QByteArray>& parts) {
    const QString section = QString::fromUtf8(parts.value(0));
    const QString key = QString::fromUtf8(parts.value(1));
    const QString value = QString::fromUtf8(parts.value(2));
    if (!plainLine(section) || section.isEmpty() || !usableKey(key))
        return;
    const IniFile before = ini;
    ini.setValue(section, key, value);
    const IniFile after = reread(ini);
    // A value is one line: its line breaks become blanks, and the reader trims its ends.
    QString expected = value;
    expected.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The reader trims blanks and stray byte order marks off the ends.
    const auto blank = [](QChar c) { return c.isSpace() || c == QChar(0xFEFF); };
    while (!expected.isEmpty() && blank(expected.front()))
        expected.remove(0, 1);
    while (!expected.isEmpty() && blank(expected.back()))
        expected.chop(1);
    FUZZ_CHECK(after.value(section, key) == expected,
               QStringLiteral("[%1] %2 set to %3 read back as %4")
                   .arg(section, key, value, after.value(section, key)));
    for (const Entry& entry : entriesOf(before)) {
        if (entry.section.compare(section, Qt::CaseInsensitive) == 0 &&
            entry.key.compare(key, Qt::CaseInsensitive) == 0)
            continue;
        // Only the first section and key of a name count; a later duplicate may stay hidden.
        if (before.value(entry.section, entry.key) != entry.value)
            continue;
        FUZZ_CHECK(
            after.value(entry.section, entry.key) == entry.value,
            QStringLiteral("setting [%1] %2 changed [%3] %4").arg(section, key, entry.section, entry.key));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    const QByteArray fileBytes = nul < 0 ? input : input.left(nul);

    IniFile ini;
    FUZZ_CHECK(ini.load(ScratchFiles::write(QStringLiteral("fuzz.ini"), fileBytes)),
               QStringLiteral("not loaded"));
    const QString written = ini.toText();
    const IniFile again = reread(ini);
    FUZZ_CHECK(again.toText() == written,
               QStringLiteral("written:\n%1\nwritten again:\n%2").arg(written, again.toText()));
    FUZZ_CHECK(again.sections() == ini.sections(), QStringLiteral("the sections changed"));
    checkSameValues(ini, again);

    if (nul >= 0)
        checkSetValue(ini, input.mid(nul + 1).split('\0'));
    return 0;
}
