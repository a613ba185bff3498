#pragma once

#include "engine/SqlDialect.h"
#include "i18n/MsgLangRes.h"

#include <QSqlDatabase>

// Creates the user "Admin" of a new database with the password the installer chose and the
// right "Insert/Delete" on all seven screens, in one transaction.
class FirstAdministrator {
public:
    static QString userName() { return QStringLiteral("Admin"); }

    static bool usersExist(const QSqlDatabase& db, const SqlDialect& dialect);

    // screenTexts give the screen and level texts of the active language.
    // Throws DatabaseError; then nothing is stored.
    static void create(const QSqlDatabase& db, const SqlDialect& dialect, const QString& password,
                       const MsgLangRes& texts);
};
