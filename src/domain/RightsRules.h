#pragma once

class TTrainingDataModule;

// Every table a screen's right governs runs the rights tests before its edits, inserts and
// deletes. The employee's detail rows store an employee still being inserted first, so they
// never wait for a key that does not exist yet.
namespace RightsRules {
void attach(TTrainingDataModule& dm);
}
