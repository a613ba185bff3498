#pragma once

#include "i18n/MsgLangRes.h"
#include "settings/TrainingDatabase.h"

class QWidget;

// The first start on a new embedded database: create the administrator with a password the
// person at the workstation chooses, then offer sample data. Runs only on SQLite and only
// while the database has no user, so an interrupted first start simply asks again.
class FirstStartAssistant {
public:
    // False when the person cancelled: there is nobody to sign in, and the program ends.
    // Throws DatabaseError.
    static bool run(TrainingDatabase& database, const MsgLangRes& texts, QWidget* parent);

private:
    static void offerSampleData(TrainingDatabase& database, QWidget* parent);
};
