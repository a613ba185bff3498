#include "exchange/SheetName.h"

#include "exchange/TextCut.h"

namespace {

constexpr qsizetype longestName = 31;

} // namespace

// Strips characters spreadsheets refuse, falls back to dbo, adds the part suffix and cuts to fit.
QString sheetName(const QString& wanted, int part) {
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    QString name;
    for (const QChar c : wanted)
        if (!forbidden.contains(c) && c.unicode() >= 0x20)
            name += c;
    name = name.trimmed();
    // Apostrophes go from the start before the cut and from the end after it, since the cut can
    // leave one last; part 2 adds " (2)", so the name is cut to 27 characters.
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("dbo");
    const QString suffix = part > 1 ? QStringLiteral(" (%1)").arg(part) : QString();
    name = cutText(name, longestName - suffix.size());
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name + suffix;
}
