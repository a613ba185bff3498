#pragma once

#include "domain/SearchStatements.h"

#include <QVariant>

class TTrainingDataModule;

namespace SearchRecord {
// Makes the record a search result row leads to current in its data set. A pending edit there is
// completed first: a changed record is stored through the rules (which may refuse: Abort,
// DatabaseError, ValueError), an unchanged one is left. False when the record is gone since
// the search; the data set then stays where it was.
bool open(TTrainingDataModule& dm, SearchStatements::Page page, const QVariant& key);
} // namespace SearchRecord
