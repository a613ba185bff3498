#pragma once

#include <QString>
#include <QTextStream>

// One figure of a benchmark: what we take next to what the reference (the same SQL in sqlite3
// or psql, the same work done plainly, or the same step on a small database) takes. Printed
// once for people and once as a tab-separated line starting with "@figure" that scripts/bench
// collects into its table:
//   @figure  area  measure  backend  ours-ms  reference-ms  reference-name  note
// A reference of zero or less means there is none; the ratio is then left out.
inline void reportFigure(const QString& area, const QString& measure, const QString& backend, double oursMs,
                         double referenceMs, const QString& referenceName, const QString& note = {}) {
    QTextStream out(stdout);
    out << QStringLiteral("%1 %2 [%3]  %4 ms")
               .arg(area, -14)
               .arg(measure, -44)
               .arg(backend)
               .arg(oursMs, 0, 'f', 1);
    if (referenceMs > 0)
        out << QStringLiteral("  %1 %2 ms  ratio %3")
                   .arg(referenceName)
                   .arg(referenceMs, 0, 'f', 1)
                   .arg(oursMs / referenceMs, 0, 'f', 2);
    if (!note.isEmpty())
        out << QStringLiteral("  (%1)").arg(note);
    out << '\n';
    const auto clean = [](QString text) { return text.replace(QLatin1Char('\t'), QLatin1Char(' ')); };
    out << QStringLiteral("@figure\t%1\t%2\t%3\t%4\t%5\t%6\t%7")
               .arg(clean(area), clean(measure), clean(backend))
               .arg(oursMs, 0, 'f', 2)
               .arg(referenceMs, 0, 'f', 2)
               .arg(clean(referenceName), clean(note))
        << Qt::endl;
}
