#include "reports/FontTwins.h"

namespace FontTwins {

QString familyFor(const QString& requested) {
    // Liberation Sans and Liberation Serif have the very advance widths of Arial and Times New
    // Roman, so a text breaks into the same lines as it did in the original layouts.
    if (requested.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (requested.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    // Tahoma has no metric twin on Debian. It is a narrowed Verdana, and DejaVu Sans comes from
    // Bitstream Vera, Verdana's close relative: its condensed cut keeps Tahoma's shapes and large
    // x-height. Width decides, because a wider face drops lines the layouts were made to hold:
    // set in the same em, a 90-letter sample of our column titles runs 12 % wider than Liberation
    // Sans in plain DejaVu Sans (fontconfig's own pick for Tahoma), but within 1 % of it in
    // DejaVu Sans Condensed. Liberation Sans Narrow would fit everything too, but sets 18 %
    // narrower and looks nothing like Tahoma.
    if (requested.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans Condensed");
    return requested;
}

} // namespace FontTwins
