#pragma once

#include "domain/SignedInUser.h"
#include "engine/SqlDialect.h"
#include "i18n/MsgLangRes.h"

#include <QSqlDatabase>
#include <optional>

// Signs a user in against dbo.User and collects the per-screen rights from
// dbo.TrainingAuthority. Headless: the login window calls it and shows the outcome.
class LoginService {
public:
    LoginService(const QSqlDatabase& db, const SqlDialect& dialect);

    // The user names in the table's key order, for the login window's list.
    QStringList userNames() const;

    // The signed-in user on success; nothing when the name is unknown or the password is
    // wrong. screenTexts are the login window's message texts in the current language.
    // A plain password that matched is replaced by its hash (best effort; skipped, with a note
    // in the log, while the database's password column is too narrow for one).
    // Throws DatabaseError when the tables cannot be read.
    std::optional<SignedInUser> signIn(const QString& typedUserName, const QString& typedPassword,
                                       const MsgLangRes& screenTexts) const;

private:
    void upgradePlainPassword(const QString& storedUserName, const QString& plain) const;

    QSqlDatabase db_;
    const SqlDialect& dialect_;
};
