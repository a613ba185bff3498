#pragma once

class TTrainingDataModule;

// Deleting a master deletes the detail rows that mean nothing without it, inside the
// master's delete transaction: all or nothing.
namespace CascadeRules {
void attach(TTrainingDataModule& dm);
}
