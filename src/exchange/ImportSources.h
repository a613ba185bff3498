#pragma once

#include "exchange/ImportSource.h"
#include "exchange/ImportSourceChoices.h"

#include <QStringList>
#include <memory>
#include <optional>

// The source for each format. Opening never fails here: a file that cannot be opened or is not
// what its format says is reported by the source's read(), with the reason.
namespace ImportSources {

std::unique_ptr<ImportSource> open(const ImportSourceChoices& choices);

// The sheets, tables or row elements the chosen file or database holds, for the person to pick
// one (ImportSourceChoices::part); empty for a format that holds one table, or with the reason
// in error when the file cannot be read.
QStringList parts(const ImportSourceChoices& choices, QString* error);

// The first `count` lines of a text file as they stand, in the chosen encoding: what the column
// breaks of a fixed-width file are set on. Nothing, with the reason, when it cannot be read.
std::optional<QStringList> textLines(const ImportSourceChoices& choices, int count, QString* error);

} // namespace ImportSources
