#pragma once

#include "i18n/MsgLangRes.h"

#include <QString>
#include <utility>
#include <vector>

// The fixed texts the data grids show (sorting, filter drop-downs, the custom filter dialog,
// the group-by box), keyed like the message tables. The grids ask for a text each time they
// show it, so a language handed over later reaches every grid.
namespace GridTexts {
// The grid keys with their English texts, in the order the main window's table lists them.
const std::vector<std::pair<QString, QString>>& builtIn();
// The grids' current text of a key; empty for a key that is not a grid key.
QString text(const QString& key);
// Every grid key the table holds with a non-empty text takes that text; the others keep theirs.
void handOver(const MsgLangRes& table);
// Back to the English texts.
void reset();
} // namespace GridTexts
