#pragma once

#include "widgets/DataGrid.h"

class TTrainingDataModule;

// The lists behind drop-downs: names of one table keyed by their code, sorted by name.
namespace Choices {

ChoiceLoader fromTable(TTrainingDataModule* module, const QString& table, const QString& key,
                       const QString& text);
// The 70 start and end times offered for events, "6:30 AM" to "11:45 PM".
QStringList eventTimes();
ChoiceList texts(const QStringList& values);

} // namespace Choices
