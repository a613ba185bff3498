#pragma once

#include "domain/SignedInUser.h"
#include "i18n/MsgLangRes.h"

class UserPrompt;

// The three rights tests run before every edit, insert and delete. A right passes only when
// it equals, character for character, the text the message table gives for a passing level
// at the moment of the test. A refusal shows "Access denied!" and throws Abort.
class AccessRights {
public:
    enum class Operation { Edit, Insert, Delete };

    AccessRights(const SignedInUser& user, const MsgLangRes& texts, UserPrompt& prompt);

    void RequireEditRight(const QString& screenKey) const;
    void RequireInsertRight(const QString& screenKey) const;
    // Asks the deletion question first; a No abandons silently.
    void RequireDeleteRight(const QString& screenKey) const;

    // Whether a right passes the test of an operation, with the given level texts.
    static bool allows(Operation operation, const QString& right, const MsgLangRes& texts);

private:
    void require(Operation operation, const QString& screenKey) const;

    const SignedInUser user_; // fixed at login, so a copy is as good as the original
    const MsgLangRes& texts_;
    UserPrompt& prompt_;
};
