/*
 * Builds the contents of drop-down lists: a loader that queries a table each time it is called, a
 * fixed list of quarter-hour times, and plain lists whose texts double as their keys.
 */
#include "windows/Choices.h"

#include "domain/LookupQuery.h"
#include "domain/TTrainingDataModule.h"

namespace Choices {

ChoiceLoader fromTable(TTrainingDataModule* module, const QString& table, const QString& key,
                       const QString& text) {
    // The query runs when the loader is called, not now. The module pointer is captured as is, so
    // the module must outlive the loader.
    return [module, table, key, text] {
        return LookupQuery(module->database(), module->dialect()).choices(table, key, text);
    };
}

QStringList eventTimes() {
    QStringList times;
    // From 390 minutes (6:30) to 1425 (23:45) in 15-minute steps: (1425 - 390) / 15 + 1 = 70
    // entries.
    for (int minutes = 6 * 60 + 30; minutes <= 23 * 60 + 45; minutes += 15) {
        const int hour = minutes / 60;
        // Noon and midnight hours read 12. For example, 780 minutes gives hour 13, written "1:00
        // PM".
        const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
        times << QStringLiteral("%1:%2 %3")
                     .arg(hour12)
                     .arg(minutes % 60, 2, 10, QLatin1Char('0'))
                     .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    return times;
}

ChoiceList texts(const QStringList& values) {
    ChoiceList list;
    // Each value serves as both key and shown text.
    for (const QString& v : values)
        list.append({v, v});
    return list;
}

} // namespace Choices
