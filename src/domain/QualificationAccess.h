#pragma once

#include "domain/SignedInUser.h"
#include "i18n/MsgLangRes.h"

// Who may see the training matrix and the due list: any level on the "Courses" screen from
// "Read only" up. Changing the qualification options is the administrator's.
namespace QualificationAccess {
bool maySee(const SignedInUser& user, const MsgLangRes& texts);
bool mayChangeOptions(const SignedInUser& user);
} // namespace QualificationAccess
