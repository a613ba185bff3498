#pragma once

#include <QString>

class TTrainingDataModule;

// Users and their rights rows: a user shown without rights rows gets the five "Read only"
// defaults (a renamed user when next selected); a new user is stored together with them;
// deleting a user asks first, keeps "Admin" and takes the user's rights rows along.
namespace UserAdministrationRules {
void attach(TTrainingDataModule& dm);

// Adds the default rights rows of a user, with the screen texts of the current language.
// A row that cannot be stored is dropped silently.
void addDefaultRights(const TTrainingDataModule& dm, const QString& userName);
} // namespace UserAdministrationRules
