#pragma once

class TTrainingDataModule;

// The values a new request, quiz or question starts with.
namespace DefaultValuesRules {
void attach(TTrainingDataModule& dm);
}
