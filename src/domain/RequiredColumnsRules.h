#pragma once

class TTrainingDataModule;

// Requests and events refuse a post while a column they cannot do without is empty, naming
// every missing column in one message; the data sets' own required columns follow.
namespace RequiredColumnsRules {
void attach(TTrainingDataModule& dm);
}
